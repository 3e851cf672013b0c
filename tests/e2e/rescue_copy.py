#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""The emergency copy with the real program, real signals and a real folder.

On a private X display the program is started with a folder of copies of
its own; the test changes the pattern with a key (Ctrl+I inverts the grid),
waits for the copy to appear (inotify on the folder, no fixed sleep), ends
the program in one of the ways work gets lost (SIGKILL, SIGTERM right after
the change, SIGSEGV with no core), starts it again, answers the question
with Return (its default, "Wiederherstellen") and compares the copy the new
run keeps of the restored state with the one the old run left. A sequence
recorded in "Ablauf" comes back in that window, read from the copy by the
format's own rules; "Verwerfen" (Tab to it, Space) removes the copy and
leaves the window as every start shows it. Further: an LED clicked every
second (the copy is written while the clicks go on), a signal while the
offer waits (the copy stays), a kill right after "Wiederherstellen" (the
copy is the new run's at once), a copy removed under its running program
(written again), a sequence file named on the command line over a restored
unsaved sequence (asked first), two programs at once, a bad copy moved
aside, a normal end leaving no copy, and --send, --help and the virtual
board not even looking into the folder.

Usage: rescue_copy.py PATH-TO-MUSTERGENERATOR [CASE ...]
(the cases named, as test_NAME or NAME; all of them without any)

Exit codes: 0 passed, 1 failed, 77 skipped (no X server or no xdotool).
"""

import ctypes
import os
import resource
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import form1_layout as layout  # noqa: E402
from child_processes import read_log, stop_process  # noqa: E402
from virtual_display import DisplayUnavailable, VirtualDisplay, Xdotool  # noqa: E402

SKIPPED = 77
WINDOW_LIMIT = 60.0
COPY_LIMIT = 30.0
END_LIMIT = 20.0
# Steady editing: an LED clicked every second, well inside the copy's 2 s.
CLICK_INTERVAL = 1.0
# Where Form1 is moved to before its LEDs are clicked.
WINDOW_PLACE = (100, 80)
SUFFIX = ".notkopie"
# The sequence window's title: " *" while its sequence is not saved.
SEQUENCE_WINDOW = r"Ablauf( \*)?"
UNSAVED_SEQUENCE_WINDOW = r"Ablauf \*"
# Frames as "Aufnehmen" puts them in at the first time of 500 ms: the grid
# dark, all lit, and all lit shifted up one row (row 10, bit 1 of each high
# byte, dark).
DARK_FRAME = "500: " + " ".join(["0"] * 24)
LIT_FRAME = "500: " + " ".join(["255", "3"] * 12)
SHIFTED_FRAME = "500: " + " ".join(["255", "1"] * 12)

QT_VARIABLES_DROPPED = (
    "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_STYLE_OVERRIDE",
    "DBUS_SESSION_BUS_ADDRESS",
)


class TestFailure(AssertionError):
    pass


# --- inotify, through the C library ---------------------------------------

IN_CLOSE_WRITE = 0x08
IN_MOVED_TO = 0x80
IN_CREATE = 0x100
IN_DELETE = 0x200
IN_MOVED_FROM = 0x40
IN_ACCESS = 0x01
IN_OPEN = 0x20
IN_CLOSE_NOWRITE = 0x10
IN_MODIFY = 0x02
IN_ATTRIB = 0x04
CHANGES = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM
# Every look too: listing the folder opens and reads it, reading a copy opens it.
LOOKS = CHANGES | IN_ACCESS | IN_OPEN | IN_CLOSE_NOWRITE | IN_MODIFY | IN_ATTRIB
_EVENT = struct.Struct("iIII")
_libc = ctypes.CDLL(None, use_errno=True)


class FolderWatch:
    """The names that appear in, or go from, one folder (inotify)."""

    def __init__(self, folder, mask=CHANGES):
        self.fd = _libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        if _libc.inotify_add_watch(self.fd, os.fsencode(folder), mask) < 0:
            raise OSError(ctypes.get_errno(), f"inotify_add_watch {folder}")

    def wait(self, limit):
        """Waits until something happens in the folder or `limit` passes."""
        readable, _, _ = select.select([self.fd], [], [], max(0.0, limit))
        if readable:
            try:
                while os.read(self.fd, 4096):
                    pass
            except BlockingIOError:
                pass

    def events(self):
        """What happened since the watch began or was last read: (mask, name) each."""
        found = []
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return found
            position = 0
            while position + _EVENT.size <= len(data):
                _, mask, _, length = _EVENT.unpack_from(data, position)
                position += _EVENT.size
                name = data[position:position + length].rstrip(b"\0").decode(errors="replace")
                position += length
                found.append((hex(mask), name))

    def close(self):
        os.close(self.fd)


def wait_until(watch, condition, limit, what, program=None):
    deadline = time.monotonic() + limit
    while True:
        result = condition()
        if result:
            return result
        left = deadline - time.monotonic()
        if left <= 0:
            raise TestFailure(f"{what} did not happen within {limit:.0f} s")
        if program is not None and program.poll() is not None:
            # One more look: the program may have written as it ended.
            result = condition()
            if result:
                return result
            raise TestFailure(f"the program ended ({program.returncode}) before {what}")
        watch.wait(min(left, 0.5))


# --- the copy's file -------------------------------------------------------

def copy_body(path):
    """The copy's lines without the time it was written: what it keeps."""
    with open(path, "rb") as copy:
        data = copy.read()
    if not data.startswith(b"Mustergenerator-Notkopie 1\r\n"):
        raise TestFailure(f"{path} does not start as a copy: {data[:60]!r}")
    if not data.endswith(b"Ende\r\n"):
        raise TestFailure(f"{path} is cut short")
    lines = data.split(b"\r\n")
    return b"\r\n".join(line for line in lines if not line.startswith(b"Stand: "))


def copy_fields(path):
    """The copy read by its format's rules: the header's lines and the
    blocks (the sequence's saved state is a plain line), by name, as text."""
    with open(path, "rb") as copy:
        data = copy.read()
    position = 0

    def next_line():
        nonlocal position
        end = data.find(b"\r\n", position)
        if end < 0:
            raise TestFailure(f"{path} is cut short")
        line = data[position:end]
        position = end + 2
        return line.decode()

    if next_line() != "Mustergenerator-Notkopie 1":
        raise TestFailure(f"{path} does not start as a copy")
    header = {}
    for name in ("Stand", "Raster", "Gespeichert", "Einträge", "Ablauf"):
        key, _, value = next_line().partition(": ")
        if key != name:
            raise TestFailure(f"{path}: \"{name}\" expected, \"{key}\" found")
        header[name] = value
    fields = {"Kopf": header}
    while True:
        line = next_line()
        if line == "Ende":
            break
        key, _, value = line.partition(": ")
        if key == "Ablaufstand":
            fields[key] = value
            continue
        if not value.isdigit():
            raise TestFailure(f"{path}: \"{line}\" is neither a block nor a line of the copy")
        count = int(value)
        fields[key] = data[position:position + count].decode()
        position += count
        if data[position:position + 2] != b"\r\n":
            raise TestFailure(f"{path}: the block \"{key}\" does not end with its line")
        position += 2
    if position != len(data):
        raise TestFailure(f"{path}: bytes after \"Ende\"")
    return fields


def sequence_of(fields):
    """The copy's sequence as its file spells it: (mode line, frame lines),
    or None when the copy holds none."""
    if fields["Kopf"]["Ablauf"] == "nein":
        return None
    lines = fields["Ablauf"].split("\r\n")
    if lines[0] != "Mustergenerator-Ablauf 1" or lines[-1] != "":
        raise TestFailure(f"the copy's sequence is no sequence file: {lines!r}")
    return lines[1], lines[2:-1]


def grid_of(path):
    with open(path, "rb") as copy:
        for line in copy.read().split(b"\r\n"):
            if line.startswith(b"Raster: "):
                return line[len(b"Raster: "):].decode()
    raise TestFailure(f"{path} has no grid")


def copies_in(folder):
    try:
        return sorted(name for name in os.listdir(folder) if name.endswith(SUFFIX))
    except FileNotFoundError:
        return []


def own_copy(folder, pid):
    for name in copies_in(folder):
        if f"_{pid}_" in name:
            return os.path.join(folder, name)
    return None


# --- one run of the program ------------------------------------------------

class Program:
    def __init__(self, suite, *arguments, log_name="program.log"):
        self.suite = suite
        self.log = os.path.join(suite.folder, log_name)
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(
                [suite.program, *arguments], env=suite.environment, cwd=suite.home,
                stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True,
                preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0)))
        self.pid = self.process.pid

    def windows(self):
        return self.suite.ui.run("search", "--all", "--onlyvisible", "--pid", str(self.pid),
                                 check=False).split()

    def named_window(self, name):
        return self.suite.ui.run("search", "--all", "--onlyvisible", "--pid", str(self.pid),
                                 "--name", f"^{name}$", check=False).split()

    def wait_for_window(self, name, alone=False):
        deadline = time.monotonic() + WINDOW_LIMIT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise TestFailure(f"the program ended ({self.process.returncode}) before "
                                  f"its window \"{name}\" came: {read_log(self.log)}")
            found = self.named_window(name)
            if found:
                return found[0]
            time.sleep(0.1)
        raise TestFailure(f"no window \"{name}\" within {WINDOW_LIMIT:.0f} s")

    def question(self, after=None):
        """The window the offer's question is in: a second one over Form1;
        with `after`, the next question once that one has gone."""
        form = self.wait_for_window("Form1")
        deadline = time.monotonic() + WINDOW_LIMIT
        while time.monotonic() < deadline:
            others = [w for w in self.windows() if w != form
                      and self.suite.ui.window_name(w) == "Mustergenerator"]
            if others and after not in others:
                return others[0]
            time.sleep(0.1)
        raise TestFailure("no question \"Mustergenerator\" came")

    def press(self, window, *keys):
        self.suite.ui.focus(window)
        self.suite.ui.key(*keys)

    def place(self, form):
        """Moves Form1 to a known place: the top left corner of its client area."""
        ui = self.suite.ui
        ui.run("windowmove", "--sync", form, *map(str, WINDOW_PLACE))
        x, y, width, height = ui.geometry(form)
        if (width, height) != (layout.CLIENT_WIDTH, layout.CLIENT_HEIGHT):
            raise TestFailure(f"the window's client area is {width} x {height} px")
        return x, y

    def click_led(self, origin, led):
        x, y = layout.centre(layout.led_toggle(led))
        self.suite.ui.click(origin[0] + x, origin[1] + y)

    def end(self, signal_number):
        os.kill(self.pid, signal_number)
        try:
            self.process.wait(timeout=END_LIMIT)
        except subprocess.TimeoutExpired:
            raise TestFailure(f"the program did not end on signal {signal_number}") from None

    def stop(self):
        stop_process(self.process)


class Suite:
    def __init__(self, program):
        self.program = program
        self.folder = tempfile.mkdtemp(prefix="mustergenerator-rescue-")
        self.home = os.path.join(self.folder, "home")
        os.mkdir(self.home, 0o700)
        self.state = os.path.join(self.home, ".local", "state")
        self.copies = os.path.join(self.state, "mustergenerator")
        os.makedirs(self.copies, 0o700)
        self.display = VirtualDisplay(os.path.join(self.folder, "xvfb.log"), no_reset=True)
        self.ui = None
        self.running = []
        self.watch = FolderWatch(self.copies)

    def start_display(self):
        self.display.start()
        self.ui = Xdotool(self.display.name)
        self.environment = {key: value for key, value in os.environ.items()
                            if key not in QT_VARIABLES_DROPPED}
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        self.environment.update(
            DISPLAY=self.display.name, HOME=self.home, XDG_RUNTIME_DIR=runtime,
            XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
            XDG_STATE_HOME=self.state, LC_ALL="C.UTF-8")
        # A sanitized build's own SIGSEGV handler would turn the crash into
        # an abort: the signal is left to the kernel.
        asan = self.environment.get("ASAN_OPTIONS")
        self.environment["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "handle_segv=0"

    def start(self, *arguments, **options):
        program = Program(self, *arguments, **options)
        self.running.append(program)
        return program

    def empty_folder(self):
        for name in os.listdir(self.copies):
            os.unlink(os.path.join(self.copies, name))

    def wait_for_copy(self, program, what="the copy appeared", changed_from=None):
        def ready():
            path = own_copy(self.copies, program.pid)
            if path is None:
                return None
            try:
                body = copy_body(path)
            except (TestFailure, FileNotFoundError):
                return None
            return path if body != changed_from else None
        return wait_until(self.watch, ready, COPY_LIMIT, what, program.process)

    def wait_for_copy_where(self, program, condition, what):
        """Waits for the program's copy to satisfy `condition` (its fields):
        its path. A copy of another state on the way is waited past."""
        seen = []

        def ready():
            path = own_copy(self.copies, program.pid)
            if path is None:
                return None
            try:
                fields = copy_fields(path)
            except (TestFailure, FileNotFoundError):
                return None
            seen[:] = [fields]
            return path if condition(fields) else None
        try:
            return wait_until(self.watch, ready, COPY_LIMIT, what, program.process)
        except TestFailure as failure:
            raise TestFailure(f"{failure}; last copy seen: {seen}") from None

    def wait_for_frames(self, program, frames, what):
        return self.wait_for_copy_where(
            program, lambda fields: (sequence_of(fields) or (None, None))[1] == frames, what)

    def changed_copy(self):
        """A run that inverted the grid and has its copy: (program, copy's body)."""
        program = self.start()
        form = program.wait_for_window("Form1")
        program.press(form, "ctrl+i")
        path = self.wait_for_copy(program)
        return program, form, copy_body(path)

    def restored_in_new_run(self, old_body):
        """Starts again, restores, and checks what the new run keeps."""
        program = self.start(log_name="second.log")
        question = program.question()
        program.press(question, "Return")
        path = self.wait_for_copy(program, "the restored state's copy appeared")
        if copy_body(path) != old_body:
            raise TestFailure("the restored state is not the one the copy held:\n"
                              f"{old_body!r}\n{copy_body(path)!r}")
        # The old copy was removed once the offer was answered.
        if copies_in(self.copies) != [os.path.basename(path)]:
            raise TestFailure(f"copies left: {copies_in(self.copies)}")
        return program, path

    # --- the cases --------------------------------------------------------

    def test_killed_then_restored(self):
        program, form, body = self.changed_copy()
        if grid_of(own_copy(self.copies, program.pid)) != "1" * 120:
            raise TestFailure("the copy does not hold the inverted grid")
        program.end(signal.SIGKILL)
        second, path = self.restored_in_new_run(body)
        # The restore is one step: undone, the grid is as the first run
        # began, in a file against the copy's baseline (no entries), so the
        # copy goes.
        form = second.wait_for_window("Form1")
        second.press(form, "ctrl+z")
        wait_until(self.watch, lambda: not os.path.exists(path), COPY_LIMIT,
                   "the copy went after the restore was undone", second.process)
        second.end(signal.SIGKILL)
        self.empty_folder()

    def test_steady_editing_is_written(self):
        # A different LED every second, never 2 s without a change: the
        # copy comes while the clicks go on, and is written again while they
        # keep coming, so that a kill loses at most the last 2 s.
        program = self.start()
        form = program.wait_for_window("Form1")
        origin = program.place(form)
        program.suite.ui.focus(form)
        clicked = 0
        seen = []

        def click_until(condition, what):
            nonlocal clicked
            while clicked < 40:
                clicked += 1
                program.click_led(origin, clicked)
                deadline = time.monotonic() + CLICK_INTERVAL
                while time.monotonic() < deadline:
                    if condition():
                        return
                    self.watch.wait(deadline - time.monotonic())
                if program.process.poll() is not None:
                    raise TestFailure(f"the program ended ({program.process.returncode})")
            raise TestFailure(f"{what} while an LED was clicked every "
                              f"{CLICK_INTERVAL:.0f} s ({clicked} clicks)")

        def copy_with_more_lit():
            path = own_copy(self.copies, program.pid)
            try:
                lit = grid_of(path).count("1") if path else 0
            except (TestFailure, FileNotFoundError):
                return False
            if lit and (not seen or lit > seen[-1]):
                seen.append(lit)
                return True
            return False

        click_until(copy_with_more_lit, "no copy was written")
        click_until(copy_with_more_lit, "the copy was not written again")
        program.end(signal.SIGKILL)
        body = copy_body(own_copy(self.copies, program.pid))
        self.restored_in_new_run(body)[0].end(signal.SIGKILL)
        self.empty_folder()

    def test_terminated_right_after_a_change(self):
        program = self.start()
        form = program.wait_for_window("Form1")
        program.press(form, "ctrl+i")
        program.press(form, "ctrl+Up")
        # No wait for the timer: the signal writes the copy at once.
        program.end(signal.SIGTERM)
        path = own_copy(self.copies, program.pid)
        if path is None:
            raise TestFailure(f"SIGTERM left no copy: {read_log(program.log)}")
        # Inverted, then shifted up: the bottom row of the 12 columns is
        # off, so the last change (no 2 s after it) is in the copy.
        if grid_of(path).count("0") != 12:
            raise TestFailure(f"the copy holds {grid_of(path)}")
        self.restored_in_new_run(copy_body(path))[0].end(signal.SIGKILL)
        self.empty_folder()

    def test_ended_while_the_offer_shows(self):
        # Logout, a closed terminal, Ctrl+C while the offer waits for its
        # answer: the program ends, the copy stays as it was, and the next
        # start offers it again.
        program, _, body = self.changed_copy()
        program.end(signal.SIGKILL)
        old = own_copy(self.copies, program.pid)
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            unanswered = self.start(log_name="unanswered.log")
            unanswered.question()
            unanswered.end(number)
            if unanswered.process.returncode != -number:
                raise TestFailure(f"signal {number} ended it with {unanswered.process.returncode}")
            if copies_in(self.copies) != [os.path.basename(old)] or copy_body(old) != body:
                raise TestFailure(f"signal {number} during the offer left {copies_in(self.copies)}")
        self.restored_in_new_run(body)[0].end(signal.SIGKILL)
        self.empty_folder()

    def test_killed_right_after_restoring(self):
        # Killed as soon as the old copy is gone, long before the keeper's
        # 2 s: the restored work is on disk all the same, under the new
        # run's name, and the next start offers it.
        program, _, body = self.changed_copy()
        program.end(signal.SIGKILL)
        old = own_copy(self.copies, program.pid)
        second = self.start(log_name="second.log")
        second.press(second.question(), "Return")
        wait_until(self.watch, lambda: not os.path.exists(old), COPY_LIMIT,
                   "the old copy went", second.process)
        second.end(signal.SIGKILL)
        path = own_copy(self.copies, second.pid)
        if copies_in(self.copies) != [os.path.basename(path or "")] or copy_body(path) != body:
            raise TestFailure(f"after the kill the folder holds {copies_in(self.copies)}")
        self.restored_in_new_run(body)[0].end(signal.SIGKILL)
        self.empty_folder()

    def test_crash(self):
        program, form, body = self.changed_copy()
        program.end(signal.SIGSEGV)
        if program.process.returncode != -signal.SIGSEGV:
            raise TestFailure(f"ended with {program.process.returncode}")
        self.restored_in_new_run(body)[0].end(signal.SIGKILL)
        self.empty_folder()

    def test_copy_removed_under_a_running_program(self):
        # The copy removed while its program runs: a change and its undo
        # (the state it had written) write it again, and so does SIGTERM.
        program, form, body = self.changed_copy()
        os.unlink(own_copy(self.copies, program.pid))
        program.press(form, "ctrl+z", "ctrl+shift+z")
        path = self.wait_for_copy(program, "the removed copy was written again")
        if copy_body(path) != body:
            raise TestFailure("the copy written again holds another state")
        os.unlink(path)
        program.end(signal.SIGTERM)
        path = own_copy(self.copies, program.pid)
        if path is None or copy_body(path) != body:
            raise TestFailure(f"SIGTERM did not write the removed copy: {copies_in(self.copies)}")
        self.empty_folder()

    def test_two_programs_at_once(self):
        first, first_form, first_body = self.changed_copy()
        # The second start offers nothing: the first still runs. Its window
        # takes the key at once, which a question over it would not let.
        second = self.start(log_name="second.log")
        form = second.wait_for_window("Form1")
        second.press(form, "ctrl+i")
        self.wait_for_copy(second)
        if len(copies_in(self.copies)) != 2:
            raise TestFailure(f"not one copy each: {copies_in(self.copies)}")
        if copy_body(own_copy(self.copies, first.pid)) != first_body:
            raise TestFailure("the first program's copy changed")
        first.end(signal.SIGKILL)
        second.end(signal.SIGKILL)
        self.empty_folder()

    def test_bad_copy_moved_aside(self):
        bad = os.path.join(self.copies, "00000000-0000-0000-0000-000000000000_1_1" + SUFFIX)
        with open(bad, "wb") as copy:
            copy.write(b"not a copy at all\r\n")
        program = self.start()
        form = program.wait_for_window("Form1")
        wait_until(self.watch, lambda: os.path.exists(bad + ".defekt"), COPY_LIMIT,
                   "the bad copy was moved aside", program.process)
        # No question stands over the window: the key reaches it.
        program.press(form, "ctrl+i")
        self.wait_for_copy(program)
        program.end(signal.SIGKILL)
        if "defekt" not in read_log(program.log) and bad not in read_log(program.log):
            raise TestFailure(f"no line on stderr: {read_log(program.log)!r}")
        self.empty_folder()

    def test_normal_end_leaves_no_copy(self):
        program, form, _ = self.changed_copy()
        # Undone, the pattern is as at the start: nothing to ask, so the
        # window closes at once and the program ends normally.
        program.press(form, "ctrl+z")
        program.press(form, "ctrl+q")
        try:
            program.process.wait(timeout=END_LIMIT)
        except subprocess.TimeoutExpired:
            raise TestFailure("the window did not close") from None
        if program.process.returncode != 0 or copies_in(self.copies):
            raise TestFailure(f"ended {program.process.returncode}, "
                              f"copies {copies_in(self.copies)}")

    def test_terminated_while_the_close_question_asks(self):
        program, form, body = self.changed_copy()
        program.press(form, "ctrl+q")
        deadline = time.monotonic() + WINDOW_LIMIT
        while not [w for w in program.windows() if w != form]:
            if time.monotonic() > deadline:
                raise TestFailure("the close question did not come")
            time.sleep(0.1)
        # Nobody answers it: the logout ends the program, the copy stays.
        program.end(signal.SIGTERM)
        path = own_copy(self.copies, program.pid)
        if path is None or copy_body(path) != body:
            raise TestFailure(f"the copy did not stay: {copies_in(self.copies)}")
        self.empty_folder()

    def test_sequence_killed_then_restored(self):
        program = self.start()
        form = program.wait_for_window("Form1")
        program.press(form, "ctrl+shift+a")
        sequence = program.wait_for_window(SEQUENCE_WINDOW)
        # Three frames, the grid changed between them in the editor.
        program.press(sequence, "Insert")
        program.press(form, "ctrl+i")
        program.press(sequence, "Insert")
        program.press(form, "ctrl+Up")
        program.press(sequence, "Insert")
        path = self.wait_for_frames(program, [DARK_FRAME, LIT_FRAME, SHIFTED_FRAME],
                                    "the copy of three frames appeared")
        fields = copy_fields(path)
        if (sequence_of(fields)[0] != "Modus: Einmal" or fields["Ablaufdatei"] != ""
                or fields["Ablaufstand"] != "ungespeichert"
                or fields["Kopf"]["Raster"].count("0") != 12):
            raise TestFailure(f"the copy holds {fields}")
        body = copy_body(path)
        program.end(signal.SIGKILL)

        second, _ = self.restored_in_new_run(body)
        # "Ablauf" is open again, unsaved, with the frames: a frame recorded
        # now goes after them (no frame is selected, as after opening).
        sequence = second.wait_for_window(UNSAVED_SEQUENCE_WINDOW)
        second.press(sequence, "Insert")
        self.wait_for_frames(second, [DARK_FRAME, LIT_FRAME, SHIFTED_FRAME, SHIFTED_FRAME],
                             "the frame recorded after the restore reached the copy")
        # Undone twice: the frame, then the restore, which leaves the
        # sequence unsaved (what was in a file is not known).
        second.press(sequence, "ctrl+z")
        self.wait_for_frames(second, [DARK_FRAME, LIT_FRAME, SHIFTED_FRAME],
                             "the recorded frame was undone in the copy")
        second.press(sequence, "ctrl+z")
        path = self.wait_for_frames(second, [], "the restore of the frames was undone")
        if copy_fields(path)["Ablaufstand"] != "ungespeichert":
            raise TestFailure(f"the sequence counts as saved: {copy_fields(path)}")
        second.wait_for_window(UNSAVED_SEQUENCE_WINDOW)
        second.end(signal.SIGKILL)
        self.empty_folder()

    def test_named_sequence_asks_over_a_restored_one(self):
        # A copy with an unsaved sequence, and a sequence file named on the
        # command line: after "Wiederherstellen" the sequence's close
        # question asks before the file replaces the restored frames;
        # "Abbrechen" (Escape) keeps them, unsaved, and opens nothing.
        first = self.start()
        form = first.wait_for_window("Form1")
        first.press(form, "ctrl+shift+a")
        sequence = first.wait_for_window(SEQUENCE_WINDOW)
        first.press(sequence, "Insert")
        first.press(form, "ctrl+i")
        first.press(sequence, "Insert")
        self.wait_for_frames(first, [DARK_FRAME, LIT_FRAME], "the copy of two frames appeared")
        first.end(signal.SIGKILL)

        other = os.path.join(self.folder, "anders.LEDA")
        with open(other, "wb") as leda:
            leda.write(b"Mustergenerator-Ablauf 1\r\nModus: Einmal\r\n"
                       + SHIFTED_FRAME.encode() + b"\r\n")
        second = self.start(other, log_name="second.log")
        offer = second.question()
        second.press(offer, "Return")
        asking = second.question(after=offer)
        second.press(asking, "Escape")
        second.wait_for_window(UNSAVED_SEQUENCE_WINDOW)
        self.wait_for_frames(second, [DARK_FRAME, LIT_FRAME],
                             "the new run's copy held the restored frames")
        if second.named_window(r"Ablauf – anders\.LEDA( \*)?"):
            raise TestFailure("the named sequence was opened over the restored one")
        second.end(signal.SIGKILL)
        self.empty_folder()

    def test_discarded(self):
        # The first run loaded a file (dark), recorded a frame and inverted
        # the grid.
        pattern = os.path.join(self.folder, "vorher.LED")
        with open(pattern, "wb") as led:
            led.write(b" 0\r\n" * 24)
        first = self.start(pattern)
        form = first.wait_for_window("Form1")
        first.press(form, "ctrl+shift+a")
        first.press(first.wait_for_window(SEQUENCE_WINDOW), "Insert")
        first.press(form, "ctrl+i")
        old = self.wait_for_copy_where(
            first, lambda fields: (sequence_of(fields) == ("Modus: Einmal", [DARK_FRAME])
                                   and fields["Kopf"]["Raster"] == "1" * 120
                                   and fields["Kopf"]["Einträge"] == "24"
                                   and fields["Dateiname"] == pattern),
            "the copy of the loaded file, the grid and a frame appeared")
        first.end(signal.SIGKILL)

        second = self.start(log_name="second.log")
        question = second.question()
        # "Verwerfen" is the other of the question's two buttons (it has no
        # key of its own): Tab from the default, Space presses it.
        second.press(question, "Tab", "space")
        wait_until(self.watch, lambda: not os.path.exists(old), COPY_LIMIT,
                   "the discarded copy was removed", second.process)
        deadline = time.monotonic() + WINDOW_LIMIT
        while question in second.windows():
            if time.monotonic() > deadline:
                raise TestFailure("the question stayed")
            time.sleep(0.1)
        if second.named_window(SEQUENCE_WINDOW):
            raise TestFailure("\"Ablauf\" opened for a discarded copy")
        # The window is as every start shows it: inverted, all LEDs are lit
        # (none was before), the byte list is empty, no file, no sequence.
        form = second.wait_for_window("Form1")
        second.press(form, "ctrl+i")
        path = self.wait_for_copy(second, "the copy of the inverted grid appeared")
        fields = copy_fields(path)
        if (fields["Kopf"]["Raster"] != "1" * 120 or fields["Kopf"]["Einträge"] != "0"
                or fields["Einträge"] != "" or fields["Dateiname"] != "C:\\LEDs\\"
                or fields["Programmzeilen"] != "" or sequence_of(fields) is not None):
            raise TestFailure(f"the window did not start afresh: {fields}")
        # Undone, nothing is unsaved against the empty start (not against
        # the discarded copy's file): the copy goes and the window closes
        # without a question.
        second.press(form, "ctrl+z")
        wait_until(self.watch, lambda: not os.path.exists(path), COPY_LIMIT,
                   "the copy went after the change was undone", second.process)
        second.press(form, "ctrl+q")
        try:
            second.process.wait(timeout=END_LIMIT)
        except subprocess.TimeoutExpired:
            raise TestFailure("the window did not close") from None
        if second.process.returncode != 0 or copies_in(self.copies):
            raise TestFailure(f"ended {second.process.returncode}, "
                              f"copies {copies_in(self.copies)}")

    def stale_and_bad_copy(self):
        """A copy of a run that no longer runs, and a bad one: what a start
        of the editor would offer and move aside."""
        program, _, _ = self.changed_copy()
        program.end(signal.SIGKILL)
        bad = os.path.join(self.copies, "00000000-0000-0000-0000-000000000000_1_1" + SUFFIX)
        with open(bad, "wb") as copy:
            copy.write(b"garbage")

    def leaves_folder_alone(self, what, run):
        """Runs `run` (which returns what the program wrote) under a watch
        of every look into the folder: none may come, and nothing changes."""
        before = {name: open(os.path.join(self.copies, name), "rb").read()
                  for name in os.listdir(self.copies)}
        looks = FolderWatch(self.copies, LOOKS)
        try:
            output = run()
            seen = looks.events()
        finally:
            looks.close()
        if seen:
            raise TestFailure(f"{what} looked into the folder: {seen}")
        after = {name: open(os.path.join(self.copies, name), "rb").read()
                 for name in os.listdir(self.copies)}
        if after != before:
            raise TestFailure(f"{what} touched the folder: {sorted(after)}")
        if b"Notkopie" in output or b"defekt" in output:
            raise TestFailure(f"{what} spoke of the copies: {output!r}")

    def test_send_leaves_copies_alone(self):
        # --send and --help neither offer, move nor remove copies, make none,
        # and do not even look.
        self.stale_and_bad_copy()
        pattern = os.path.join(self.folder, "some.LED")
        with open(pattern, "wb") as led:
            led.write(b"&H0\r\n" * 24)
        for arguments in (["--send", pattern, "--port", os.path.join(self.folder, "no-port")],
                          ["--help"]):
            def run(arguments=arguments):
                ended = subprocess.run([self.program, *arguments], env=self.environment,
                                       stdin=subprocess.DEVNULL, capture_output=True,
                                       timeout=END_LIMIT)
                return ended.stdout + ended.stderr
            self.leaves_folder_alone(arguments[0], run)
        self.empty_folder()

    def run_virtual_board(self, arguments):
        """The virtual board from its start (its link's path on stdout, and
        its window when it has one) to its end by SIGTERM: what it wrote."""
        log = os.path.join(self.folder, "board.log")
        with open(log, "wb") as errors:
            board = subprocess.Popen([self.program, *arguments], env=self.environment,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                     stderr=errors, start_new_session=True)
        try:
            output = b""
            deadline = time.monotonic() + WINDOW_LIMIT
            while not output.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TestFailure(f"{arguments} printed no link within {WINDOW_LIMIT:.0f} s")
                readable, _, _ = select.select([board.stdout], [], [], left)
                if readable:
                    chunk = os.read(board.stdout.fileno(), 4096)
                    if not chunk:
                        raise TestFailure(f"{arguments} ended ({board.wait()}) without a link: "
                                          f"{read_log(log)}")
                    output += chunk
            if "--print" not in arguments:
                while not self.ui.visible_windows(board.pid):
                    if time.monotonic() > deadline:
                        raise TestFailure(f"{arguments} showed no window")
                    time.sleep(0.1)
            board.send_signal(signal.SIGTERM)
            try:
                board.wait(timeout=END_LIMIT)
            except subprocess.TimeoutExpired:
                raise TestFailure(f"{arguments} did not end on SIGTERM") from None
            output += board.stdout.read()
        finally:
            stop_process(board)
            board.stdout.close()
        if board.returncode != 0:
            raise TestFailure(f"{arguments} ended with {board.returncode}: {read_log(log)}")
        return output + read_log(log).encode()

    def test_virtual_board_leaves_copies_alone(self):
        self.stale_and_bad_copy()
        for arguments in (["--virtual-board", "--print"], ["--virtual-board"]):
            self.leaves_folder_alone(" ".join(arguments),
                                     lambda arguments=arguments: self.run_virtual_board(arguments))
        self.empty_folder()

    def stop_everything(self):
        for program in self.running:
            program.stop()
        self.watch.close()
        self.display.stop()


def main(arguments):
    if len(arguments) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    chosen = {name if name.startswith("test_") else "test_" + name for name in arguments[2:]}
    # Under CI a missing tool fails instead of skipping.
    unavailable = 1 if os.environ.get("CI") == "true" else SKIPPED
    if shutil.which("xdotool") is None:
        print("SKIP: xdotool is not installed")
        return unavailable
    suite = Suite(os.path.abspath(arguments[1]))
    try:
        suite.start_display()
    except DisplayUnavailable as reason:
        print(f"SKIP: {reason}")
        return unavailable
    failed = []
    try:
        names = sorted(name for name in dir(suite) if name.startswith("test_"))
        unknown = chosen - set(names)
        if unknown:
            print(f"no such cases: {sorted(unknown)}", file=sys.stderr)
            return 2
        for name in (name for name in names if not chosen or name in chosen):
            try:
                getattr(suite, name)()
                print(f"PASS: {name}")
            except Exception:  # noqa: BLE001 -- every case reports its own failure
                failed.append(name)
                print(f"FAIL: {name}")
                traceback.print_exc()
                for program in suite.running:
                    print(f"--- {program.log}:\n{read_log(program.log)}")
                    program.stop()
                suite.running.clear()
                suite.empty_folder()
    finally:
        suite.stop_everything()
        shutil.rmtree(suite.folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
