// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Text1 shows the window's port choice: typing in it reaches the choice, a
// choice set elsewhere (the command line, an emergency copy) shows in it,
// and neither moves the user's cursor or takes the box's own undo away.

#include "form1_fixture.h"
#include "given_port_listing.h"
#include "recording_port_library.h"
#include "window/form1.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Form1Fixture;

class Form1PortBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_window = std::make_unique<WindowOnPorts<RecordingPortLibrary>>(
            std::make_shared<RecordingPortLibrary>());
    }
    void cleanup() { m_window.reset(); }

    void typingReachesTheChoice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a number") << QStringLiteral("12");
        QTest::newRow("a short name") << QStringLiteral("USB0");
        QTest::newRow("a path") << QStringLiteral("/dev/ttyACM0");
        QTest::newRow("an umlaut") << QStringLiteral("Gerät");
        QTest::newRow("nothing") << QString();
    }
    void typingReachesTheChoice()
    {
        QFETCH(QString, typed);
        QSignalSpy changes(&choice(), &PortChoice::textChanged);
        m_window->typePortText(typed);

        QCOMPARE(box()->text(), typed);
        QCOMPARE(choice().text(), typed);
        // Each keystroke once, from the emptied box on: the box's echo of
        // the choice is no change of its own.
        QStringList told;
        for (const QList<QVariant> &change : changes)
            told << change.at(0).toString();
        QStringList prefixes{QString()};
        for (qsizetype n = 1; n <= typed.size(); ++n)
            prefixes << typed.left(n);
        QCOMPARE(told, prefixes);
        // Label1 names what was typed.
        click(Form1::Command::OpenPort);
        QCOMPARE(m_window->form->portStatusLabel()->text(),
                 QStringLiteral("COM ") + typed + QStringLiteral(" geöffnet."));
    }

    void aChoiceSetElsewhereShowsInText1_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("a short name") << QStringLiteral("ACM1");
        QTest::newRow("a path") << QStringLiteral("/dev/serial/by-id/usb-FTDI-if00-port0");
        QTest::newRow("emptied") << QString();
    }
    void aChoiceSetElsewhereShowsInText1()
    {
        QFETCH(QString, chosen);
        QCOMPARE(box()->text(), QStringLiteral("3"));
        QSignalSpy changes(&choice(), &PortChoice::textChanged);
        choice().setText(chosen);
        QCOMPARE(box()->text(), chosen);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(choice().text(), chosen);
        // And back to the start.
        choice().setText(PortChoice::StartText.toString());
        QCOMPARE(box()->text(), QStringLiteral("3"));
        QCOMPARE(changes.size(), 2);
    }

    void typingKeepsTheCursorAndTheBoxsOwnUndo()
    {
        QLineEdit *text1 = box();
        text1->setFocus();
        m_window->typePortText(QStringLiteral("USB0"));
        // Into the middle of the name.
        QTest::keyClick(text1, Qt::Key_Home);
        QTest::keyClick(text1, Qt::Key_Right);
        QTest::keyClicks(text1, QStringLiteral("x"));
        QCOMPARE(text1->text(), QStringLiteral("UxSB0"));
        QCOMPARE(text1->cursorPosition(), 2);
        QCOMPARE(choice().text(), QStringLiteral("UxSB0"));
        QTest::keyClicks(text1, QStringLiteral("y"));
        QCOMPARE(text1->text(), QStringLiteral("UxySB0"));
        QCOMPARE(text1->cursorPosition(), 3);

        // A choice that is what the box shows leaves a selection alone.
        text1->setSelection(0, 2);
        choice().setText(QStringLiteral("UxySB0"));
        QCOMPARE(text1->selectedText(), QStringLiteral("Ux"));
        QCOMPARE(text1->cursorPosition(), 2);

        // Ctrl+Z in the box undoes the box's typing, and the choice follows.
        text1->deselect();
        text1->setCursorPosition(3);
        QVERIFY(text1->isUndoAvailable());
        QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(text1->text() != QStringLiteral("UxySB0"));
        QCOMPARE(choice().text(), text1->text());
        QTest::keyClick(text1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text1->text(), QStringLiteral("UxySB0"));
        QCOMPARE(choice().text(), QStringLiteral("UxySB0"));
    }

private:
    PortChoice &choice() const { return m_window->form->portChoice(); }
    QLineEdit *box() const { return m_window->form->portBox(); }
    void click(Form1::Command command) const { m_window->click(command); }

    std::unique_ptr<WindowOnPorts<RecordingPortLibrary>> m_window;
};

QTEST_MAIN(Form1PortBoxTest)
#include "tst_form1_port_box.moc"
