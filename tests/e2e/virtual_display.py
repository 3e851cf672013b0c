# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private X display (Xvfb) and the xdotool calls that drive it."""

import os
import select
import shutil
import subprocess
import time

from child_processes import read_log, stop_process


class DisplayUnavailable(Exception):
    """Xvfb is missing or did not start: the test cannot run here."""


class UiError(AssertionError):
    """The window did not behave as a user would see it behave."""


class VirtualDisplay:
    """An Xvfb server on a display number that it picks itself.

    -displayfd lets the server choose a free display and report it, so that
    several test runs side by side never fight over one number.
    """

    START_LIMIT = 30.0

    def __init__(self, log_path, width=1024, height=768, no_reset=False):
        # no_reset: the server stays as it is when its last client goes, for
        # runs that start one program after the other.
        self.options = ["-noreset"] if no_reset else []
        self.log_path = log_path
        self.size = (width, height)
        self.process = None
        self.name = None

    def start(self):
        if shutil.which("Xvfb") is None:
            raise DisplayUnavailable("Xvfb is not installed (Debian package xvfb)")
        read_end, write_end = os.pipe()
        width, height = self.size
        with open(self.log_path, "wb") as log:
            try:
                self.process = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                     "-screen", "0", f"{width}x{height}x24", "-dpi", "96", *self.options],
                    stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                    pass_fds=(write_end,), start_new_session=True)
            finally:
                os.close(write_end)
        try:
            number = self._read_display_number(read_end)
        finally:
            os.close(read_end)
        self.name = f":{number}"

    def _read_display_number(self, read_end):
        deadline = time.monotonic() + self.START_LIMIT
        text = b""
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise DisplayUnavailable(
                    f"Xvfb reported no display within {self.START_LIMIT:.0f} s")
            ready, _, _ = select.select([read_end], [], [], remaining)
            if not ready:
                continue
            chunk = os.read(read_end, 64)
            if not chunk:  # the server ended before it was ready
                raise DisplayUnavailable(
                    f"Xvfb ended at start-up (exit code {self.process.wait()}):\n"
                    + self.log_text())
            text += chunk
        return int(text.strip())

    def log_text(self):
        return read_log(self.log_path)

    def stop(self):
        stop_process(self.process)


class Xdotool:
    """xdotool on one display, every call bounded in time."""

    CALL_LIMIT = 20.0

    def __init__(self, display_name):
        if shutil.which("xdotool") is None:
            raise UiError("xdotool is not installed (Debian package xdotool)")
        self.environment = dict(os.environ, DISPLAY=display_name)

    def run(self, *arguments, limit=CALL_LIMIT, check=True):
        try:
            result = subprocess.run(
                ["xdotool", *arguments], env=self.environment,
                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                timeout=limit)
        except subprocess.TimeoutExpired:
            raise UiError(f"xdotool {' '.join(arguments)} did not return "
                          f"within {limit:.0f} s") from None
        if check and result.returncode != 0:
            raise UiError(f"xdotool {' '.join(arguments)} failed "
                          f"({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def visible_windows(self, pid):
        # No windows found is exit code 1, not a failure here.
        output = self.run("search", "--onlyvisible", "--pid", str(pid), check=False)
        return [line for line in output.split() if line]

    def window_name(self, window):
        return self.run("getwindowname", window, check=False).strip()

    def geometry(self, window):
        """(x, y, width, height) of a window, x and y on the screen."""
        values = {}
        for line in self.run("getwindowgeometry", "--shell", window).splitlines():
            key, _, value = line.partition("=")
            values[key] = value
        return (int(values["X"]), int(values["Y"]),
                int(values["WIDTH"]), int(values["HEIGHT"]))

    def pointer(self):
        values = dict(line.partition("=")[::2] for line in
                      self.run("getmouselocation", "--shell").splitlines())
        return int(values["X"]), int(values["Y"])

    def click(self, x, y):
        # "mousemove --sync" waits for the pointer to leave where it is, and
        # so waits out its whole limit when it already stands on the spot.
        if self.pointer() != (x, y):
            self.run("mousemove", "--sync", str(x), str(y))
        self.run("click", "1")

    def focus(self, window):
        self.run("windowfocus", "--sync", window)

    def type_text(self, text):
        self.run("type", "--delay", "20", text)

    def key(self, *keys):
        self.run("key", *keys)

    def screenshot(self, path):
        """A picture of the whole screen, for looking into a failure."""
        if shutil.which("import") is None:
            return False
        try:
            result = subprocess.run(
                ["import", "-window", "root", path], env=self.environment,
                stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            return False
        return result.returncode == 0
