#include "terminal_device.h"

#include <QFile>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool isTerminalDevice(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    const QByteArray nativePath = QFile::encodeName(path);
    struct stat status {};
    if (::stat(nativePath.constData(), &status) != 0 || !S_ISCHR(status.st_mode))
        return false;

    // Only an open descriptor can tell a terminal from other character
    // devices such as /dev/null. No O_CREAT: nothing is ever made here.
    const int descriptor =
        ::open(nativePath.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool terminal = ::isatty(descriptor) == 1;
    ::close(descriptor);
    return terminal;
#endif
}
