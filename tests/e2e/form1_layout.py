# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where the controls of Form1 stand, in pixels from the top left corner of
the window's client area.

The window's layout is fixed and given in twips; 15 twips make one pixel.
The figures here are taken from that layout, not from the program, so that
a control drawn in the wrong place makes the test miss it.
"""

TWIPS_PER_PIXEL = 15

CLIENT_WIDTH = 9345 // TWIPS_PER_PIXEL   # 623
CLIENT_HEIGHT = 7095 // TWIPS_PER_PIXEL  # 473

# left, top, width, height in twips
COMMAND1_TAKE_OVER = (3000, 5640, 1215, 615)
COMMAND3_TRANSMIT = (7440, 5640, 1215, 615)
COMMAND4_OPEN_PORT = (4320, 5640, 1215, 615)
COMMAND5_CLOSE_PORT = (6120, 5640, 1215, 615)
COMMAND6_SAVE = (3000, 6360, 1215, 615)
TEXT1_PORT_NUMBER = (5520, 5760, 615, 375)

LED_COUNT = 120
LEDS_PER_COLUMN = 10
COLUMN_COUNT = 12


def centre(twips_rectangle):
    """The centre of a control, in pixels within the client area."""
    left, top, width, height = (value // TWIPS_PER_PIXEL for value in twips_rectangle)
    return left + width // 2, top + height // 2


def led_column_and_row(led):
    """LED 1 to 10 fill column 1 from the top, 11 to 20 column 2, and so on."""
    return (led - 1) // LEDS_PER_COLUMN + 1, (led - 1) % LEDS_PER_COLUMN + 1


def led_toggle(led):
    """The rectangle of the toggle of one LED, in twips."""
    column, row = led_column_and_row(led)
    return (3000 + 480 * (column - 1), 480 + 480 * (row - 1), 375, 375)
