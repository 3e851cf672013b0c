// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/window_keys.h"

#include "commands/key_overview.h"
#include "window/form1.h"
#include "window/text_box_keys.h"

#include <QAction>
#include <QPushButton>

#include <functional>

namespace {

// `text` is what the key overview says of the key.
void addKey(Form1 &form, const char *name, const QString &text, const QKeySequence &key,
            std::function<void()> act)
{
    auto *action = new QAction(text, &form);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    TextBoxKeys::actWhereverTheFocusIs(*action);
    QObject::connect(action, &QAction::triggered, &form, std::move(act));
    form.addAction(action);
}

} // namespace

void addWindowKeys(Form1 &form)
{
    Form1 *window = &form;
    // Through the buttons, so that a key does exactly what the click does
    // (the load, for one, is a step of the undo history).
    addKey(form, "saveKey", QStringLiteral("Muster speichern"), QKeySequence(Qt::CTRL | Qt::Key_S),
           [window] { window->command(Form1::Command::Save)->click(); });
    addKey(form, "loadKey", QStringLiteral("Muster laden"), QKeySequence(Qt::CTRL | Qt::Key_O),
           [window] { window->command(Form1::Command::Load)->click(); });
    addKey(form, "closeKey",
           QStringLiteral("Fenster schließen (fragt, wenn das Muster nicht gespeichert ist)"),
           QKeySequence(Qt::CTRL | Qt::Key_Q), [window] { window->close(); });
    addKey(form, "keyOverviewKey", QStringLiteral("Diese Übersicht"), QKeySequence(Qt::Key_F1),
           [window] { showKeyOverview(*window); });
}
