// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The arguments the QApplication is given: the program's name alone. The
// program's own arguments are read by parseCommandLine(); Qt would still
// act on options of its own among them (a file named "-reverse" after
// "--" would lay the window out right to left). QApplication keeps
// referring to argc and argv while it lives, so an object of this class
// must outlive it.
class QtArguments
{
public:
    // main()'s argc and argv; only argv[0] is handed on.
    QtArguments(int argc, char *argv[])
        : m_argv{argc > 0 ? argv[0] : m_fallbackName, nullptr}
    {}
    QtArguments(const QtArguments &) = delete;
    QtArguments &operator=(const QtArguments &) = delete;

    int &argc() { return m_argc; }
    char **argv() { return m_argv; }

private:
    char m_fallbackName[16] = "mustergenerator";
    int m_argc = 1;
    char *m_argv[2];
};
