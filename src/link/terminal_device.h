#pragma once

#include <QString>

// True when path names a terminal device (a serial port, a USB serial
// adapter, a pseudo-terminal). A regular file, a folder, any other kind of
// device and a missing path are not; none of them is created or written.
// On Windows port names are not paths, and every name passes.
bool isTerminalDevice(const QString &path);
