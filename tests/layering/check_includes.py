#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks that every include of the program's sources names its room and
never runs upward.

The rooms of src/, lowest first: the rules and layers without widgets
(pattern/, files/, link/, icon/, sequence/), which may include one another;
the widgets (window/) and the virtual board beside them (board/), neither
of which includes the other; what acts on the window (commands/); the
program itself (app/). A file may include its own room and the rooms below it.

Usage: check_includes.py SRC_FOLDER
Prints one line per wrong include and exits 1 when there is any.
"""
import re
import sys
from pathlib import Path

RULES = {"pattern", "files", "link", "icon", "sequence"}
MAY_INCLUDE = {room: RULES for room in RULES}
MAY_INCLUDE["window"] = RULES | {"window"}
MAY_INCLUDE["board"] = RULES | {"board"}
MAY_INCLUDE["commands"] = RULES | {"window", "commands"}
MAY_INCLUDE["app"] = RULES | {"window", "board", "commands", "app"}
MAY_INCLUDE.update({"editor": RULES | {"editor"}, **{room: MAY_INCLUDE[room] | {"editor"} for room in ("window", "commands", "app")}})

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
        if room not in MAY_INCLUDE:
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
            if target not in MAY_INCLUDE:
                yield f"{where}:{number}: \"{included}\" is in no room of the layering"
            elif target not in MAY_INCLUDE[room]:
                yield f"{where}:{number}: \"{included}\" runs upward from {room}/ to {target}/"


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
