#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""One pass through the real program, as a user makes it.

On a private X display the test switches LEDs on with the mouse, takes the
pattern over into the byte list, saves it through the save dialog by typing
a file name, and checks the file on disk byte for byte. Then it types the
path of one end of a pseudo-terminal pair into the port box, opens the port,
transmits, and reads the frame at the other end as the board would, at
9600 baud.

Usage: end_to_end.py PATH-TO-MUSTERGENERATOR

Exit codes: 0 passed, 1 failed, 77 skipped (no X server can be started, or
pyserial, Xvfb, xdotool or socat is missing; with CI=true a missing tool
fails instead).
"""

import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import traceback

# The helpers beside this script; no byte code is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import form1_layout as layout  # noqa: E402
from child_processes import read_log, stop_process  # noqa: E402
from null_modem import NullModem, read_frame  # noqa: E402
from virtual_display import DisplayUnavailable, VirtualDisplay, Xdotool  # noqa: E402

SKIPPED = 77

# Every wait has its limit; this one bounds the whole run.
TOTAL_LIMIT = 150
WINDOW_LIMIT = 60.0
DIALOG_LIMIT = 20.0
FILE_LIMIT = 20.0
FRAME_LIMIT = 10.0
ENDING_LIMIT = 10.0
# After the frame, how long the board's side listens for stray extra bytes.
QUIET_TIME = 0.5

# LED 55 is clicked twice: a second click must switch it off again.
LEDS_CLICKED = (1, 10, 57, 118, 119, 120, 55, 55)
# Where the window is moved to, away from the corner of the screen, so that
# a click that ignores the window's position misses.
WINDOW_PLACE = (100, 80)

# Variables that would change the platform or the scale of the window.
QT_VARIABLES_DROPPED = (
    "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_STYLE_OVERRIDE",
    "DBUS_SESSION_BUS_ADDRESS",
)


class TestFailure(AssertionError):
    pass


class TotalTimeExceeded(Exception):
    pass


def leds_on(clicks):
    """The LEDs that end up on: every click toggles one."""
    on = set()
    for led in clicks:
        on ^= {led}
    return on


def expected_entries(on):
    """The byte list for a pattern: per column the low byte of its 10-bit
    word (rows 1 to 8) and the high byte (rows 9 and 10), as number texts.
    """
    words = [0] * layout.COLUMN_COUNT
    for led in on:
        column, row = layout.led_column_and_row(led)
        words[column - 1] |= 1 << (row - 1)
    values = []
    for word in words:
        values += [word & 0xFF, word >> 8]
    return values


def number_text(value):
    return f" {value}"


def file_bytes(values):
    return b"".join(number_text(value).encode("ascii") + b"\r\n" for value in values)


class Run:
    """Everything one run starts, so that all of it is ended at the end."""

    def __init__(self, program):
        self.program = program
        self.folder = tempfile.mkdtemp(prefix="mustergenerator-e2e-")
        # Unique to this run; it also names the run's serial port.
        self.token = os.path.basename(self.folder).rsplit("-", 1)[-1]
        self.home = os.path.join(self.folder, "home")
        self.runtime = os.path.join(self.folder, "runtime")
        self.patterns = os.path.join(self.folder, "patterns")
        for folder in (self.home, self.runtime, self.patterns):
            os.mkdir(folder, 0o700)
        self.display = VirtualDisplay(os.path.join(self.folder, "xvfb.log"))
        self.modem = NullModem(self.folder, f"port-{self.token}",
                               os.path.join(self.folder, "socat.log"))
        self.program_log = os.path.join(self.folder, "program.log")
        self.app = None
        self.device = None
        self.board = None
        self.ui = None

    # --- the program -----------------------------------------------------

    def start_program(self):
        environment = {key: value for key, value in os.environ.items()
                       if key not in QT_VARIABLES_DROPPED}
        environment.update(
            DISPLAY=self.display.name,
            HOME=self.home,
            XDG_RUNTIME_DIR=self.runtime,
            XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
            XDG_CACHE_HOME=os.path.join(self.home, ".cache"),
            XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
            XDG_STATE_HOME=os.path.join(self.home, ".local", "state"),
            LC_ALL="C.UTF-8",
        )
        with open(self.program_log, "wb") as log:
            self.app = subprocess.Popen(
                [self.program], env=environment, cwd=self.home,
                stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True)

    def program_log_text(self):
        return read_log(self.program_log)

    def require_program_running(self, while_doing):
        if self.app.poll() is not None:
            raise TestFailure(f"the program ended (exit code {self.app.returncode}) "
                              f"while {while_doing}")

    def other_windows(self, form):
        return [window for window in self.ui.visible_windows(self.app.pid)
                if window != form]

    def describe_windows(self):
        windows = self.ui.visible_windows(self.app.pid)
        if not windows:
            return "no window of the program is shown"
        return "windows shown: " + ", ".join(
            f'"{self.ui.window_name(window)}"' for window in windows)

    # --- waiting for what the user would see -----------------------------

    def wait_for_form1(self):
        # The caption is "Form1", nothing added to it.
        deadline = time.monotonic() + WINDOW_LIMIT
        while time.monotonic() < deadline:
            self.require_program_running("the test waited for its window")
            found = self.ui.run("search", "--all", "--onlyvisible",
                                "--pid", str(self.app.pid),
                                "--name", "^Form1$", check=False).split()
            if found:
                return found[0]
            time.sleep(0.2)
        raise TestFailure(f"no window \"Form1\" appeared within {WINDOW_LIMIT:.0f} s")

    def wait_for_dialog(self, form):
        deadline = time.monotonic() + DIALOG_LIMIT
        while time.monotonic() < deadline:
            self.require_program_running("the test waited for the save dialog")
            others = self.other_windows(form)
            if others:
                return others[0]
            time.sleep(0.1)
        raise TestFailure(f"no save dialog appeared within {DIALOG_LIMIT:.0f} s "
                          "of clicking \"Muster speichern\"")

    def wait_for_file(self, path, form):
        deadline = time.monotonic() + FILE_LIMIT
        while time.monotonic() < deadline:
            if os.path.exists(path) and not self.other_windows(form):
                return
            self.require_program_running("the test waited for the saved file")
            time.sleep(0.1)
        raise TestFailure(
            f"{path} did not appear within {FILE_LIMIT:.0f} s of pressing Return "
            f"in the save dialog; the folder holds {sorted(os.listdir(self.patterns))}; "
            + self.describe_windows())

    # --- the user's steps ------------------------------------------------

    def click(self, origin, twips_rectangle):
        x, y = layout.centre(twips_rectangle)
        self.ui.click(origin[0] + x, origin[1] + y)

    def place_window(self, form):
        self.ui.run("windowmove", "--sync", form, *map(str, WINDOW_PLACE))
        x, y, width, height = self.ui.geometry(form)
        if (width, height) != (layout.CLIENT_WIDTH, layout.CLIENT_HEIGHT):
            raise TestFailure(f"the window's client area is {width} x {height} px, "
                              f"not {layout.CLIENT_WIDTH} x {layout.CLIENT_HEIGHT}")
        return x, y

    def save_through_dialog(self, origin, form, name):
        self.click(origin, layout.COMMAND6_SAVE)
        dialog = self.wait_for_dialog(form)
        # The file name box has the focus when the save dialog opens.
        self.ui.focus(dialog)
        self.ui.type_text(name)
        self.ui.key("Return")

    def type_port(self, origin, form, port_text):
        self.ui.focus(form)
        self.click(origin, layout.TEXT1_PORT_NUMBER)
        self.ui.key("ctrl+a")
        self.ui.type_text(port_text)

    # --- the pass --------------------------------------------------------

    def run(self):
        import serial  # the board's side of the line, independent of Qt

        self.display.start()
        self.ui = Xdotool(self.display.name)
        self.modem.start()
        # The program locks the device behind the link.
        self.device = os.path.realpath(self.modem.program_end)
        # Open before the program sends, as the board is listening all along.
        self.board = serial.Serial(self.modem.board_end, baudrate=9600,
                                   bytesize=8, parity="N", stopbits=1, timeout=0.2)

        self.start_program()
        form = self.wait_for_form1()
        origin = self.place_window(form)

        for led in LEDS_CLICKED:
            self.click(origin, layout.led_toggle(led))
        self.click(origin, layout.COMMAND1_TAKE_OVER)
        values = expected_entries(leds_on(LEDS_CLICKED))

        # A name typed without extension is saved with ".LED" added.
        chosen = os.path.join(self.patterns, "muster")
        saved = chosen + ".LED"
        self.save_through_dialog(origin, form, chosen)
        self.wait_for_file(saved, form)
        with open(saved, "rb") as file:
            content = file.read()
        if content != file_bytes(values):
            raise TestFailure(f"{saved} holds {content!r},\nexpected {file_bytes(values)!r}")
        if sorted(os.listdir(self.patterns)) != ["muster.LED"]:
            raise TestFailure(f"the pattern folder holds {sorted(os.listdir(self.patterns))}, "
                              "expected only muster.LED")
        print(f"saved file matches: {len(content)} bytes")

        self.type_port(origin, form, self.modem.program_end)
        self.click(origin, layout.COMMAND4_OPEN_PORT)
        self.click(origin, layout.COMMAND3_TRANSMIT)
        frame = read_frame(self.board, len(values), FRAME_LIMIT, QUIET_TIME)
        if frame != bytes(values):
            self.require_program_running("the pattern was transmitted")
            raise TestFailure(f"the board's end received {list(frame)},\n"
                              f"expected {values}; " + self.describe_windows())
        print(f"transmitted frame matches: {len(frame)} bytes")

        # Closing the port also releases the program's lock on it.
        self.click(origin, layout.COMMAND5_CLOSE_PORT)
        self.require_program_running("the port was closed")

        self.end_by_signal_with_port_open(origin, form)

    def end_by_signal_with_port_open(self, origin, form):
        """SIGTERM with the port open and an edit not saved: the program asks
        nothing, gives the line its settings back and removes its lock."""
        device = os.path.realpath(self.modem.program_end)
        # Held from before the open: the program opens the line exclusively.
        line = os.open(device, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            before = termios.tcgetattr(line)
            self.click(origin, layout.COMMAND4_OPEN_PORT)
            lock = self.wait_for_lock(device, form)
            # The lock is taken before the line is set, so the settings
            # may follow a moment later.
            deadline = time.monotonic() + FILE_LIMIT
            opened = termios.tcgetattr(line)
            while opened[5] != termios.B9600 and time.monotonic() < deadline:
                self.require_program_running("the test waited for the line's settings")
                time.sleep(0.05)
                opened = termios.tcgetattr(line)
            if opened[5] != termios.B9600:
                raise TestFailure(f"the line runs at speed code {opened[5]} "
                                  f"{FILE_LIMIT:.0f} s after it was locked, not 9600 baud")
            self.click(origin, layout.led_toggle(LEDS_CLICKED[0]))

            self.app.send_signal(signal.SIGTERM)
            try:
                status = self.app.wait(timeout=ENDING_LIMIT)
            except subprocess.TimeoutExpired:
                raise TestFailure(f"the program did not end within {ENDING_LIMIT:.0f} s "
                                  "of SIGTERM; " + self.describe_windows()) from None
            if status != -signal.SIGTERM:
                raise TestFailure(f"the program ended with {status} on SIGTERM, "
                                  "not by the signal")
            if os.path.exists(lock):
                raise TestFailure(f"the program's lock {lock} is left behind")
            if termios.tcgetattr(line) != before:
                raise TestFailure(f"the line keeps {termios.tcgetattr(line)},\n"
                                  f"it had {before} before the program opened it")
        finally:
            os.close(line)
        print("ended by SIGTERM with the port open: lock removed, line settings back")

    def wait_for_lock(self, device, form):
        deadline = time.monotonic() + FILE_LIMIT
        while time.monotonic() < deadline:
            locks = lock_files_of(device)
            if locks:
                return locks[0]
            self.require_program_running("the test waited for the port's lock")
            time.sleep(0.1)
        raise TestFailure(f"no lock file for {device} appeared within {FILE_LIMIT:.0f} s "
                          "of clicking \"OPEN  COM\"; " + self.describe_windows())

    def report_failure(self):
        """What there is to see after a failure: the screen and the
        program's own output."""
        if self.ui is not None and self.app is not None:
            path = os.path.join(os.getcwd(), "end_to_end-failure.png")
            if self.ui.screenshot(path):
                print(f"screen at the failure: {path}", file=sys.stderr)
        log = self.program_log_text() if self.app is not None else ""
        if log.strip():
            print(f"--- program output ---\n{log}", file=sys.stderr)

    def stop_everything(self):
        if self.board is not None:
            self.board.close()
        stop_process(self.app)
        self.modem.stop()
        self.display.stop()
        self.remove_port_lock()
        shutil.rmtree(self.folder, ignore_errors=True)

    def remove_port_lock(self):
        # A program that is killed with its port open leaves its lock file.
        if self.device is None:
            return
        for lock in lock_files_of(self.device):
            try:
                os.remove(lock)
            except OSError:
                pass


def lock_files_of(device):
    """The lock files of a device below /dev that exist ("LCK.." and the name
    below /dev with "/" as "_")."""
    name = "LCK.." + device[len("/dev/"):].replace("/", "_")
    paths = (os.path.join(folder, name) for folder in ("/var/lock", "/run/lock", "/tmp"))
    return [path for path in paths if os.path.exists(path)]


def missing_tools():
    """What the run needs and does not find, each with its Debian package."""
    missing = []
    if importlib.util.find_spec("serial") is None:
        missing.append(f"the module serial for {sys.executable} (python3-serial)")
    for program, package in (("Xvfb", "xvfb"), ("xdotool", "xdotool"), ("socat", "socat")):
        if shutil.which(program) is None:
            missing.append(f"{program} ({package})")
    return missing


def on_total_limit(signal_number, frame):
    raise TotalTimeExceeded(f"the whole run took longer than {TOTAL_LIMIT} s")


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = os.path.abspath(arguments[1])
    if not os.access(program, os.X_OK):
        print(f"FAIL: {program} is not an executable program", file=sys.stderr)
        return 1
    missing = missing_tools()
    if missing:
        reason = "missing " + ", ".join(missing)
        # scripts/test installs every one of them: under CI a missing tool
        # is a broken install step, not a machine that cannot run the test.
        if os.environ.get("CI") == "true":
            print(f"FAIL: {reason} (CI=true: a missing tool fails the test)", file=sys.stderr)
            return 1
        print(f"SKIP: {reason}")
        return SKIPPED

    signal.signal(signal.SIGALRM, on_total_limit)
    signal.alarm(TOTAL_LIMIT)
    run = Run(program)
    try:
        run.run()
        print("PASS")
        return 0
    except DisplayUnavailable as reason:
        print(f"SKIP: no X server could be started: {reason}")
        return SKIPPED
    except (AssertionError, TotalTimeExceeded) as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        run.report_failure()
        return 1
    except Exception:
        traceback.print_exc()
        run.report_failure()
        return 1
    finally:
        signal.alarm(0)
        run.stop_everything()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
