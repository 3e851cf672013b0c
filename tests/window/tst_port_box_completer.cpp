// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The list of ports under the port box: what it offers for the ports a
// listing reports, and how it opens (Alt+Down only), narrows and fills the
// box. That a click right after typing reaches its target on a real display
// is tested in tst_port_box_clicks.

#include "form1_fixture.h"
#include "given_port_listing.h"
#include "link/port_definition.h"
#include "link/port_listing.h"
#include "link/suggested_ports.h"
#include "modal_answerer.h"
#include "own_settings.h"
#include "recording_port_library.h"
#include "window/form1.h"
#include "window/port_box_completer.h"

#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

// Checks suggestPorts and portDetails on plain lists of ports first, then drives the real list
// through a PortBox, and at last through a whole Form1. The ports go from a GivenPortListing,
// which counts its reads, through PortSuggestions into the tree view, whose rows shownNames reads
// back. Keys go to the box while the list is closed and to the popup once it is open, so a test
// has to send Alt+Down before it sends keys to the popup. Row numbers in the tests rest on the
// sorted order of usualPorts: ACM0, USB0, its by-id link, 1, 3. The two declarations let the types
// stand in QTest data columns.
Q_DECLARE_METATYPE(PortNaming)
Q_DECLARE_METATYPE(FoundPort)

namespace {

// Every adapter made here has the same description, serial number and USB numbers, so in a list of
// several only the device name can decide their order. Without `byId` the path stays empty, and
// suggestPorts then gives one line for the port, not two.
FoundPort usbAdapter(const QString &device, const QString &byId = QString())
{
    FoundPort port;
    port.device = device;
    port.byIdPath = byId;
    port.description = QStringLiteral("FT232R USB UART");
    port.manufacturer = QStringLiteral("FTDI");
    port.serialNumber = QStringLiteral("A50285BI");
    port.vendorId = 0x0403;
    port.productId = 0x6001;
    return port;
}

// The narrowing rows depend on what this name contains: "USB", "FT232" and a "3", but neither
// "acm" nor "COM".
const QString adapterById =
    QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");

// The usual mix: two built-in ports, a USB adapter with its by-id link, and
// a board of the modem class.
QList<FoundPort> usualPorts()
{
    // The board stands last in the returned list, yet the tests expect ACM0 in row 0: the order on
    // screen comes from sorting, not from the listing.
    FoundPort acm;
    acm.device = QStringLiteral("/dev/ttyACM0");
    acm.description = QStringLiteral("Board Controller");
    acm.vendorId = 0x2341;
    acm.productId = 0x0043;
    return {foundPort(QStringLiteral("/dev/ttyS0")),
            usbAdapter(QStringLiteral("/dev/ttyUSB0"), adapterById),
            foundPort(QStringLiteral("/dev/ttyS2")), acm};
}

// Keeps the order of the suggestions, so that one QCOMPARE checks the names and their sorting
// together.
QStringList names(const QList<PortSuggestion> &suggestions)
{
    QStringList list;
    for (const PortSuggestion &suggestion : suggestions)
        list << suggestion.name;
    return list;
}

// The device that the port box reads from `name`, as the open command
// builds its definition.
QString deviceNamedBy(const QString &name, PortNaming naming)
{
    // For "USB0" this gives "COMUSB0:9600,N,8,1", the same bytes that the test with Form1 expects
    // to reach the port library.
    const auto definition =
        parsePortDefinition(QByteArray("COM" + name.toLocal8Bit() + ":9600,N,8,1"), naming);
    return definition ? definition->device : QString();
}

// A port box of Text1's size in a window of its own.
struct PortBox
{
    // Everything a test needs before its first key: the box holds "3" as Text1 does at start, and
    // the naming is fixed to Unix, so that "3" means /dev/ttyS2. With the default empty
    // `remembered` the list has no line for a port opened last, and no line is current when it
    // opens.
    explicit PortBox(QList<FoundPort> ports = usualPorts(),
                     PortSuggestions::RememberedPort remembered = {})
        : listing(std::make_shared<GivenPortListing>(std::move(ports)))
    {
        // Made with the window as parent, the layout belongs to it, and addWidget makes the box
        // the window's child. Both are deleted with the window, so nothing here may delete them.
        auto *layout = new QVBoxLayout(&window);
        box = new QLineEdit(QStringLiteral("3"));
        // theListIsWideEnoughForNamesAndDetails measures against this width: the list has to be
        // wider than 4 * 41 = 164 pixels.
        box->setFixedSize(41, 25);
        layout->addWidget(box);
        layout->addStretch();
        suggestions = new PortSuggestions(*box, listing, PortNaming::Unix, std::move(remembered));
        window.resize(300, 200);
        window.show();
        // QVERIFY would return from this constructor only and not from the test, so a window that
        // is not exposed is reported as a warning and the checks of the test follow.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("The port box was not exposed");
        box->setFocus();
    }

    QTreeView *popup() const { return suggestions->popup(); }

    // The names the open list shows, top to bottom.
    QStringList shownNames() const
    {
        // An empty result stands for a closed list as well as for an open one without rows; the
        // tests for text that matches nothing accept both.
        QStringList shown;
        if (!popup()->isVisible())
            return shown;
        // The popup's model holds just the rows that the completer lets through, so names filtered
        // out by typing are missing here.
        const QAbstractItemModel *model = popup()->model();
        // This role gives the bare name that a pick puts into the box. The display text will not
        // do: for a path it also carries the details, as in the link followed by "Verweis auf
        // /dev/ttyUSB0".
        const int role = suggestions->completer()->completionRole();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString name = model->index(row, 0).data(role).toString();
            // The note that no port was found has no name of its own.
            shown << (name.isEmpty() ? model->index(row, 0).data().toString() : name);
        }
        return shown;
    }

    void type(const QString &text)
    {
        // While the list is open it has the keyboard, as on screen.
        for (QChar c : text) {
            // Looked up anew for each character, because a character can close the list. With
            // "COM", "C" still matches ACM0 but "CO" matches nothing; once the list is closed, "M"
            // has to go to the box.
            QWidget *target = popup()->isVisible() ? static_cast<QWidget *>(popup()) : box;
            // With Key_unknown only the text of the event counts, so "USB" arrives in upper case
            // without a Shift modifier.
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    void clearBox()
    {
        // Deleted by key, so that it counts as editing by the user: QLineEdit emits textEdited for
        // this, but not for clear() or setText(). The key goes to the box itself, so call this
        // while the list is closed.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
    }

    QWidget window;
    QLineEdit *box = nullptr;
    // The same object that PortSuggestions was given. Tests change its ports between openings and
    // check `reads` to see how often it was asked.
    std::shared_ptr<GivenPortListing> listing;
    PortSuggestions *suggestions = nullptr;
};

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row. Each run builds its own PortBox or Form1, so no text, list or read count carries over
// to the next.
class PortSuggestionsTest : public QObject
{
    Q_OBJECT

private slots:
    void suggestionsNameEachPortAsTheBoxReadsIt_data();
    void suggestionsNameEachPortAsTheBoxReadsIt();
    void detailsSayWhatIsKnown_data();
    void detailsSayWhatIsKnown();

    void typingNarrowsOnlyAnOpenList_data();
    void typingNarrowsOnlyAnOpenList();
    void altDownShowsEveryPortAndLeavesTheBox();
    void thePortsAreReadAgainEachTimeTheListOpens();
    void onlyAPickedPortFillsTheBox();
    void noPortsFoundIsSaidOnAltDownOnly();
    void theListIsWideEnoughForNamesAndDetails();

    void text1OffersThePortsAndOpensThePickedOne();

    void theRememberedPortComesFirstAndReturnBringsItBack_data();
    void theRememberedPortComesFirstAndReturnBringsItBack();
    void text1OffersThePortThatOpenedLast();
};

void PortSuggestionsTest::suggestionsNameEachPortAsTheBoxReadsIt_data()
{
    QTest::addColumn<QList<FoundPort>>("ports");
    QTest::addColumn<PortNaming>("naming");
    QTest::addColumn<QStringList>("expected");

    // Numbers count from one: ttyS0 is 1, ttyS2 is 3 and ttyS10 is 11. They are ordered as
    // numbers; as text, "11" would stand before "3".
    QTest::newRow("built-in ports by number, in number order")
        << QList<FoundPort>{foundPort(QStringLiteral("/dev/ttyS10")),
                            foundPort(QStringLiteral("/dev/ttyS2")),
                            foundPort(QStringLiteral("/dev/ttyS0"))}
        << PortNaming::Unix
        << QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("11")};
    // Given as S0, USB1, ACM0, USB0, so neither the order of the listing nor the reverse of it
    // would pass. The built-in port goes last, and the adapters go by name and then number.
    QTest::newRow("USB adapters before built-in ports")
        << QList<FoundPort>{foundPort(QStringLiteral("/dev/ttyS0")),
                            usbAdapter(QStringLiteral("/dev/ttyUSB1")),
                            usbAdapter(QStringLiteral("/dev/ttyACM0")),
                            usbAdapter(QStringLiteral("/dev/ttyUSB0"))}
        << PortNaming::Unix
        << QStringList{QStringLiteral("ACM0"), QStringLiteral("USB0"), QStringLiteral("USB1"),
                       QStringLiteral("1")};
    // The link stays with its own port and does not move behind USB1, which has no link and so
    // takes one line only.
    QTest::newRow("by-id link right after its port")
        << QList<FoundPort>{usbAdapter(QStringLiteral("/dev/ttyUSB0"), adapterById),
                            usbAdapter(QStringLiteral("/dev/ttyUSB1"))}
        << PortNaming::Unix
        << QStringList{QStringLiteral("USB0"), adapterById, QStringLiteral("USB1")};
    // A device under /dev/tty is named by the rest of its name, so ttyAMA0 becomes AMA0. rfcomm0
    // does not begin that way and needs its whole path.
    QTest::newRow("other devices by letters or path")
        << QList<FoundPort>{foundPort(QStringLiteral("/dev/rfcomm0")),
                            foundPort(QStringLiteral("/dev/ttyAMA0"))}
        << PortNaming::Unix << QStringList{QStringLiteral("/dev/rfcomm0"), QStringLiteral("AMA0")};
    // COM12 leads as the only USB adapter here. Windows numbers are taken as they are: COM3 is
    // offered as 3, whereas on Unix 3 stands for ttyS2.
    QTest::newRow("Windows ports by number")
        << QList<FoundPort>{foundPort(QStringLiteral("COM3")), usbAdapter(QStringLiteral("COM12")),
                            foundPort(QStringLiteral("COM1"))}
        << PortNaming::Windows
        << QStringList{QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("3")};
    // suggestPorts itself returns nothing for no ports; the line saying that none was found
    // appears only in the opened list, see noPortsFoundIsSaidOnAltDownOnly.
    QTest::newRow("none found") << QList<FoundPort>{} << PortNaming::Unix << QStringList{};
}

void PortSuggestionsTest::suggestionsNameEachPortAsTheBoxReadsIt()
{
    QFETCH(QList<FoundPort>, ports);
    QFETCH(PortNaming, naming);
    QFETCH(QStringList, expected);

    const QList<PortSuggestion> suggestions = suggestPorts(ports, naming);
    QCOMPARE(names(suggestions), expected);

    // Every name, typed into the box, opens the device it was offered for.
    for (const PortSuggestion &suggestion : suggestions) {
        // The way back from name to device: "3" goes in as "COM3:9600,N,8,1" and gives /dev/ttyS2.
        // A by-id link gives the link itself, which is why byIdPath is compared below as well as
        // device.
        const QString device = deviceNamedBy(suggestion.name, naming);
        const bool known = std::any_of(ports.begin(), ports.end(), [&](const FoundPort &port) {
            return port.device == device || port.byIdPath == device;
        });
        QVERIFY2(known, qPrintable(suggestion.name + QStringLiteral(" opens ") + device));
    }
}

void PortSuggestionsTest::detailsSayWhatIsKnown_data()
{
    QTest::addColumn<FoundPort>("port");
    QTest::addColumn<PortNaming>("naming");
    QTest::addColumn<QString>("details");

    // Fixes the order of the parts: device, description, manufacturer, serial number, USB numbers.
    // The numbers are four hex digits each, so 0x0403 keeps its leading zero.
    QTest::newRow("USB adapter, all known")
        << usbAdapter(QStringLiteral("/dev/ttyUSB0")) << PortNaming::Unix
        << "/dev/ttyUSB0, FT232R USB UART, Hersteller FTDI, Seriennummer A50285BI, USB 0403:6001";
    QTest::newRow("built-in port, only the device")
        << foundPort(QStringLiteral("/dev/ttyS0")) << PortNaming::Unix
        << QStringLiteral("/dev/ttyS0");

    // This port is offered under its device path, so the details leave the path out. COM4 below is
    // offered as "4", a different text, and so keeps its device in the details.
    FoundPort bluetooth = foundPort(QStringLiteral("/dev/rfcomm0"));
    bluetooth.description = QStringLiteral("Bluetooth");
    QTest::newRow("named by path: the device not repeated")
        << bluetooth << PortNaming::Unix << "Bluetooth";

    // Made by foundPort, because usbAdapter would set a product too. A missing product number is
    // shown as four question marks behind the vendor.
    FoundPort vendorOnly = foundPort(QStringLiteral("/dev/ttyUSB3"));
    vendorOnly.vendorId = 0x1a86;
    vendorOnly.manufacturer = QStringLiteral("QinHeng");
    QTest::newRow("USB vendor without product")
        << vendorOnly << PortNaming::Unix << "/dev/ttyUSB3, Hersteller QinHeng, USB 1a86:????";

    FoundPort windows = foundPort(QStringLiteral("COM4"));
    windows.description = QStringLiteral("USB-SERIAL CH340");
    QTest::newRow("Windows port") << windows << PortNaming::Windows << "COM4, USB-SERIAL CH340";
}

void PortSuggestionsTest::detailsSayWhatIsKnown()
{
    QFETCH(FoundPort, port);
    QFETCH(PortNaming, naming);
    QFETCH(QString, details);

    QCOMPARE(portDetails(port, naming), details);
    const QList<PortSuggestion> suggestions = suggestPorts({port}, naming);
    // One port gives one suggestion here because no row of the table sets byIdPath; a link would
    // add a second line with details of its own.
    QCOMPARE(suggestions.size(), 1);
    QCOMPARE(suggestions.first().details, details);
}

void PortSuggestionsTest::typingNarrowsOnlyAnOpenList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");

    // Both names contain "USB", the link also in lower case, and the next row types "acm" for
    // ACM0: matching ignores case and looks anywhere in the name.
    QTest::newRow("upper case") << QStringLiteral("USB")
                                << QStringList{QStringLiteral("USB0"), adapterById};
    QTest::newRow("lower case") << QStringLiteral("acm") << QStringList{QStringLiteral("ACM0")};
    // "FT232R" in the link holds a 3 too.
    QTest::newRow("a number") << QStringLiteral("3")
                              << QStringList{adapterById, QStringLiteral("3")};
    // The details of USB0 hold "FT232R" as well, yet USB0 is not expected: the typed text is
    // looked for in the names only.
    QTest::newRow("part of a by-id link") << "FT232" << QStringList{adapterById};
    QTest::newRow("nothing matches") << "COM" << QStringList{};
}

void PortSuggestionsTest::typingNarrowsOnlyAnOpenList()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);

    PortBox port;
    // The box starts with "3"; without this the text typed would be added to it and the comparison
    // with `typed` would fail.
    port.clearBox();
    port.type(typed);
    QVERIFY(!port.popup()->isVisible());
    QCOMPARE(port.box->text(), typed);
    // Typing with the list closed does not even ask for the ports; only opening the list does.
    QCOMPARE(port.listing->reads, 0);

    // The same text once more from an empty box, this time with the list opened first, since
    // narrowing goes by the whole text of the box.
    port.clearBox();
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    port.type(typed);
    QCOMPARE(port.shownNames(), shown);
    QCOMPARE(port.box->text(), typed);
    if (!shown.isEmpty())
        QVERIFY(!port.popup()->currentIndex().isValid());
}

void PortSuggestionsTest::altDownShowsEveryPortAndLeavesTheBox()
{
    PortBox port;
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);

    // All five lines although the box holds "3". Used as a filter, "3" would leave just the link
    // and "3", so opening the list does not filter.
    QCOMPARE(port.shownNames(),
             (QStringList{QStringLiteral("ACM0"), QStringLiteral("USB0"), adapterById,
                          QStringLiteral("1"), QStringLiteral("3")}));
    // Column 1 has the details of every row, even of row 2, where the view lets the path in column
    // 0 span both columns.
    const QAbstractItemModel *model = port.popup()->model();
    QCOMPARE(model->index(1, 1).data().toString(),
             QStringLiteral("/dev/ttyUSB0, FT232R USB UART, Hersteller FTDI, Seriennummer "
                            "A50285BI, USB 0403:6001"));
    QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("Verweis auf /dev/ttyUSB0"));
    QCOMPARE(port.box->text(), QStringLiteral("3"));
    QVERIFY(!port.popup()->currentIndex().isValid());

    // Typing on narrows the list to what the box now holds.
    port.type(QStringLiteral("A"));
    // The key adds to the "3" already there, and from then on the whole text "3A" is the filter.
    // None of the five names contains it.
    QCOMPARE(port.box->text(), QStringLiteral("3A"));
    QCOMPARE(port.shownNames(), QStringList{});
}

void PortSuggestionsTest::thePortsAreReadAgainEachTimeTheListOpens()
{
    PortBox port({foundPort(QStringLiteral("/dev/ttyS0"))});
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(port.shownNames(), QStringList{QStringLiteral("1")});
    QTest::keyClick(port.popup(), Qt::Key_Escape);
    QVERIFY(!port.popup()->isVisible());

    // The board is plugged in while the program runs.
    port.listing->ports() << usbAdapter(QStringLiteral("/dev/ttyUSB0"), adapterById);
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(port.shownNames(),
             (QStringList{QStringLiteral("USB0"), adapterById, QStringLiteral("1")}));
    QTest::keyClick(port.popup(), Qt::Key_Escape);

    // And pulled out again, another one plugged in: the open list narrows
    // what was read when it opened, the next opening reads anew.
    port.clearBox();
    // The third read, done while USB0 is still in the listing. The two changes after it must not
    // reach the lines already on screen.
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    port.listing->ports().removeLast();
    port.listing->ports() << usbAdapter(QStringLiteral("/dev/ttyUSB1"));
    port.type(QStringLiteral("U"));
    QCOMPARE(port.shownNames(), (QStringList{QStringLiteral("USB0"), adapterById}));
    QTest::keyClick(port.popup(), Qt::Key_Escape);
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    // The box holds "U", which "1" does not contain; "1" is shown all the same, because opening
    // shows every port whatever the box holds.
    QCOMPARE(port.shownNames(), (QStringList{QStringLiteral("USB1"), QStringLiteral("1")}));
    QCOMPARE(port.box->text(), QStringLiteral("U"));
    // One read for each of the four Alt+Down above; typing and Escape add none.
    QCOMPARE(port.listing->reads, 4);
}

void PortSuggestionsTest::onlyAPickedPortFillsTheBox()
{
    PortBox port;
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    // No line is current after opening, so the first Down goes to row 0, ACM0, and the second to
    // row 1, USB0.
    QTest::keyClick(port.popup(), Qt::Key_Down);
    QTest::keyClick(port.popup(), Qt::Key_Down);
    QCOMPARE(port.popup()->currentIndex().row(), 1);
    // Moving through the list leaves the box alone.
    QCOMPARE(port.box->text(), QStringLiteral("3"));

    QTest::keyClick(port.popup(), Qt::Key_Return);
    QVERIFY(!port.popup()->isVisible());
    QCOMPARE(port.box->text(), QStringLiteral("USB0"));

    // A click on a line picks it too, and Escape picks nothing.
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    // Makes ACM0 the current line, so that the Escape after it has something it could wrongly take
    // over.
    QTest::keyClick(port.popup(), Qt::Key_Down);
    QTest::keyClick(port.popup(), Qt::Key_Escape);
    QCOMPARE(port.box->text(), QStringLiteral("USB0"));
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    // Row 2 is the by-id link, as the list shows all five lines again although the box now holds
    // "USB0".
    const QModelIndex link = port.popup()->model()->index(2, 0);
    // visualRect is in coordinates of the viewport, which is also the widget that takes the mouse
    // events of an item view.
    QTest::mouseClick(port.popup()->viewport(), Qt::LeftButton, {},
                      port.popup()->visualRect(link).center());
    QCOMPARE(port.box->text(), adapterById);
}

void PortSuggestionsTest::noPortsFoundIsSaidOnAltDownOnly()
{
    PortBox port(QList<FoundPort>{});
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(port.shownNames(),
             QStringList{QStringLiteral("Keine seriellen Schnittstellen gefunden")});
    const QModelIndex note = port.popup()->model()->index(0, 0);
    // The note is a row like the ports, so it has to be disabled: Down and Return after it must
    // leave "3" in the box.
    QVERIFY(!(note.flags() & Qt::ItemIsEnabled));
    QTest::keyClick(port.popup(), Qt::Key_Down);
    QTest::keyClick(port.popup(), Qt::Key_Return);
    QCOMPARE(port.box->text(), QStringLiteral("3"));

    port.clearBox();
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    // The first word of the note itself. It matches nothing, because matching goes by the name,
    // and the note has none.
    port.type(QStringLiteral("Keine"));
    QCOMPARE(port.shownNames(), QStringList{});
}

void PortSuggestionsTest::theListIsWideEnoughForNamesAndDetails()
{
    PortBox port;
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    QTreeView *popup = port.popup();
    QVERIFY(popup->isVisible());
    QVERIFY2(popup->width() > 4 * port.box->width(), qPrintable(QString::number(popup->width())));
    // Just below the box, and on the screen, however wide.
    const QRect onScreen = popup->frameGeometry();
    QVERIFY(port.box->screen()->availableGeometry().contains(onScreen));
    // QRect::bottom() is top + height - 1, for this box 24, so the list begins on the last pixel
    // row of the box.
    QCOMPARE(onScreen.top(), port.box->mapToGlobal(port.box->rect().bottomLeft()).y());

    // Every name and every line of details is shown whole; a line naming a
    // path spans both columns.
    const QFontMetrics metrics(popup->font());
    const QAbstractItemModel *model = popup->model();
    QCOMPARE(model->index(2, 0).data().toString(),
             adapterById + QStringLiteral(" \u2014 Verweis auf /dev/ttyUSB0"));
    for (int row = 0; row < model->rowCount(); ++row) {
        // A spanned row has one cell to measure, the path joined with its details; its column 1 is
        // not drawn.
        const int columns = popup->isFirstColumnSpanned(row, QModelIndex()) ? 1 : 2;
        QCOMPARE(columns, row == 2 ? 1 : 2);
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data().toString();
            const QRect cell = popup->visualRect(index);
            QVERIFY2(cell.width() > metrics.horizontalAdvance(text), qPrintable(text));
            // right() is the last pixel inside the cell, so a cell reaching the very edge of the
            // viewport gives width() - 1 and still passes.
            QVERIFY2(cell.right() < popup->viewport()->width(), qPrintable(text));
        }
    }
}

void PortSuggestionsTest::text1OffersThePortsAndOpensThePickedOne()
{
    auto library = std::make_shared<RecordingPortLibrary>();
    auto listing = std::make_shared<GivenPortListing>(usualPorts());
    auto form = Form1Fixture::shownForm1(library, listing);
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QLineEdit *text1 = form->portBox();
    QCOMPARE(text1->text(), QStringLiteral("3"));

    text1->setFocus();
    text1->selectAll();
    QTest::keyClick(text1, Qt::Key_Delete);
    QTest::keyClick(text1, Qt::Key_U);
    QVERIFY(!QApplication::activePopupWidget());
    QTest::keyClick(text1, Qt::Key_Down, Qt::AltModifier);
    // Taken from QApplication, since this test holds only the form and not its PortSuggestions.
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    // Narrowed to what the box holds as the user types on.
    QTest::keyClick(popup, Qt::Key_S);
    // The box now holds "us", which leaves USB0 and its link, so one Down lands on USB0. The pick
    // replaces the two letters typed.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(text1->text(), QStringLiteral("USB0"));

    QTest::mouseClick(form->command(Form1::Command::OpenPort), Qt::LeftButton);
    // Exactly one definition: picking a port only fills the box, and the button alone opens it.
    QCOMPARE(library->definitions(), QList<QByteArray>{"COMUSB0:9600,N,8,1"});
}

void PortSuggestionsTest::theRememberedPortComesFirstAndReturnBringsItBack_data()
{
    QTest::addColumn<QList<FoundPort>>("ports");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("details");

    const QString mark = QStringLiteral("zuletzt geöffnet");
    // A port found now stands once, on the remembered line with both marks.
    QTest::newRow("found now: with what is known of it, once")
        << usualPorts() << QStringLiteral("USB0")
        << QStringList{QStringLiteral("USB0"), QStringLiteral("ACM0"), adapterById,
                       QStringLiteral("1"), QStringLiteral("3")}
        << mark
               + QStringLiteral(", /dev/ttyUSB0, FT232R USB UART, Hersteller FTDI, "
                                "Seriennummer A50285BI, USB 0403:6001");
    // Found ports are matched by device, not by name. "/dev/ttyS2" and "3" mean the same port, so
    // the remembered spelling stays and the line "3" goes.
    QTest::newRow("found now under another name of the same device")
        << usualPorts() << QStringLiteral("/dev/ttyS2")
        << QStringList{QStringLiteral("/dev/ttyS2"), QStringLiteral("ACM0"), QStringLiteral("USB0"),
                       adapterById, QStringLiteral("1")}
        << mark + QStringLiteral(", /dev/ttyS2");
    // Offered by its full path, since it lies outside /dev/tty; the details therefore go from the
    // mark straight to the description.
    FoundPort board;
    board.device = QStringLiteral("/run/user/1001/mustergenerator-platine");
    board.description = QStringLiteral("Virtuelle Platine");
    QTest::newRow("a virtual board, found now")
        << QList<FoundPort>{foundPort(QStringLiteral("/dev/ttyS0")), board} << board.device
        << QStringList{board.device, QStringLiteral("1")}
        << mark + QStringLiteral(", Virtuelle Platine");
    // The by-id link is a name of its own for the adapter and keeps its line.
    QTest::newRow("the adapter's short name, its link found")
        << QList<FoundPort>{usbAdapter(QStringLiteral("/dev/ttyUSB0"), adapterById)} << adapterById
        << QStringList{adapterById, QStringLiteral("USB0")}
        << mark + QStringLiteral(", Verweis auf /dev/ttyUSB0");
    // "7" would be /dev/ttyS6, which is not among the usual ports, so the mark is all there is to
    // say and no port's line is dropped.
    QTest::newRow("not found now")
        << usualPorts() << QStringLiteral("7")
        << QStringList{QStringLiteral("7"), QStringLiteral("ACM0"), QStringLiteral("USB0"),
                       adapterById,         QStringLiteral("1"),    QStringLiteral("3")}
        << mark;
    QTest::newRow("a path, on a line of its own")
        << QList<FoundPort>{foundPort(QStringLiteral("/dev/ttyS0"))} << adapterById
        << QStringList{adapterById, QStringLiteral("1")} << mark;
    // The remembered port does not take the place of the note: the note follows it in row 1.
    QTest::newRow("no port found")
        << QList<FoundPort>{} << QStringLiteral("USB0")
        << QStringList{QStringLiteral("USB0"),
                       QStringLiteral("Keine seriellen Schnittstellen gefunden")}
        << mark;
}

void PortSuggestionsTest::theRememberedPortComesFirstAndReturnBringsItBack()
{
    QFETCH(QList<FoundPort>, ports);
    QFETCH(QString, remembered);
    QFETCH(QStringList, shown);
    QFETCH(QString, details);

    PortBox port(ports, [remembered] { return remembered; });
    QTest::keyClick(port.box, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(port.shownNames(), shown);
    const QAbstractItemModel *model = port.popup()->model();
    const QString firstLine = model->index(0, 0).data().toString();
    // A name beginning with a slash is shown as one line, with the details behind a dash in column
    // 0; a short name has them in column 1.
    if (remembered.startsWith(u'/'))
        QCOMPARE(firstLine, remembered + QStringLiteral(" \u2014 ") + details);
    else
        QCOMPARE(model->index(0, 1).data().toString(), details);
    // Current, but the box is left alone until Return.
    QCOMPARE(port.popup()->currentIndex().row(), 0);
    QCOMPARE(port.box->text(), QStringLiteral("3"));
    // No Down is needed before this: the remembered line is current from the start, unlike in a
    // list without one.
    QTest::keyClick(port.popup(), Qt::Key_Return);
    QVERIFY(!port.popup()->isVisible());
    QCOMPARE(port.box->text(), remembered);
}

void PortSuggestionsTest::text1OffersThePortThatOpenedLast()
{
    // Declared ahead of both windows, so it outlives them, and the second window finds what the
    // first one stored.
    const OwnSettings settings;
    const QList<FoundPort> ports{foundPort(QStringLiteral("/dev/ttyS0"))};
    {
        // The inner block ends this window before the next is made, as one run of the program ends
        // before another starts.
        Form1Fixture::WindowOnPorts window(std::make_shared<RecordingPortLibrary>(), ports);
        window.typePortText(QStringLiteral("ACM0"));
        window.click(Form1::Command::OpenPort);
        QCOMPARE(window.port->definitions(), QList<QByteArray>{"COMACM0:9600,N,8,1"});
    }
    // The next run starts with "3" and offers ACM0 first; a port that did
    // not open is not remembered.
    Form1Fixture::WindowOnPorts window(std::make_shared<RecordingPortLibrary>(0), ports);
    QLineEdit *text1 = window.form->portBox();
    QCOMPARE(text1->text(), QStringLiteral("3"));
    // This library is made with 0, and the attempt fails with the message below. Were "9"
    // remembered all the same, the Return at the end would bring it back in place of "ACM0".
    window.typePortText(QStringLiteral("9"));
    ModalAnswerer answerer;
    // Arranged before the click, because the click does not return until the modal box is
    // answered.
    answerer.clickMessageBox(QMessageBox::Ok);
    window.click(Form1::Command::OpenPort);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, QStringLiteral("Schnittstelle nicht verfügbar"));
    text1->setFocus();
    QTest::keyClick(text1, Qt::Key_Down, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(text1->text(), QStringLiteral("ACM0"));
}

// The test class is declared in a .cpp file, so its moc code has to be included after it, as the
// next line does.
QTEST_MAIN(PortSuggestionsTest)
#include "tst_port_box_completer.moc"
