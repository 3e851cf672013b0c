// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern_file_commands_fixture.h"

#include "form1_fixture.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

// Sets up and drives the window for tests that answer its dialogs. The home folder is put in place
// once, then buildWindow() and closeWindow() enclose each test. In between, click() runs a command
// whose answers must already be queued in m_answerer, since its dialogs come up inside the click.
void PatternFileCommandsFixture::useHomeOfItsOwn()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
}

void PatternFileCommandsFixture::buildWindow()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_form = Form1Fixture::shownForm1();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_answerer = std::make_unique<ModalAnswerer>();
}

void PatternFileCommandsFixture::closeWindow()
{
    // Taken down in the reverse order of buildWindow(), so the folder outlasts the window that may
    // use its files.
    m_answerer.reset();
    m_form.reset();
    m_folder.reset();
}

void PatternFileCommandsFixture::click(Command command)
{
    Form1Fixture::click(m_form->command(command));
    QVERIFY2(m_answerer->unexpected().isEmpty(),
             qPrintable(QStringLiteral("unexpected dialog: ")
                        + m_answerer->unexpected().join(QLatin1String("; "))));
    QCOMPARE(m_answerer->pendingAnswers(), 0);
}

void PatternFileCommandsFixture::takeOverWithLedsOn(const QList<int> &leds)
{
    for (int led : leds)
        m_form->led(led)->setChecked(true);
    click(Command::TakeOver);
}

void PatternFileCommandsFixture::letOthersIn()
{
    // This is mode 0705. setPermissions() replaces the whole mode, so the owner's rights have to
    // be listed too.
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                      | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(m_folder->path(), open));
    QVERIFY(QFile::setPermissions(m_home.path(), open));
}
