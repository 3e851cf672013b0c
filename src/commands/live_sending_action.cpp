// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/live_sending_action.h"

#include "editor/live_sending.h"
#include "window/text_box_keys.h"

#include <QAction>
#include <QWidget>

QAction *addLiveSendingAction(QWidget &window, LiveSending &live)
{
    auto *action = new QAction(QStringLiteral("Live an Controller senden"), &window);
    action->setObjectName(QStringLiteral("liveSending"));
    // What the key overview says of Ctrl+L.
    action->setToolTip(QStringLiteral("Live an Controller senden: jede Änderung des LED-Felds "
                                      "geht an die geöffnete Schnittstelle (ein, aus)"));
    action->setCheckable(true);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // No text box uses Ctrl+L.
    TextBoxKeys::actWhereverTheFocusIs(*action);
    window.addAction(action);

    const auto follow = [&window, action](bool on) {
        // Checking it again to the state it has emits nothing.
        action->setChecked(on);
        window.setWindowTitle(on ? QStringLiteral("Form1 – Live") : QStringLiteral("Form1"));
    };
    QObject::connect(&live, &LiveSending::onChanged, action, follow);
    QObject::connect(action, &QAction::toggled, &live, &LiveSending::setOn);
    follow(live.isOn());
    return action;
}
