#pragma once

#include <QString>

// True when path names a character device, as serial ports, USB serial
// adapters and pseudo-terminals are. A regular file, a folder and a missing
// path are not, and are never handed to QSerialPort, so none of them is
// opened, created or written. A character device that is no terminal (such
// as /dev/null) passes here and is refused by QSerialPort itself, whose open
// fails on reading the terminal settings. The device is not opened here:
// opening and closing a real serial port toggles its modem lines, and
// boards that reset on DTR would restart.
// On Windows port names are not paths, and every name passes.
bool isCharacterDevice(const QString &path);
