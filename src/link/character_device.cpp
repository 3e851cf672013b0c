/*
 * Judges a path by the file type stat() reports, links followed; a failed stat() counts as no.
 */
#include "character_device.h"

#include <QFile>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

bool isCharacterDevice(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISCHR(status.st_mode);
#endif
}
