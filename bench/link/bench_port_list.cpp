// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening the port box's list of ports (Alt+Down) when the system reports
// many ports: the list is read and filled afresh on every opening. Measured
// with the list closed before, as the user opens it, and with it still shown
// while it is filled again, each also after it was narrowed by typing.

#include "given_port_listing.h"
#include "link/port_definition.h"
#include "window/port_box_completer.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

// Built-in ports and USB adapters in turn, as a machine with a large
// multi-port card and a hub full of adapters would report them.
QList<FoundPort> manyPorts(int count)
{
    QList<FoundPort> ports;
    for (int index = 0; index < count; ++index) {
        FoundPort port;
        if (index % 2 == 0) {
            port.device = QStringLiteral("/dev/ttyS%1").arg(index / 2);
        } else {
            port.device = QStringLiteral("/dev/ttyUSB%1").arg(index / 2);
            port.description = QStringLiteral("FT232R USB UART");
            port.manufacturer = QStringLiteral("FTDI");
            port.serialNumber = QStringLiteral("A%1").arg(index, 7, 10, QLatin1Char('0'));
            port.vendorId = 0x0403;
            port.productId = 0x6001;
        }
        ports << port;
    }
    return ports;
}

// The offscreen platform warns on every opening that it cannot grab the
// keyboard or raise the list; thousands of such lines say nothing here.
QtMessageHandler testLibraryHandler = nullptr;

void dropPlatformWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    testLibraryHandler(type, context, message);
}

} // namespace

class PortListBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openTheList_data();
    void openTheList();
};

void PortListBench::initTestCase()
{
    testLibraryHandler = qInstallMessageHandler(dropPlatformWarnings);
}

void PortListBench::openTheList_data()
{
    QTest::addColumn<int>("portCount");
    QTest::addColumn<QString>("typedIntoTheList");
    QTest::addColumn<bool>("keepOpen");

    for (int count : {10, 1000, 3000}) {
        QTest::addRow("%d ports, closed", count) << count << QString() << false;
        QTest::addRow("%d ports, closed, narrowed to 1 before", count)
            << count << QStringLiteral("1") << false;
        QTest::addRow("%d ports, shown", count) << count << QString() << true;
        QTest::addRow("%d ports, shown, narrowed to 1", count)
            << count << QStringLiteral("1") << true;
    }
}

void PortListBench::openTheList()
{
    QFETCH(int, portCount);
    QFETCH(QString, typedIntoTheList);
    QFETCH(bool, keepOpen);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QLineEdit;
    box->setFixedSize(41, 25);
    layout->addWidget(box);
    layout->addStretch();
    auto listing = std::make_shared<GivenPortListing>(manyPorts(portCount));
    auto *suggestions = new PortSuggestions(*box, listing, PortNaming::Unix);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setFocus();

    // Opened once before, and maybe narrowed by typing while it was open:
    // the refill replaces a full list, under the last text typed.
    suggestions->showAllPorts();
    QVERIFY(suggestions->popup()->isVisible());
    for (QChar typed : typedIntoTheList)
        QTest::sendKeyEvent(QTest::Click, suggestions->popup(), Qt::Key_unknown, QString(typed),
                            Qt::NoModifier);
    if (!keepOpen)
        suggestions->popup()->hide();

    QBENCHMARK {
        suggestions->showAllPorts();
        if (!keepOpen)
            suggestions->popup()->hide();
    }
    QCOMPARE(suggestions->popup()->model()->rowCount(), portCount);
}

QTEST_MAIN(PortListBench)
#include "bench_port_list.moc"
