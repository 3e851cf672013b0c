// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/start_port.h"

#include "app/command_line.h"
#include "editor/port_choice.h"
#include "window/form1.h"

// Sets the form's port choice from the command line, and leaves it untouched when no port was
// named.
void showStartPort(Form1 &form, const CommandLine &commandLine)
{
    if (commandLine.portName)
        form.portChoice().setText(*commandLine.portName);
}
