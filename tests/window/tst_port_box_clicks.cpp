// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The port box on a real X display: typing into it never opens the list of
// ports, so that the next click goes where the user aimed it; Alt+Down opens
// the list. A popup takes the pointer only on a real window system, so the
// window runs on the xcb platform of a private Xvfb here (started by
// tests/support/on_private_display.py), and the keys and clicks are real X
// input sent with xdotool.

#include "form1_fixture.h"
#include "given_port_listing.h"
#include "recording_port_library.h"
#include "window/form1.h"
#include "x_display_test.h"
#include "x_input.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

enum class ClickTarget { Led, OpenPort };

QWidget *targetWidget(const Form1 &form, ClickTarget target)
{
    return target == ClickTarget::Led ? static_cast<QWidget *>(form.led(57))
                                      : form.command(Form1::Command::OpenPort);
}

FoundPort usbAdapter()
{
    FoundPort port = foundPort(QStringLiteral("/dev/ttyUSB0"));
    port.description = QStringLiteral("FT232R USB UART");
    port.vendorId = 0x0403;
    port.productId = 0x6001;
    return port;
}

// The window on a port library that only records its calls, so that no real
// device is ever opened, offering two built-in ports and a USB adapter.
struct RealWindow
{
    RealWindow()
        : library(std::make_shared<RecordingPortLibrary>())
        , form(Form1Fixture::shownForm1(
              library, std::make_shared<GivenPortListing>(QList<FoundPort>{
                           foundPort(QStringLiteral("/dev/ttyS0")),
                           foundPort(QStringLiteral("/dev/ttyS1")), usbAdapter()})))
    {}

    bool xdotool(const QStringList &arguments)
    {
        QString error;
        const bool done = runXdotool(arguments, &error);
        if (!done)
            qWarning("%s", qPrintable(error));
        return done;
    }

    // A real click in the middle of `widget`, where the screen shows it.
    bool click(QWidget *widget)
    {
        const QPoint centre = widget->mapToGlobal(widget->rect().center());
        return xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                        QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    // Clicks into the port box and replaces its text by typing.
    bool typeIntoPortBox(const QString &text)
    {
        return click(form->portBox()) && xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")})
               && xdotool(
                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    }

    std::shared_ptr<RecordingPortLibrary> library;
    std::unique_ptr<Form1> form;
};

} // namespace

Q_DECLARE_METATYPE(ClickTarget)

class PortBoxClicksTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void theClickAfterTypingReachesItsTarget_data();
    void theClickAfterTypingReachesItsTarget();
    void altDownOpensTheListAndThePickedPortOpens();
};

void PortBoxClicksTest::init()
{
    SKIP_UNLESS_ON_PRIVATE_X_DISPLAY();
}

void PortBoxClicksTest::theClickAfterTypingReachesItsTarget_data()
{
    QTest::addColumn<ClickTarget>("target");
    QTest::newRow("an LED") << ClickTarget::Led;
    QTest::newRow("OPEN  COM") << ClickTarget::OpenPort;
}

void PortBoxClicksTest::theClickAfterTypingReachesItsTarget()
{
    QFETCH(ClickTarget, target);

    RealWindow window;
    // "1" is the name of a port the list would offer.
    QVERIFY(window.typeIntoPortBox(QStringLiteral("1")));
    QTRY_COMPARE(window.form->portBox()->text(), QStringLiteral("1"));
    QTest::qWait(100);
    QVERIFY2(!QApplication::activePopupWidget(), "typing opened a popup");

    QVERIFY(window.click(targetWidget(*window.form, target)));
    if (target == ClickTarget::Led) {
        QTRY_VERIFY(window.form->led(57)->isChecked());
        QCOMPARE(Form1Fixture::ledsOn(*window.form), QList<int>{57});
    } else {
        QTRY_COMPARE(window.library->definitions(), QList<QByteArray>{"COM1:9600,N,8,1"});
        QCOMPARE(window.form->portStatusLabel()->text(), QString::fromUtf8("COM 1 geöffnet."));
    }
}

void PortBoxClicksTest::altDownOpensTheListAndThePickedPortOpens()
{
    RealWindow window;
    QVERIFY(window.click(window.form->portBox()));
    QVERIFY(window.xdotool({QStringLiteral("key"), QStringLiteral("alt+Down")}));
    QTRY_VERIFY(QApplication::activePopupWidget());

    // The adapter stands first; moving onto it and Return picks it.
    QVERIFY(
        window.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")}));
    QTRY_COMPARE(window.form->portBox()->text(), QStringLiteral("USB0"));
    QTRY_VERIFY(!QApplication::activePopupWidget());

    // The list is closed again: the first click opens the port.
    QVERIFY(window.click(window.form->command(Form1::Command::OpenPort)));
    QTRY_COMPARE(window.library->definitions(), QList<QByteArray>{"COMUSB0:9600,N,8,1"});
}

QTEST_MAIN(PortBoxClicksTest)
#include "tst_port_box_clicks.moc"
