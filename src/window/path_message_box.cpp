// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/path_message_box.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace {

bool isPathAlone(const QString &line)
{
    return line.startsWith(u'/') && !line.contains(u' ');
}

// The path's pieces, each ending in "/" but the last.
QStringList piecesOf(const QString &path)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        // The test on i + 1 keeps a trailing "/" from leaving an empty last piece: "/home/a/b"
        // gives "/", "home/", "a/" and "b", while "/a/" gives "/" and "a/". Joined again, the
        // pieces are the path unchanged.
        if (path.at(i) == u'/' && i + 1 < path.size()) {
            pieces << path.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    pieces << path.mid(start);
    return pieces;
}

// Room for the label's own margins around a line that just fits.
constexpr int Slack = 4;

} // namespace

QString PathLines::original(qsizetype from, qsizetype length) const
{
    QString text;
    const qsizetype end = std::min(shown.size(), from + length);
    // One forward pass is enough because the places are stored in ascending order. With "/ab/", an
    // added line end at 4 and then "cd", original(3, 3) skips index 4 and returns "/c".
    auto added = addedLineEnds.begin();
    for (qsizetype i = std::max<qsizetype>(0, from); i < end; ++i) {
        while (added != addedLineEnds.end() && *added < i)
            ++added;
        if (added != addedLineEnds.end() && *added == i)
            continue;
        text += shown.at(i);
    }
    return text;
}

PathLines breakPathLines(const QString &text, const QFontMetrics &metrics, int width)
{
    PathLines lines;
    const QStringList given = text.split(u'\n');
    for (qsizetype n = 0; n < given.size(); ++n) {
        // Line ends of the given text go in unrecorded, so original() keeps them.
        if (n > 0)
            lines.shown += u'\n';
        const QString &line = given.at(n);
        if (!isPathAlone(line) || metrics.horizontalAdvance(line) <= width) {
            lines.shown += line;
            continue;
        }
        QString current;
        for (const QString &piece : piecesOf(line)) {
            // Pieces gather greedily until the next would overflow. If six characters fit,
            // "/home/a/b" becomes "/home/" and "a/b". The isEmpty() test lets a piece that is too
            // wide stand alone instead of putting an empty line before it.
            if (!current.isEmpty() && metrics.horizontalAdvance(current + piece) > width) {
                lines.shown += current;
                // The size before the append is the index the line end is about to take.
                lines.addedLineEnds << lines.shown.size();
                lines.shown += u'\n';
                current.clear();
            }
            current += piece;
        }
        lines.shown += current;
    }
    return lines;
}

PathMessageBox::PathMessageBox(Icon icon, const QString &title, const QString &text,
                               const QString &informativeText, StandardButtons buttons,
                               QWidget *parent)
    : QMessageBox(icon, title, text, buttons, parent)
    , m_given(informativeText)
{
    // Qt makes the label with the first informative text.
    setInformativeText(informativeText);
    m_label = findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    // Without the label nothing is broken and no filter is installed; eventFilter() and the
    // copying then rely on m_label being null.
    if (!m_label) {
        m_lines.shown = informativeText;
        return;
    }
    const QFontMetrics metrics = m_label->fontMetrics();
    int width = metrics.horizontalAdvance(QString(LineCharacters, u'0'));
    // A single piece wider than that gets the width it needs.
    for (const QString &line : informativeText.split(u'\n')) {
        if (isPathAlone(line)) {
            for (const QString &piece : piecesOf(line))
                width = std::max(width, metrics.horizontalAdvance(piece));
        }
    }
    // The width must be final here, since the same value breaks the lines and sets the label's
    // minimum. The label has to show exactly m_lines.shown, because its selection offsets are used
    // as indices into that string.
    m_lines = breakPathLines(informativeText, metrics, width);
    setInformativeText(m_lines.shown);
    // QMessageBox sets its own size on every show, from its labels'
    // smallest widths: this one is never narrower than the lines.
    m_label->setMinimumWidth(width + Slack);
    m_label->installEventFilter(this);
}

bool PathMessageBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_label)
        return QMessageBox::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the ShortcutOverride makes the key arrive as a KeyPress instead of triggering
        // a shortcut, and copying waits for that KeyPress. Returning true keeps the label from
        // copying its own text, added line ends included.
        if (key->matches(QKeySequence::Copy) && m_label->hasSelectedText()) {
            if (event->type() == QEvent::KeyPress)
                copySelection();
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        auto *menu = static_cast<QContextMenuEvent *>(event);
        QMenu choices;
        QAction *copy =
            choices.addAction(QStringLiteral("Kopieren"), this, [this] { copySelection(); });
        copy->setEnabled(m_label->hasSelectedText());
        choices.addAction(QStringLiteral("Alles auswählen"), this,
                          [this] { m_label->setSelection(0, int(m_lines.shown.size())); });
        choices.exec(menu->globalPos());
        // The label's own menu must not follow, as its copy action would bypass copySelection().
        return true;
    }
    return QMessageBox::eventFilter(watched, event);
}

void PathMessageBox::keyPressEvent(QKeyEvent *event)
{
    // Caught before QMessageBox, which has its own copy of the whole box on this key.
    if (event->matches(QKeySequence::Copy)) {
        if (m_label && m_label->hasSelectedText())
            copySelection();
        else
            copyWholeMessage();
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void PathMessageBox::copySelection() const
{
    if (!m_label || !m_label->hasSelectedText())
        return;
    const QString selected = m_label->selectedText();
    // Only the position and length of the selection are used; the characters come from m_lines.
    QGuiApplication::clipboard()->setText(
        m_lines.original(m_label->selectionStart(), selected.size()));
}

void PathMessageBox::copyWholeMessage() const
{
    // Takes m_given, not the label's text, so no added line ends get in.
    QGuiApplication::clipboard()->setText(text() + u'\n' + m_given);
}
