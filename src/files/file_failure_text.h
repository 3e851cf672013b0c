// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

// The German texts of the message boxes that tell the user why a pattern
// file could not be saved or loaded. The reason is found by looking at the
// file system after the failure, as the system answers for the name (no
// such folder, a link that leads round in a circle, no permission); the
// platform's own message, in the user's language where the system has it,
// is added as a detail when there is one.
//
// A file named on the command line or dropped on the window is known by its
// name as the file system spells it (`nativeName`, bytes that need not be
// UTF-8); a name from the file dialog is a QString.
namespace FileFailureText {

// Why writing `path` failed, e.g. "Den Ordner „/a/b“ gibt es nicht."
// `writtenInPlace`: the file was being overwritten directly, since its
// folder allows no new file beside it. A link is followed as the save
// follows it, so the folder named is that of the file the link leads to.
// Where nothing on the way explains the failure, the reason is the
// system's `systemMessage` (a name under /proc that cannot be made: "No
// such file or directory"); a full disk is guessed only where the system
// reports one or gives no message.
QString whySaveFailed(const QString &path, bool writtenInPlace = false,
                      const QString &systemMessage = QString());
QString whySaveFailed(const QByteArray &nativeName, bool writtenInPlace = false,
                      const QString &systemMessage = QString());
// Writes `bytes` as the whole new `path` (RegularFile::writeWhole); where
// that fails, why in the program's words: for a device, pipe, socket or
// folder under the name, which is never replaced, notRegularReason();
// otherwise whySaveFailed()'s reason with the system's message below it.
std::optional<QString> writeWholeOrSayWhy(const QString &path, const QByteArray &bytes);
// The line with the system's message for a failed RegularFile::writeWhole,
// "Meldung des Systems: …"; empty where the program refused the name
// itself or the system said nothing.
QString writeFailureDetail(const QString &systemMessage);
// Why reading the file failed, e.g. "Die Datei gibt es nicht."
QString whyLoadFailed(const QByteArray &nativeName);
inline QString whyLoadFailed(const QString &path)
{
    return whyLoadFailed(QFile::encodeName(path));
}

// Whether the name leads round in a circle of links (or through more links
// than the system follows): nothing can be written or read under it.
bool isLinkLoop(const QString &path);

// The whole message for a save that failed: names the path and the reason
// and tells that an existing file is left as it was, or, when it was being
// written in place, that it may now be incomplete.
QString saveMessage(const QString &path, const QString &systemMessage, bool writtenInPlace = false);
// The whole message for a load that failed: names the file and the reason
// and tells that the list and the pattern are left as they were.
QString loadMessage(const QByteArray &nativeName, const QString &systemMessage);
inline QString loadMessage(const QString &path, const QString &systemMessage)
{
    return loadMessage(QFile::encodeName(path), systemMessage);
}
// The message for a file that is not loaded since it is `size` bytes long,
// more than the `limit` of any pattern file.
QString tooLargeMessage(const QString &path, qint64 size, qint64 limit);
// Its reason alone: "Sie ist 9 MiB groß; …".
QString whyTooLarge(qint64 size, qint64 limit);

// A name as the messages show it, the one form for every name in them.
// Bytes that are no character of the system's encoding show as "�", and
// each control character (U+0000–U+001F, U+007F–U+009F), which would break
// a message's line or act on a terminal, as "\u" and its four hex digits,
// as bash's $'…' writes it: "a\u000Ab.LED" for a name with a line feed.
QString shownName(const QByteArray &nativeName);
QString shownName(const QString &path);

} // namespace FileFailureText
