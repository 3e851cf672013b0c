// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Setting the grid of the real window from arbitrary entries of the byte
// list, as the load command does after filling the list.
//
// The input is a pattern file's bytes, one entry per line. One window serves every
// input: before each, its grid is set to the opposite of the expected
// pattern and its program lines to a stale text, so that a toggle or a line
// left unset shows.

#include "app/create_form1.h"
#include "pattern/byte_list.h"
#include "pattern/program_lines.h"
#include "window/form1.h"

#include "fuzz_check.h"

#include <QApplication>
#include <QPushButton>

#include <cstdint>

namespace {

Form1 *form = nullptr;

Pattern inverted(Pattern pattern)
{
    for (bool &on : pattern)
        on = !on;
    return pattern;
}

} // namespace

// The system's font library, asked by Qt for the window's fonts, keeps a
// few blocks of its own without a pointer to them; they are not ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // No display: the window lives on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");

    // Qt keeps argc by reference for as long as the application lives. The
    // application and the window live until the process ends.
    static int argc = 1;
    static char name[] = "fuzz_set_grid_from_entries";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    form = createForm1().release();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The entries as the program holds them: the input as a file's bytes.
    const EntryList entries = EntryList::fromFileBytes(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const Pattern expected = patternFromEntries(entries.leading(ByteListLength));

    PatternDocument &document = form->document();
    document.setGrid(inverted(expected));
    document.setProgramLines(QStringLiteral("stale"));
    document.setEntries(entries);

    document.setGridFromEntries();

    for (int led = 1; led <= Leds::Count; ++led)
        FUZZ_CHECK(form->led(led)->isChecked() == expected[static_cast<std::size_t>(led - 1)]);
    FUZZ_CHECK(form->ledStates() == expected);
    FUZZ_CHECK(form->programLines() == programLines(expected));
    // The byte list keeps the entries, and List1 shows a row for each.
    FUZZ_CHECK(document.entries() == entries);
    FUZZ_CHECK(form->byteList()->rowCount() == entries.size());

    // Between two clicks the program's event loop delivers what the
    // widgets have posted (layouts, repaints); without it they would pile up.
    QCoreApplication::processEvents();
    return 0;
}
