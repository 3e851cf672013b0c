// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <queue>

class QWidget;

// What a test saw of a modal dialog before answering it.
struct SeenDialog
{
    QString className;
    QString objectName;
    // File dialogs: save or open, the offered filters and the folder shown.
    bool forSaving = false;
    QStringList nameFilters;
    QString directory;
    QString fileNameLabel;      // the label of the name field
    QString selectedNameFilter; // the file type chosen when it came up
    // Message boxes: the title, the text and the buttons offered.
    QString title;
    QString text;
    QString informativeText;
    int buttonCount = 0;
    int standardButtons = 0; // QMessageBox::StandardButtons
    QStringList buttonTexts; // in the order they were added
    QString defaultButtonText;
};

// Answers the modal dialogs that a command shows while it runs, one after
// the other, in the order they are expected. It looks for
// QApplication::activeModalWidget() from a timer, since a command's dialog
// runs its own event loop inside the button click.
//
// A modal widget that no answer was queued for is recorded as unexpected
// and rejected, so that a wrong dialog fails the test instead of hanging it.
//
// Between answerers, from the first window the fixture shows or the first
// answerer on, a modal widget that comes up while no answerer lives fails
// the running test with its text and is rejected: a box that a test did not
// expect (or a fault brought) never waits for a click until the test
// runner's time-out.
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    ModalAnswerer();
    ~ModalAnswerer() override;

    // Starts the watch for modal widgets that no answerer answers; done by
    // shownForm1() and by every answerer, once for the program.
    static void failOnUnansweredDialogs();

    // The file dialog: types `path` into its file name box, as a user does,
    // and accepts. `whenFinished` runs when the dialog has closed but before
    // the command gets the name, to change the file system behind its back.
    void chooseFile(const QString &path, std::function<void()> whenFinished = {});
    // The file dialog: chooses the file type `nameFilter` (as the dialog
    // lists it), then types `path` and accepts as chooseFile() does.
    void chooseFileOfType(const QString &path, const QString &nameFilter);
    // The file dialog: cancels it.
    void cancelFileDialog();
    // A message box: clicks `button` (the standard button's value, e.g.
    // QMessageBox::Ok or QMessageBox::Yes).
    void clickMessageBox(int button);
    // The dialog named `objectName` (one opened with open(), which does not
    // hold up the command): left open for the test to drive, and counted
    // as answered.
    void leaveOpen(const QString &objectName);

    // While a test holds one of these, the watch leaves modal widgets
    // alone: for a test that answers its dialogs itself, with real keys on
    // a display.
    class AnsweredByTheTest
    {
    public:
        AnsweredByTheTest();
        ~AnsweredByTheTest();
        AnsweredByTheTest(const AnsweredByTheTest &) = delete;
        AnsweredByTheTest &operator=(const AnsweredByTheTest &) = delete;
    };

    // Every modal widget answered or rejected so far, in order.
    const QList<SeenDialog> &seen() const { return m_seen; }
    // Answers still waiting for their dialog.
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    // Modal widgets that came without an answer being queued.
    const QStringList &unexpected() const { return m_unexpected; }

private:
    using Answer = std::function<bool(QWidget *modal)>;
    void look();

    QTimer m_timer;
    std::queue<Answer> m_answers;
    // Every widget met so far; a dialog that is active again after the one
    // it opened has closed is not answered twice. The pointers turn null
    // when their widget is gone, so a new dialog at the same address counts
    // as new.
    QList<QPointer<QWidget>> m_met;
    QList<SeenDialog> m_seen;
    QStringList m_unexpected;
};
