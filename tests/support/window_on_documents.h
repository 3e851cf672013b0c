// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/edit_wiring.h"
#include "editor/pattern_document.h"
#include "editor/port_choice.h"
#include "window/form1.h"

// A window of the test's own over documents it holds, without the commands
// behind its buttons: what the user does in it reaches the documents as in
// the program, wired by the program's own sendEditsToDocuments().
struct WindowOnDocuments
{
    WindowOnDocuments() { sendEditsToDocuments(form); }

    PatternDocument document;
    PortChoice portChoice;
    Form1 form{document, portChoice};
};
