// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "modal_answerer.h"
#include "window/form1.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// What the tests of the save and the load command share: the window built
// as the program builds it, a home folder of its own that the dialogs open
// in, a fresh folder for each test's pattern files, and the answers to the
// program's own file dialog and message boxes.
class PatternFileCommandsFixture : public QObject
{
protected:
    using Command = Form1::Command;

    // For initTestCase(): the dialogs open in the home folder, a fresh one,
    // not the user's.
    void useHomeOfItsOwn();
    // For init() and cleanup().
    void buildWindow();
    void closeWindow();

    // Clicks the command's button and checks that every queued answer found
    // its dialog and that no other modal widget came up.
    void click(Command command);
    QString inFolder(const QString &name) const { return m_folder->filePath(name); }
    void takeOverWithLedsOn(const QList<int> &leds);
    // The test's folders (and the home folder the dialog opens in) may be
    // entered by another user.
    void letOthersIn();

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Form1> m_form;
    std::unique_ptr<ModalAnswerer> m_answerer;
};
