# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Two pseudo-terminals joined by socat, standing in for the serial cable to
the board: the program writes to one end, the board's side reads the other.
"""

import os
import shutil
import subprocess
import time

from child_processes import read_log, stop_process


class NullModemError(AssertionError):
    """The pair of terminals could not be made."""


class NullModem:
    START_LIMIT = 15.0

    def __init__(self, folder, name, log_path):
        # The names carry the run's own token, so that runs side by side
        # never share a link.
        self.program_end = os.path.join(folder, f"{name}-program")
        self.board_end = os.path.join(folder, f"{name}-board")
        self.log_path = log_path
        self.process = None

    def start(self):
        if shutil.which("socat") is None:
            raise NullModemError("socat is not installed (Debian package socat)")
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen(
                ["socat", "-d", "-d",
                 f"pty,raw,echo=0,link={self.program_end}",
                 f"pty,raw,echo=0,link={self.board_end}"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True)
        deadline = time.monotonic() + self.START_LIMIT
        while not (os.path.exists(self.program_end) and os.path.exists(self.board_end)):
            if self.process.poll() is not None:
                raise NullModemError(f"socat ended at start-up:\n{self.log_text()}")
            if time.monotonic() > deadline:
                raise NullModemError(
                    f"socat made no terminals within {self.START_LIMIT:.0f} s:\n"
                    + self.log_text())
            time.sleep(0.05)

    def log_text(self):
        return read_log(self.log_path)

    def stop(self):
        stop_process(self.process)


def read_frame(port, length, limit, quiet_time):
    """Reads up to `length` bytes within `limit` seconds, then listens for
    `quiet_time` more seconds so that a longer frame shows as extra bytes.
    """
    received = bytearray()
    deadline = time.monotonic() + limit
    while len(received) < length and time.monotonic() < deadline:
        received += port.read(length - len(received))
    quiet_until = time.monotonic() + quiet_time
    while time.monotonic() < quiet_until:
        received += port.read(64)
    return bytes(received)
