// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/pattern_file_drop.h"

#include "files/posix_status.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <sys/stat.h>

namespace {

const QString UriListType = QStringLiteral("text/uri-list");

// isFile() of a name's bytes: follows links, false for folders, devices and
// pipes.
bool isRegularFile(const QByteArray &nativeName)
{
    const auto status = statusOf(nativeName);
    return status && S_ISREG(status->st_mode);
}

} // namespace

QByteArray patternFileOf(const QMimeData *mimeData)
{
    if (mimeData == nullptr || !mimeData->hasFormat(UriListType))
        return QByteArray();
    // The list itself rather than urls(): QUrl decodes "%FF" into U+FFFD,
    // and the name would no longer be found. Lines starting with "#" are
    // comments.
    QList<QByteArray> addresses;
    const QList<QByteArray> lines = mimeData->data(UriListType).split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray address = line.trimmed();
        if (!address.isEmpty() && !address.startsWith('#'))
            addresses.append(address);
    }
    if (addresses.size() != 1)
        return QByteArray();
    const QUrl url = QUrl::fromEncoded(addresses.first());
    const bool onThisMachine = url.host().isEmpty() || url.host() == QLatin1String("localhost");
    if (!url.isLocalFile() || !onThisMachine)
        return QByteArray();
    const QByteArray name =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!isRegularFile(name))
        return QByteArray();
    return name;
}

PatternFileDrop::PatternFileDrop(QWidget *window)
    : QObject(window)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Text boxes take drops of their own; a file must not end up as text.
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls)
        control->installEventFilter(this);
}

bool PatternFileDrop::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);

    auto *drop = static_cast<QDropEvent *>(event);
    const QByteArray nativeName = patternFileOf(drop->mimeData());
    // The file is only read, so it is taken as a copy, never moved.
    if (nativeName.isEmpty() || !drop->possibleActions().testFlag(Qt::CopyAction)) {
        // Controls handle other drags as they always did; the window
        // itself refuses them, so no drop cursor is shown over it.
        return false;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        QMetaObject::invokeMethod(
            this, [this, nativeName] { emit dropped(nativeName); }, Qt::QueuedConnection);
    }
    return true;
}
