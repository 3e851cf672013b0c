// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/pattern_file_commands.h"

#include "editor/pattern_document.h"
#include "files/file_failure_text.h"
#include "files/pattern_file.h"
#include "files/pattern_folder.h"
#include "files/posix_status.h"
#include "files/recent_files.h"
#include "files/regular_file.h"
#include "window/common_dialog.h"
#include "window/form1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>

#include <cerrno>

#include <sys/stat.h>

namespace {

const QString SaveTitle = QStringLiteral("Muster speichern");
const QString LoadTitle = QStringLiteral("Muster laden");

// Both dialogs open in the pattern folder, looked up afresh each time so
// that a folder made while the program runs is found.
void openInPatternFolder(CommonDialog &dialog)
{
    dialog.setInitialDirectory(PatternFolder::current());
}

// Whether the open save file writes straight into `path` (the fallback for
// a folder that allows no temporary file) rather than into a temporary file
// that replaces it at the end.
bool writesInPlace(const QSaveFile &file, const QString &path)
{
    struct stat open
    {
    };
    const auto target = statusOf(path);
    return ::fstat(file.handle(), &open) == 0 && target && open.st_dev == target->st_dev
           && open.st_ino == target->st_ino;
}

// A device, pipe or socket under the name (also through a link) is never
// replaced by a regular file.
bool isSpecialFile(const QString &path)
{
    const QFileInfo target(path);
    return target.exists() && !target.isFile() && !target.isDir();
}

} // namespace

bool savePattern(Form1 &form)
{
    const QString chosen = askSaveName(form);
    if (chosen.isEmpty())
        return false;
    return savePatternTo(form, chosen);
}

QString askSaveName(Form1 &form)
{
    CommonDialog &dialog = *form.cmDialog1();
    // The filter stays set, so later open dialogs offer it as well.
    dialog.setFilter(QLatin1String(PatternFile::DialogFilter));
    openInPatternFolder(dialog);
    // The dialog asks before replacing the file that will really be
    // written: "muster.LED" when the user types "muster".
    return dialog.showSave(SaveTitle, &PatternFile::savePath);
}

bool savePatternTo(Form1 &form, const QString &chosenName)
{
    const QString path = PatternFile::savePath(chosenName);
    const QByteArray bytes = PatternFile::bytesFromEntries(form.document().entries());

    if (isSpecialFile(path)) {
        QMessageBox::warning(&form, SaveTitle, FileFailureText::saveMessage(path, QString()));
        return false;
    }
    // A circle of links has no file at its end to write; the save would
    // otherwise put a new file in place of the first link.
    if (FileFailureText::isLinkLoop(path)) {
        QMessageBox::warning(&form, SaveTitle,
                             FileFailureText::saveMessage(path, qt_error_string(ELOOP)));
        return false;
    }

    bool saved = false;
    bool inPlace = false;
    QString systemMessage;
    {
        // QSaveFile writes a temporary file and puts it in place of the old
        // one only when all of it has been written; a failed write leaves
        // the old file as it was and the temporary one is removed. Where the
        // folder allows no temporary file, an existing file that may be
        // written is overwritten directly instead.
        QSaveFile file(path);
        file.setDirectWriteFallback(true);
        if (file.open(QIODevice::WriteOnly)) {
            inPlace = writesInPlace(file, path);
            // commit() does not see that a buffered write failed (a full
            // disk), so the buffer is flushed and checked first.
            const bool written = file.write(bytes) == bytes.size() && file.flush();
            if (!written) {
                systemMessage = file.errorString();
                file.cancelWriting();
            } else {
                saved = file.commit();
            }
        }
        if (!saved && systemMessage.isEmpty())
            systemMessage = file.errorString();
    } // the file is closed here, before any message is shown

    if (!saved) {
        QMessageBox::warning(&form, SaveTitle,
                             FileFailureText::saveMessage(path, systemMessage, inPlace));
        return false;
    }
    form.document().saved(QDir::toNativeSeparators(path));
    RecentFiles::remember(QFile::encodeName(path));
    return true;
}

void loadPattern(Form1 &form)
{
    CommonDialog &dialog = *form.cmDialog1();
    openInPatternFolder(dialog);
    const QString chosen = dialog.showOpen();
    if (chosen.isEmpty())
        return;
    loadPatternFrom(form, chosen);
}

bool loadPatternFrom(Form1 &form, const QString &path)
{
    return loadPatternFrom(form, QFile::encodeName(path));
}

bool loadPatternFrom(Form1 &form, const QByteArray &nativeName)
{
    // Only a regular file of a size no pattern file comes near is read: a
    // pipe would block the window, a device or a huge file fill the memory.
    // The file is closed before any message is shown.
    return loadPatternFrom(form, nativeName,
                           RegularFile::read(nativeName, PatternFile::LargestLoadedFile));
}

bool loadPatternFrom(Form1 &form, const QByteArray &nativeName,
                     const RegularFile::Contents &contents)
{
    if (!loadPatternFrom(form, describeFileToOpen(nativeName, contents)))
        return false;
    RecentFiles::remember(nativeName);
    return true;
}

bool loadPatternFrom(Form1 &form, const FileToOpen &file)
{
    if (file.contents.outcome != RegularFile::Outcome::Read) {
        QMessageBox::warning(&form, LoadTitle, file.patternFailure);
        return false;
    }
    form.document().load(EntryList::fromFileBytes(file.contents.bytes),
                         QDir::toNativeSeparators(file.path));
    return true;
}
