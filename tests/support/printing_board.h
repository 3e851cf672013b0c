// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "child_program.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The built program as a virtual board that prints each frame it shows on
// stdout, in a runtime folder of the test's own and with no display.
struct PrintingBoard
{
    // `program`: the built program; `runtimeFolder`: its XDG_RUNTIME_DIR,
    // where a null string leaves the variable unset.
    PrintingBoard(const QString &program, const QString &runtimeFolder);

    // What the board printed for what `send` sent the last time, and what
    // else it said on stderr meanwhile (a cut frame's notes left out).
    struct Printed
    {
        QByteArray output;
        QByteArray errors;
        int resent = 0;
    };

    // Calls `send`, then reads what the board prints until `complete` says
    // it is all or `limitMs` has passed. `withEvents` runs the test's event
    // loop meanwhile, for senders that send from it (live sending).
    //
    // Under load a sender's thread can stop for 20 ms inside a frame; the
    // board then drops that frame, as a real board does, and notes the cut
    // on stderr. Only after such a note, once the line has been quiet for
    // 200 ms, is what was printed and said forgotten and `send` called
    // again, up to five times. (The rest of a cut frame, when it comes after the pause,
    // is noted again as the next frame begins, and so is sent once more.)
    // A frame that is wrong without a cut is never hidden.
    using Complete = std::function<bool(const QByteArray &)>;
    Printed printedFor(const std::function<void()> &send, const Complete &complete, int limitMs,
                       bool withEvents = false);
    // Complete once `size` bytes at least are printed.
    static Complete atLeast(qsizetype size);

    ChildProgram program;
    QString link;
};
