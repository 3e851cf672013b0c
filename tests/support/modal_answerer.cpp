// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modal_answerer.h"

#include "window/common_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

SeenDialog describe(QWidget *modal)
{
    SeenDialog seen;
    seen.className = QString::fromLatin1(modal->metaObject()->className());
    seen.objectName = modal->objectName();
    seen.title = modal->windowTitle();
    if (auto *fileDialog = qobject_cast<QFileDialog *>(modal)) {
        seen.forSaving = fileDialog->acceptMode() == QFileDialog::AcceptSave;
        seen.nameFilters = fileDialog->nameFilters();
        seen.directory = fileDialog->directory().absolutePath();
        seen.fileNameLabel = fileDialog->labelText(QFileDialog::FileName);
        seen.selectedNameFilter = fileDialog->selectedNameFilter();
    }
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.buttonCount = int(box->buttons().size());
        seen.standardButtons = int(box->standardButtons());
        for (QAbstractButton *button : box->buttons())
            seen.buttonTexts.append(button->text());
        if (box->defaultButton())
            seen.defaultButtonText = box->defaultButton()->text();
    }
    return seen;
}

// The program's own file dialog, not any other modal widget.
QFileDialog *asCmDialog1(QWidget *modal)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    if (dialog && dialog->objectName() == QLatin1String(CommonDialog::DialogObjectName))
        return dialog;
    return nullptr;
}

// Closing from the dialog's own event loop rather than from inside the
// timer lets a dialog that opens another one (the question before
// replacing a file) be answered in turn.
void later(QObject *target, const char *slot)
{
    QMetaObject::invokeMethod(target, slot, Qt::QueuedConnection);
}

// Answerers alive now; while there is one, it answers or rejects every
// modal widget itself.
int liveAnswerers = 0;

void rejectUnanswered()
{
    static QList<QPointer<QWidget>> met;
    QWidget *modal = QApplication::activeModalWidget();
    if (liveAnswerers > 0 || !modal || met.contains(modal))
        return;
    met.removeAll(nullptr);
    met.append(modal);
    const SeenDialog seen = describe(modal);
    const QByteArray what = QStringLiteral("%1 \"%2\" came up and nobody answered it: %3 %4")
                                .arg(seen.className, seen.title, seen.text, seen.informativeText)
                                .toUtf8();
    QTest::qFail(what.constData(), __FILE__, __LINE__);
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        later(dialog, "reject");
    else
        modal->close();
}

} // namespace

ModalAnswerer::ModalAnswerer()
{
    ++liveAnswerers;
    failOnUnansweredDialogs();
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::look);
    m_timer.start();
}

ModalAnswerer::~ModalAnswerer()
{
    --liveAnswerers;
}

ModalAnswerer::AnsweredByTheTest::AnsweredByTheTest()
{
    ++liveAnswerers;
}

ModalAnswerer::AnsweredByTheTest::~AnsweredByTheTest()
{
    --liveAnswerers;
}

void ModalAnswerer::failOnUnansweredDialogs()
{
    static QPointer<QTimer> watch;
    if (watch || !QCoreApplication::instance())
        return;
    watch = new QTimer(QCoreApplication::instance());
    watch->setInterval(20);
    QObject::connect(watch, &QTimer::timeout, &rejectUnanswered);
    watch->start();
}

void ModalAnswerer::chooseFile(const QString &path, std::function<void()> whenFinished)
{
    m_answers.push([path, whenFinished](QWidget *modal) {
        QFileDialog *dialog = asCmDialog1(modal);
        auto *nameBox =
            dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!nameBox)
            return false;
        nameBox->setText(path);
        if (whenFinished)
            QObject::connect(dialog, &QDialog::finished, dialog, whenFinished);
        later(dialog, "accept");
        return true;
    });
}

void ModalAnswerer::chooseFileOfType(const QString &path, const QString &nameFilter)
{
    m_answers.push([path, nameFilter](QWidget *modal) {
        QFileDialog *dialog = asCmDialog1(modal);
        auto *nameBox =
            dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!nameBox || !dialog->nameFilters().contains(nameFilter))
            return false;
        // As a user picks it in the box of file types; the name comes after,
        // since the dialog puts the type's ending on a name already typed.
        dialog->selectNameFilter(nameFilter);
        nameBox->setText(path);
        later(dialog, "accept");
        return true;
    });
}

void ModalAnswerer::cancelFileDialog()
{
    m_answers.push([](QWidget *modal) {
        QFileDialog *dialog = asCmDialog1(modal);
        if (!dialog)
            return false;
        later(dialog, "reject");
        return true;
    });
}

void ModalAnswerer::clickMessageBox(int button)
{
    m_answers.push([button](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QAbstractButton *toClick =
            box ? box->button(static_cast<QMessageBox::StandardButton>(button)) : nullptr;
        if (!toClick)
            return false;
        later(toClick, "click");
        return true;
    });
}

void ModalAnswerer::leaveOpen(const QString &objectName)
{
    m_answers.push([objectName](QWidget *modal) { return modal->objectName() == objectName; });
}

void ModalAnswerer::look()
{
    QWidget *modal = QApplication::activeModalWidget();
    // A dialog stays the active modal widget until its queued answer has
    // been carried out, and comes back to the top for a moment when a
    // dialog it opened closes; it is answered once only.
    if (!modal || m_met.contains(modal))
        return;
    m_met.append(modal);
    m_seen.append(describe(modal));

    const bool answered = !m_answers.empty() && m_answers.front()(modal);
    if (answered) {
        m_answers.pop();
        return;
    }
    m_unexpected.append(m_seen.constLast().className + QLatin1Char(' ')
                        + m_seen.constLast().objectName + QLatin1Char(' ')
                        + m_seen.constLast().text);
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        later(dialog, "reject");
    else
        modal->close();
}
