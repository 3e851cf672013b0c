#pragma once

#include <QString>

// The German texts of the message boxes that tell the user why a pattern
// file could not be saved or loaded. The reason is found by looking at the
// file system after the failure, since the platform's own message is terse
// and English; that message is added as a detail when there is one.
namespace FileProblem {

// Why writing `path` failed, e.g. "Den Ordner „/a/b“ gibt es nicht."
// `writtenInPlace`: the file was being overwritten directly, since its
// folder allows no new file beside it.
QString whySaveFailed(const QString &path, bool writtenInPlace = false);
// Why reading `path` failed, e.g. "Die Datei gibt es nicht."
QString whyLoadFailed(const QString &path);

// The whole message for a save that failed: names the path and the reason
// and tells that an existing file is left as it was, or, when it was being
// written in place, that it may now be incomplete.
QString saveMessage(const QString &path, const QString &systemMessage,
                    bool writtenInPlace = false);
// The whole message for a load that failed: names the path and the reason
// and tells that the list and the pattern are left as they were.
QString loadMessage(const QString &path, const QString &systemMessage);
// The message for a file that is not loaded since it is `size` bytes long,
// more than the `limit` of any pattern file.
QString tooLargeMessage(const QString &path, qint64 size, qint64 limit);

} // namespace FileProblem
