// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for the Arduino core's header, just enough for an exported
// sketch: the test program that runs the sketch defines millis().
#pragma once

#include <stdint.h>

uint32_t millis(void);
