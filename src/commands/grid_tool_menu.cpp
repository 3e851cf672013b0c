// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/grid_tool_menu.h"

#include "editor/pattern_document.h"
#include "editor/pattern_history.h"
#include "export/source_code.h"
#include "export/source_name.h"
#include "pattern/grid_tools.h"
#include "window/form1.h"
#include "window/led_toggle.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

using Tool = Pattern (*)(const Pattern &);

// The rectangle runs from the first LED to the last, so the gaps between LEDs count as grid too.
// This needs those two LEDs in opposite corners and their geometry in the window's own
// coordinates, as the point of a right-click is.
bool overTheGrid(const Form1 &form, const QPoint &point)
{
    const QRect grid = form.led(1)->geometry().united(form.led(Leds::Count)->geometry());
    return grid.contains(point);
}

} // namespace

// Reads the LED grid itself and not the byte list, so a pattern drawn but not yet taken over is
// copied as it is seen.
QByteArray gridSourceCode(const Form1 &form)
{
    Sequence sequence;
    const PatternDocument &document = form.document();
    sequence.frames << frameOf(document.grid());
    const QString name = document.lastFile() == PatternDocument::NoFileYet
                             ? QStringLiteral("muster")
                             : sourceIdentifier(document.lastFile());
    return sourceCode(sequence, name, SourceForm::CHeader);
}

// Meant to run once per window: a second call would add the same shortcuts again, and Qt triggers
// neither of two actions that share a key. The actions keep a reference to `history`, so it must
// live as long as they can be triggered.
void addGridTools(Form1 &form, PatternHistory &history, const QList<QAction *> &moreEntries)
{
    // The order here is the order in the menu. The text names both the entry and its undo step,
    // and an empty key sequence leaves the tool to the menu alone.
    const struct
    {
        const char *name;
        QString text;
        QKeySequence shortcut;
        Tool tool;
    } tools[] = {
        {"invertPattern", QStringLiteral("Muster invertieren"), QKeySequence(Qt::CTRL | Qt::Key_I),
         GridTools::inverted},
        {"shiftLeft", QStringLiteral("Eine Spalte nach links"),
         QKeySequence(Qt::CTRL | Qt::Key_Left), GridTools::shiftedLeft},
        {"shiftRight", QStringLiteral("Eine Spalte nach rechts"),
         QKeySequence(Qt::CTRL | Qt::Key_Right), GridTools::shiftedRight},
        {"shiftUp", QStringLiteral("Eine Reihe nach oben"), QKeySequence(Qt::CTRL | Qt::Key_Up),
         GridTools::shiftedUp},
        {"shiftDown", QStringLiteral("Eine Reihe nach unten"),
         QKeySequence(Qt::CTRL | Qt::Key_Down), GridTools::shiftedDown},
        {"mirrorLeftRight", QStringLiteral("Links und rechts spiegeln"), QKeySequence(),
         GridTools::mirroredLeftRight},
        {"mirrorTopBottom", QStringLiteral("Oben und unten spiegeln"), QKeySequence(),
         GridTools::mirroredTopBottom},
        {"allOn", QStringLiteral("Alle LEDs ein"), QKeySequence(), GridTools::allOn},
        {"allOff", QStringLiteral("Alle LEDs aus"), QKeySequence(), GridTools::allOff},
    };

    // The actions are the window's from the start, for their shortcuts;
    // the menu is made on the first right-click over the grid.
    QList<QAction *> entries;
    Form1 *window = &form;
    for (const auto &entry : tools) {
        auto *action = new QAction(entry.text, &form);
        action->setObjectName(QLatin1String(entry.name));
        action->setShortcut(entry.shortcut);
        // Copied out of the entry because the table is gone when this function returns, while the
        // lambda runs at each later trigger.
        const Tool tool = entry.tool;
        const QString text = entry.text;
        QObject::connect(action, &QAction::triggered, &form, [window, &history, tool, text] {
            history.record(text, [window, tool] { window->document().applyGridTool(tool); });
        });
        // Without this the shortcut would not work before the first right-click, as no widget
        // would hold the action until then.
        form.addAction(action);
        entries << action;
        // Compares the function and not the position, giving groups of five (invert and the
        // shifts), two (the mirrors) and two (all on, all off).
        if (entry.tool == GridTools::shiftedDown || entry.tool == GridTools::mirroredTopBottom)
            entries << nullptr; // a separator
    }
    auto *copySource = new QAction(QStringLiteral("Als Quelltext kopieren"), &form);
    copySource->setObjectName(QStringLiteral("copySource"));
    // Goes past the history, since copying only reads the grid and leaves nothing to undo.
    QObject::connect(copySource, &QAction::triggered, &form, [window] {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(gridSourceCode(*window)));
    });
    form.addAction(copySource);
    // The list must be complete before the connection below, which takes its own copy of it. The
    // added actions have to stay alive until the first right-click puts them into the menu.
    entries << nullptr << copySource << nullptr << moreEntries;

    // The LEDs leave their context menu to the window, which offers the
    // tools over the grid only.
    form.setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu, once made; the window owns it.
    auto made = std::make_shared<QPointer<QMenu>>();
    QObject::connect(&form, &QWidget::customContextMenuRequested, &form,
                     [window, entries, made](const QPoint &point) {
                         if (!overTheGrid(*window, point))
                             return;
                         // The lambda's captures are const, so the menu is remembered through the
                         // shared pointer. The QPointer turns null if the menu is deleted, and the
                         // next right-click then builds a new one.
                         QMenu *menu = *made;
                         if (!menu) {
                             menu = new QMenu(window);
                             *made = menu;
                             menu->setObjectName(QStringLiteral("GridMenu"));
                             // The menu takes the mouse: a stroke still under
                             // way ends here, never to see its release.
                             QObject::connect(menu, &QMenu::aboutToShow, window,
                                              [window] { LedToggle::endStrokesIn(*window); });
                             for (QAction *action : entries) {
                                 if (action)
                                     menu->addAction(action);
                                 else
                                     menu->addSeparator();
                             }
                         }
                         // The point is relative to the window, but popup() wants screen
                         // coordinates. It returns at once, and the chosen action triggers later
                         // from the event loop.
                         menu->popup(window->mapToGlobal(point));
                     });
}
