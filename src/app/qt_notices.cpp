// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt_notices.h"

#include <QLatin1StringView>

#include <atomic>

namespace {

std::atomic<QtMessageHandler> previousHandler{nullptr};

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isRuntimeFolderNotice(type, message))
        return;
    if (const QtMessageHandler previous = previousHandler.load())
        previous(type, context, message);
}

} // namespace

bool isRuntimeFolderNotice(QtMsgType type, const QString &message)
{
    const QLatin1StringView start("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '");
    if (type != QtWarningMsg || !message.startsWith(start) || !message.endsWith(u'\''))
        return false;
    // One folder between the quotes, on the one line.
    const QStringView folder = QStringView(message).sliced(start.size()).chopped(1);
    return folder.startsWith(u'/') && !folder.contains(u'\'') && !folder.contains(u'\n');
}

void dropRuntimeFolderNotice()
{
    // Qt hands back its own default handler when none was installed. A
    // second call must not make the handler its own successor.
    const QtMessageHandler previous = qInstallMessageHandler(handleMessage);
    if (previous != handleMessage)
        previousHandler.store(previous);
}
