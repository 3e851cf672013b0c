// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Builds the window exactly as the program does and drives it as a user
// would: by clicking its real buttons and typing into its boxes.

#include "app/create_form1.h"
#include "given_port_listing.h"
#include "modal_answerer.h"
#include "window/form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

#include <initializer_list>
#include <memory>

class PortLibrary;

namespace Form1Fixture {

// The window, shown. Without a port library it works on the real port
// layer; without a port listing it offers the ports the system reports. A
// message box that comes up while no ModalAnswerer lives fails the test.
inline std::unique_ptr<Form1> shownForm1(std::shared_ptr<PortLibrary> portLibrary = {},
                                         std::shared_ptr<PortListing> portListing = {})
{
    ModalAnswerer::failOnUnansweredDialogs();
    auto form = !portLibrary   ? createForm1()
                : !portListing ? createForm1(std::move(portLibrary))
                               : createForm1(std::move(portLibrary), std::move(portListing));
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("Form1 was not exposed");
    return form;
}

inline void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void clickLeds(Form1 &form, std::initializer_list<int> leds)
{
    for (int led : leds)
        click(form.led(led));
}

inline QList<int> ledsOn(const Form1 &form)
{
    QList<int> on;
    for (int led = 1; led <= Leds::Count; ++led) {
        if (form.led(led)->isChecked())
            on << led;
    }
    return on;
}

inline QStringList entries(const Form1 &form)
{
    return form.document().entries().toStringList();
}

// Replaces the text of `Text1` as a user types it, character by character
// with its text, so that letters outside ASCII can be typed too.
inline void typePortText(Form1 &form, const QString &text)
{
    form.portBox()->selectAll();
    QTest::keyClick(form.portBox(), Qt::Key_Delete);
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, form.portBox(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

// `Label1`, and what a tooltip and a screen reader give of it.
inline QStringList label1Texts(const Form1 &form)
{
    const QLabel *label = form.portStatusLabel();
    return {label->text(), label->toolTip(), label->accessibleName()};
}

// The window on a port library the test holds, offering the ports it gives.
template<class Library> struct WindowOnPorts
{
    explicit WindowOnPorts(std::shared_ptr<Library> library, QList<FoundPort> found = {})
        : port(std::move(library))
        , listing(std::make_shared<GivenPortListing>(std::move(found)))
        , form(shownForm1(port, listing))
    {}

    void click(Form1::Command command) const { Form1Fixture::click(form->command(command)); }
    void typePortText(const QString &text) const { Form1Fixture::typePortText(*form, text); }
    QStringList label1Texts() const { return Form1Fixture::label1Texts(*form); }

    std::shared_ptr<Library> port;
    std::shared_ptr<GivenPortListing> listing;
    std::unique_ptr<Form1> form;
};

} // namespace Form1Fixture
