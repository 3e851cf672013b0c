/*
 * Turns a chosen name into the path to write, adding the extension at most once.
 */
#include "pattern_file_name.h"

namespace PatternFile {

QString savePath(const QString &chosenName)
{
    if (chosenName.endsWith(QLatin1String(Extension), Qt::CaseInsensitive))
        return chosenName;
    return chosenName + QLatin1String(Extension);
}

} // namespace PatternFile
