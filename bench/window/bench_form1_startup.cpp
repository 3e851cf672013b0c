// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Building the window and showing it for the first time; repainting its
// push buttons, whose wrapped captions are laid out once and kept.

#include "app/create_form1.h"
#include "window/form1.h"

#include <QPushButton>
#include <QTest>

class Form1StartupBench : public QObject
{
    Q_OBJECT

private slots:
    void constructAndShow()
    {
        QBENCHMARK {
            auto form = createForm1();
            form->show();
            QCoreApplication::processEvents();
        }
    }

    void repaintPushButtons()
    {
        auto form = createForm1();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QList<QPushButton *> buttons{form->programLinesToggle()};
        for (int n = 1; n <= Form1::CommandCount; ++n)
            buttons << form->command(static_cast<Form1::Command>(n));
        QBENCHMARK {
            for (QPushButton *button : buttons)
                button->repaint();
        }
    }
};

QTEST_MAIN(Form1StartupBench)
#include "bench_form1_startup.moc"
