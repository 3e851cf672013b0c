#include "create_form1.h"

#include "form1.h"
#include "pattern_commands.h"
#include "pattern_file_commands.h"

#include <QIcon>
#include <QPushButton>

std::unique_ptr<Form1> createForm1()
{
    auto form = std::make_unique<Form1>();
    form->setWindowIcon(QIcon(QStringLiteral(":/mustergenerator.svg")));
    Form1 *window = form.get();

    // Every button's command, in one place.
    QObject::connect(window->command(1), &QPushButton::clicked, window,
                     [window] { takeOver(*window); });
    QObject::connect(window->command(2), &QPushButton::clicked, window,
                     [window] { window->clearBytesAndPattern(); });
    QObject::connect(window->command(6), &QPushButton::clicked, window,
                     [window] { savePattern(*window); });
    QObject::connect(window->command(7), &QPushButton::clicked, window,
                     [window] { loadPattern(*window); });
    QObject::connect(window->check121(), &QPushButton::toggled, window,
                     [window](bool on) { window->showProgramLines(on); });
    return form;
}
