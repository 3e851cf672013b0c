// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/close_question.h"

#include "commands/pattern_file_commands.h"
#include "editor/pattern_document.h"
#include "pattern/byte_list.h"
#include "window/form1.h"
#include "window/save_question.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

bool mayDiscardPattern(Form1 &form)
{
    const PatternDocument &document = form.document();
    if (document.isInFile())
        return true;
    switch (askToSave(form, QStringLiteral("Das Muster ist nicht gespeichert. "
                                           "Soll es gespeichert werden?"))) {
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::Save:
        break;
    }
    // Nothing changes until the dialog has given a name: a cancelled dialog
    // leaves the byte list and the program lines as they were.
    const QString chosen = askSaveName(form);
    if (chosen.isEmpty())
        return false;
    // The save writes the byte list; a pattern drawn since the last
    // take-over is taken over now, by its button, so that it is one step
    // of the history like any take-over.
    if (document.grid() != patternFromEntries(document.entries().leading(ByteListLength)))
        form.command(Form1::Command::TakeOver)->click();
    return savePatternTo(form, chosen);
}

namespace {

// QCoreApplication::quit() closes every window before the event loop ends,
// after the application's Quit event: that event tells those closes apart.
// An object of its own, since an application's event filter sees the
// window's events as well.
class QuitWatch : public QObject
{
public:
    explicit QuitWatch(CloseQuestion &question)
        : QObject(&question)
        , m_question(question)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
            m_question.setQuitting(true);
            // Should the quit not go through, later closes ask again.
            QTimer::singleShot(0, &m_question, [this] { m_question.setQuitting(false); });
        }
        return false;
    }

private:
    CloseQuestion &m_question;
};

} // namespace

CloseQuestion::CloseQuestion(Form1 &form)
    : QObject(&form)
    , m_form(form)
{
    form.installEventFilter(this);
    new QuitWatch(*this);
}

bool CloseQuestion::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Close || watched != &m_form)
        return false;
    if (!m_quitting) {
        // One "Abbrechen" keeps everything: the later question is not
        // asked once the pattern's was cancelled. A quit that comes while a
        // question is open ends the program too.
        const bool mayClose =
            mayDiscardPattern(m_form) && (m_quitting || !m_laterQuestion || m_laterQuestion());
        if (!mayClose && !m_quitting) {
            event->ignore();
            return true;
        }
    }
    const bool normally = !m_quitting;
    if (m_closing)
        m_closing();
    if (normally)
        emit closingNormally();
    return false;
}

void CloseQuestion::askAfterwards(std::function<bool()> mayClose, std::function<void()> closing)
{
    m_laterQuestion = std::move(mayClose);
    m_closing = std::move(closing);
}
