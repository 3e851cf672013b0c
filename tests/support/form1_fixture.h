#pragma once

// Builds the window exactly as the program does and drives it as a user
// would: by clicking its real buttons.

#include "create_form1.h"
#include "form1.h"

#include <QPushButton>
#include <QStringListModel>
#include <QTest>

#include <initializer_list>
#include <memory>

namespace Form1Fixture {

inline std::unique_ptr<Form1> shownForm1()
{
    auto form = createForm1();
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
        click(form.check(led));
}

inline QList<int> ledsOn(const Form1 &form)
{
    QList<int> on;
    for (int led = 1; led <= Leds::Count; ++led) {
        if (form.check(led)->isChecked())
            on << led;
    }
    return on;
}

inline QStringList entries(const Form1 &form)
{
    return form.byteList()->stringList();
}

} // namespace Form1Fixture
