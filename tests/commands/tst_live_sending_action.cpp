// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's side of live sending: the grid menu's checkable entry "Live
// an Controller senden" and Ctrl+L wherever the focus is switch live
// sending, the entry stays checked exactly while live sending is on, and
// the title says so. What goes out while it is on is tests/editor's
// tst_live_sending.

#include "editor/live_sending.h"
#include "form1_fixture.h"
#include "recording_port_library.h"
#include "window/form1.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>

using namespace Form1Fixture;

namespace {

QAction *liveAction(const Form1 &form)
{
    return form.findChild<QAction *>(QStringLiteral("liveSending"));
}

void activate(Form1 &form)
{
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("Form1 did not become active");
}

// How many bytes a recording library was given to send.
qsizetype bytesSent(const RecordingPortLibrary &library)
{
    const QStringList calls = library.calls();
    return std::count_if(calls.begin(), calls.end(), [](const QString &call) {
        return call.startsWith(QLatin1String("SENDBYTE "));
    });
}

} // namespace

class LiveSendingActionTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_form.reset(); }

    void ctrlLActsWhereverTheFocusIs_data();
    void ctrlLActsWhereverTheFocusIs();
    void isAnEntryOfTheGridMenu();
    void theEntryAndTheTitleFollowLiveSending();

private:
    std::unique_ptr<Form1> m_form;
};

void LiveSendingActionTest::init()
{
    m_form = shownForm1();
    activate(*m_form);
}

void LiveSendingActionTest::ctrlLActsWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("focus");
    for (const char *name : {"Text1", "Text2", "Text3", "Check57", "List1"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void LiveSendingActionTest::ctrlLActsWhereverTheFocusIs()
{
    QFETCH(QString, focus);
    auto *live = m_form->findChild<LiveSending *>();
    QVERIFY(live);
    click(m_form->programLinesToggle()); // shows Text3
    auto *widget = m_form->findChild<QWidget *>(focus);
    QVERIFY(widget);
    widget->setFocus();
    QVERIFY(widget->hasFocus());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Form1"));

    QTest::keyClick(widget, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(liveAction(*m_form)->isChecked());
    QVERIFY(live->isOn());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Form1 – Live"));

    QTest::keyClick(widget, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!liveAction(*m_form)->isChecked());
    QVERIFY(!live->isOn());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Form1"));
    // A text box got no "l" typed into it.
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        QVERIFY(!line->text().contains(QLatin1Char('l')));
    if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
        QCOMPARE(text->toPlainText(), QString());
}

void LiveSendingActionTest::isAnEntryOfTheGridMenu()
{
    emit m_form->customContextMenuRequested(m_form->led(1)->geometry().center());
    auto *menu = m_form->findChild<QMenu *>(QStringLiteral("GridMenu"));
    QVERIFY(menu);
    QAction *live = liveAction(*m_form);
    QVERIFY(menu->actions().contains(live));
    QCOMPARE(live->text(), QStringLiteral("Live an Controller senden"));
    QVERIFY(live->isCheckable());
    QCOMPARE(live->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    menu->close();
}

void LiveSendingActionTest::theEntryAndTheTitleFollowLiveSending()
{
    m_form.reset();
    auto library = std::make_shared<RecordingPortLibrary>();
    WindowOnPorts<RecordingPortLibrary> window(library);
    Form1 &form = *window.form;
    window.click(Form1::Command::OpenPort);
    auto *live = form.findChild<LiveSending *>();
    QAction *action = liveAction(form);
    QVERIFY(live);
    QVERIFY(action);
    // Off at start.
    QVERIFY(!live->isOn());
    QVERIFY(!action->isChecked());
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));

    // The entry switches live sending, which sends the grid once.
    action->trigger();
    QVERIFY(live->isOn());
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1 – Live"));
    QTRY_COMPARE(bytesSent(*library), 24);

    // Switched otherwise, the entry and the title follow; the grid goes
    // out again when it is turned on again.
    live->setOn(false);
    QVERIFY(!action->isChecked());
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
    live->setOn(true);
    QVERIFY(action->isChecked());
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1 – Live"));
    QTRY_COMPARE(bytesSent(*library), 48);

    action->trigger();
    QVERIFY(!live->isOn());
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
    click(form.led(1));
    QTest::qWait(50);
    QCOMPARE(bytesSent(*library), 48);
}

QTEST_MAIN(LiveSendingActionTest)
#include "tst_live_sending_action.moc"
