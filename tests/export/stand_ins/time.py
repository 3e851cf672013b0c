# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""A stand-in for MicroPython's time module on a clock the test moves:
sleep_ms() moves it, and `late` adds a late wake-up to the next sleep."""

now = 1000
late = 0


def ticks_ms():
    return now


def ticks_add(ticks, delta):
    return ticks + delta


def ticks_diff(a, b):
    return a - b


def sleep_ms(ms):
    global now, late
    now += ms + late
    late = 0
