#pragma once

#include <QString>

namespace PatternFile {

// The extension of pattern files, with its dot.
inline constexpr char Extension[] = ".LED";
// The file-type filter of the file dialog for pattern files.
inline constexpr char DialogFilter[] = "*.LED";

// The path the save command writes to for the name chosen in the save
// dialog: ".LED" is appended unless the name already ends in ".LED" in any
// letter case, so choosing the existing "a.LED" writes "a.LED" again and
// "muster" becomes "muster.LED".
QString savePath(const QString &chosenName);

} // namespace PatternFile
