#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks that every include of the program's sources names its room and
never runs upward.

The floors of src/, lowest first, and their rooms: the rules and layers
without widgets (pattern/, files/, link/, icon/, sequence/, rescue/,
picture/, export/, text/), which may include one another; the documents
(editor/); the widgets (window/) and the virtual board beside them
(board/), neither of which includes the other; what acts on the window
(commands/), which leaves the virtual board to the program; the program
itself (app/). A file may include its own room and the rooms of the floors
below it, except where EXCEPT says otherwise.

Usage: check_includes.py SRC_FOLDER
Prints one line per wrong include and exits 1 when there is any.
"""
import re
import sys
from pathlib import Path

RULES = {"pattern", "files", "link", "icon", "sequence", "rescue", "picture", "export", "text"}
FLOORS = [RULES, {"editor"}, {"window", "board"}, {"commands"}, {"app"}]
# Rooms of one floor that may include one another.
OPEN_FLOORS = [RULES]
# Rooms below that a room still may not include.
EXCEPT = {"commands": {"board"}}

FLOOR_OF = {room: number for number, floor in enumerate(FLOORS) for room in floor}


def may_include(room, target):
    if target == room:
        return True
    if FLOOR_OF[target] == FLOOR_OF[room]:
        return any(room in floor for floor in OPEN_FLOORS)
    return FLOOR_OF[target] < FLOOR_OF[room] and target not in EXCEPT.get(room, set())


def fault(room, target):
    if FLOOR_OF[target] > FLOOR_OF[room]:
        return f"runs upward from {room}/ to {target}/"
    if FLOOR_OF[target] == FLOOR_OF[room]:
        return f"runs sideways from {room}/ to {target}/, a room of the same floor"
    return f"reaches from {room}/ into {target}/, which {room}/ does not use"


QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def problems(src):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        where = path.relative_to(src)
        if len(where.parts) < 2:
            yield f"{where}: stands in no room"
            continue
        room = where.parts[0]
        if room not in FLOOR_OF:
            yield f"{where}: room {room}/ is not in the layering; add it to {Path(__file__).name}"
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            match = QUOTED_INCLUDE.match(line)
            if not match or match.group(1).endswith(".moc"):
                continue
            included = match.group(1)
            if "/" not in included:
                yield f"{where}:{number}: \"{included}\" names no room"
                continue
            target = included.split("/", 1)[0]
            if target not in FLOOR_OF:
                yield f"{where}:{number}: \"{included}\" is in no room of the layering"
            elif not may_include(room, target):
                yield f"{where}:{number}: \"{included}\" {fault(room, target)}"


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    found = list(problems(Path(sys.argv[1])))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
