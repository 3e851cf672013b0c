// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editor/pattern_document.h"
#include "editor/port_choice.h"
#include "window/form1_layout.h"

#include <QStringView>

#include <array>

// Every control of the window but the 120 LED toggles, each once: its
// documented object name, what it is for, its kind, its place, its text at
// start and its font. The window is built from this table, and the start-up
// yardsticks in bench/window/ read it too, so that no caption or rectangle
// stands twice. (The end-to-end test keeps figures of its own, written from
// the board's documents, so that a control in a wrong place still fails it.)
namespace Form1Controls {

enum class Kind { List, TextBox, LineEdit, PushButton, Toggle, Label };

struct Font
{
    double pointSize;
    bool bold;

    friend constexpr bool operator==(Font a, Font b)
    {
        return a.pointSize == b.pointSize && a.bold == b.bold;
    }
};

// The window's own font, which the LEDs, List1 and Text3 inherit.
constexpr Font WindowFont{8.25, false};
// "MS Sans Serif" 8.25 pt bold, which most controls name.
constexpr Font BoldFont{8.25, true};

struct Control
{
    const char *objectName;
    const char *role; // as Form1's accessor or command names it
    Kind kind;
    Form1Layout::Twips place;
    QStringView text; // at start; empty for none
    Font font;
    // For a button whose command changes the pattern: the name of its step
    // in the undo history ("Rückgängig: Werte übernehmen").
    QStringView stepName = u"";
};

constexpr Control List1{"List1", "byteListBox", Kind::List, Form1Layout::List1, u"", WindowFont};
constexpr Control Text3{"Text3", "programLinesBox", Kind::TextBox, Form1Layout::Text3,
                        u"",     WindowFont};
constexpr Control Text2{"Text2",       "folderBox", Kind::LineEdit, Form1Layout::Text2,
                        u"C:\\LEDs\\", BoldFont};
constexpr Control Text1{
    "Text1", "portBox", Kind::LineEdit, Form1Layout::Text1, PortChoice::StartText, Font{12, true}};
constexpr Control Command1{"Command1",
                           "takeOver",
                           Kind::PushButton,
                           Form1Layout::Command1,
                           u"Werte für Muster  in Liste  übern.",
                           BoldFont,
                           u"Werte übernehmen"};
constexpr Control Command2{"Command2",
                           "clear",
                           Kind::PushButton,
                           Form1Layout::Command2,
                           u"Bytes und Muster löschen",
                           BoldFont,
                           u"Bytes und Muster löschen"};
constexpr Control Command3{"Command3",
                           "transmit",
                           Kind::PushButton,
                           Form1Layout::Command3,
                           u"Muster an Controller übertragen",
                           BoldFont};
constexpr Control Command4{"Command4",   "openPort", Kind::PushButton, Form1Layout::Command4,
                           u"OPEN  COM", BoldFont};
constexpr Control Command5{"Command5",   "closePort", Kind::PushButton, Form1Layout::Command5,
                           u"CLOSE COM", BoldFont};
constexpr Control Command6{"Command6",          "save",  Kind::PushButton, Form1Layout::Command6,
                           u"Muster speichern", BoldFont};
constexpr Control Command7{"Command7",      "load",   Kind::PushButton, Form1Layout::Command7,
                           u"Muster laden", BoldFont, u"Muster laden"};
constexpr Control Check121{"Check121",
                           "programLinesToggle",
                           Kind::Toggle,
                           Form1Layout::Check121,
                           u"Programmzeilen für neues Muster aneigen",
                           BoldFont};
constexpr Control Label3{"Label3",
                         "titleLabel",
                         Kind::Label,
                         Form1Layout::Label3,
                         u"Mustergenerator für die Leuchtdioden der Velkor-Platine",
                         Font{9.75, true}};
constexpr Control Label2{
    "Label2", "lastFileLabel", Kind::Label, Form1Layout::Label2, PatternDocument::NoFileYet,
    BoldFont};
constexpr Control Label1{"Label1", "portStatusLabel", Kind::Label, Form1Layout::Label1,
                         u"COM",   BoldFont};

// Command1 to Command7, in the order of Form1::Command.
constexpr std::array<Control, 7> Commands{Command1, Command2, Command3, Command4,
                                          Command5, Command6, Command7};

// All of them, bottom of the stack first: the byte list lies under Text3.
constexpr std::array<Control, 15> All{List1,    Text3,    Text2,    Text1,    Command1,
                                      Command2, Command3, Command4, Command5, Command6,
                                      Command7, Check121, Label3,   Label2,   Label1};

} // namespace Form1Controls
