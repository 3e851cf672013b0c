#include "create_form1.h"

#include "form1.h"
#include "pattern_commands.h"
#include "pattern_file_commands.h"
#include "port_commands.h"
#include "port_listing.h"
#include "serial_port_library.h"
#include "window_icon.h"

#include <QPushButton>

std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary,
                                   std::shared_ptr<PortListing> portListing)
{
    auto form = std::make_unique<Form1>();
    form->setWindowIcon(windowIcon());
    Form1 *window = form.get();

    // Every button's command, in one place. The lambdas hold the port
    // library for as long as the window lives.
    QObject::connect(window->command(1), &QPushButton::clicked, window,
                     [window] { takeOver(*window); });
    QObject::connect(window->command(2), &QPushButton::clicked, window,
                     [window] { window->clearBytesAndPattern(); });
    QObject::connect(window->command(3), &QPushButton::clicked, window,
                     [window, portLibrary] { transmitPattern(*window, *portLibrary); });
    QObject::connect(window->command(4), &QPushButton::clicked, window,
                     [window, portLibrary] { openPort(*window, *portLibrary); });
    QObject::connect(window->command(5), &QPushButton::clicked, window,
                     [window, portLibrary] { closePort(*window, *portLibrary); });
    QObject::connect(window->command(6), &QPushButton::clicked, window,
                     [window] { savePattern(*window); });
    QObject::connect(window->command(7), &QPushButton::clicked, window,
                     [window] { loadPattern(*window); });
    QObject::connect(window->check121(), &QPushButton::toggled, window,
                     [window](bool on) { window->showProgramLines(on); });
    // The port listing serves the port box and the failure box of the
    // open command.
    Q_UNUSED(portListing);
    return form;
}

std::unique_ptr<Form1> createForm1(std::shared_ptr<PortLibrary> portLibrary)
{
    return createForm1(std::move(portLibrary), makeSystemPortListing());
}

std::unique_ptr<Form1> createForm1()
{
    return createForm1(makeSerialPortLibrary());
}
