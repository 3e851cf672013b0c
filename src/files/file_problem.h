#pragma once

#include <QString>

// The German texts of the message boxes that tell the user why a pattern
// file could not be saved or loaded. The reason is found by looking at the
// file system after the failure, since the platform's own message is terse
// and English; that message is added as a detail when there is one.
namespace FileProblem {

// Why writing `path` failed, e.g. "Den Ordner „/a/b“ gibt es nicht."
QString whySaveFailed(const QString &path);
// Why reading `path` failed, e.g. "Die Datei gibt es nicht."
QString whyLoadFailed(const QString &path);

// The whole message for a save that failed: names the path and the reason
// and tells that an existing file is left as it was.
QString saveMessage(const QString &path, const QString &systemMessage);
// The whole message for a load that failed: names the path and the reason
// and tells that the list and the pattern are left as they were.
QString loadMessage(const QString &path, const QString &systemMessage);

} // namespace FileProblem
