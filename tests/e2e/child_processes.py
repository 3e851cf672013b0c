# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Ending the processes that the test started, whatever state they are in."""

import os
import signal
import subprocess

STOP_LIMIT = 5.0


def read_log(path):
    """The text a child process wrote to its log file, empty if there is none."""
    try:
        with open(path, encoding="utf-8", errors="replace") as log:
            return log.read()
    except OSError:
        return ""


def stop_process(process):
    """Asks the process to end, and kills it when it does not in time.

    Each child runs in a session of its own, so its whole process group is
    signalled: nothing it started outlives the test.
    """
    if process is None or process.poll() is not None:
        return
    _signal_group(process, signal.SIGTERM)
    try:
        process.wait(timeout=STOP_LIMIT)
        return
    except subprocess.TimeoutExpired:
        pass
    _signal_group(process, signal.SIGKILL)
    try:
        process.wait(timeout=STOP_LIMIT)
    except subprocess.TimeoutExpired:
        pass


def _signal_group(process, signal_number):
    try:
        os.killpg(process.pid, signal_number)
    except ProcessLookupError:
        pass
