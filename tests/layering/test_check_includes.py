#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The include check against small source trees written by the test."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).with_name("check_includes.py")

# name, {file: text}, expected lines (empty: the tree passes)
CASES = [
    ("each room downward", {
        "pattern/a.h": '#include "pattern/b.h"\n#include <array>\n',
        "files/f.cpp": '#include "files/f.h"\n#include "pattern/a.h"\n',
        "link/l.cpp": '#include "files/f.h"\n#include "icon/i.h"\n',
        "window/w.cpp": '#include "link/l.h"\n#include "window/w.h"\n#include "w.moc"\n',
        "commands/c.cpp": '#include "window/w.h"\n#include "pattern/a.h"\n',
        "app/main.cpp": '#include "commands/c.h"\n#include "app/x.h"\n',
    }, []),
    ("a rule reaching the window or a command", {
        "pattern/take.cpp": '#include "pattern/a.h"\n#include "window/form1.h"\n',
        "link/send.cpp": '#include "commands/port_commands.h"\n',
    }, ['link/send.cpp:1: "commands/port_commands.h" runs upward from link/ to commands/',
        'pattern/take.cpp:2: "window/form1.h" runs upward from pattern/ to window/']),
    ("the window reaching a command or the program", {
        "window/form1.cpp": '#include "commands/pattern_history.h"\n#include "app/command_line.h"\n',
        "commands/c.cpp": '#include "app/program_start.h"\n',
    }, ['commands/c.cpp:1: "app/program_start.h" runs upward from commands/ to app/',
        'window/form1.cpp:1: "commands/pattern_history.h" runs upward from window/ to commands/',
        'window/form1.cpp:2: "app/command_line.h" runs upward from window/ to app/']),
    ("the virtual board beside the window, below the program", {
        "board/b.cpp": '#include "board/b.h"\n#include "link/l.h"\n#include "window/form1.h"\n',
        "window/w.cpp": '#include "board/b.h"\n',
        "commands/c.cpp": '#include "board/b.h"\n',
        "app/mode.cpp": '#include "board/b.h"\n',
    }, ['board/b.cpp:3: "window/form1.h" runs sideways from board/ to window/, a room of the same floor',
        'commands/c.cpp:1: "board/b.h" reaches from commands/ into board/, which commands/ does not use',
        'window/w.cpp:1: "board/b.h" runs sideways from window/ to board/, a room of the same floor']),
    ("the documents above the rules, below the window", {
        "editor/document.cpp": '#include "editor/document.h"\n#include "pattern/a.h"\n'
                               '#include "files/f.h"\n#include "link/l.h"\n#include "sequence/s.h"\n',
        "window/form1.cpp": '#include "editor/document.h"\n',
        "board/b.cpp": '#include "editor/document.h"\n',
        "commands/c.cpp": '#include "editor/document.h"\n',
        "app/main.cpp": '#include "editor/document.h"\n',
    }, []),
    ("the documents reaching the window, a rule reaching the documents", {
        "editor/document.cpp": '#include "window/form1.h"\n#include "commands/c.h"\n',
        "sequence/s.cpp": '#include "editor/document.h"\n',
    }, ['editor/document.cpp:1: "window/form1.h" runs upward from editor/ to window/',
        'editor/document.cpp:2: "commands/c.h" runs upward from editor/ to commands/',
        'sequence/s.cpp:1: "editor/document.h" runs upward from sequence/ to editor/']),
    ("includes that name no room, files outside the rooms", {
        "window/form1.cpp": '#include "form1.h"\n#include "encoding/byte_list.h"\n',
        "main.cpp": '#include "app/x.h"\n',
        "garden/bed.cpp": '#include "pattern/a.h"\n',
    }, ['garden/bed.cpp: room garden/ is not in the layering; add it to check_includes.py',
        'main.cpp: stands in no room',
        'window/form1.cpp:1: "form1.h" names no room',
        'window/form1.cpp:2: "encoding/byte_list.h" is in no room of the layering']),
]


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                for path, text in files.items():
                    (Path(folder) / path).parent.mkdir(parents=True, exist_ok=True)
                    (Path(folder) / path).write_text(text, encoding="utf-8")
                run = subprocess.run([sys.executable, str(CHECK), folder],
                                     capture_output=True, text=True, timeout=60)
                self.assertEqual(run.stdout.splitlines(), expected)
                self.assertEqual(run.returncode, 1 if expected else 0)


if __name__ == "__main__":
    unittest.main()
