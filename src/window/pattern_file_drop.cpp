#include "pattern_file_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

QString patternFileOf(const QMimeData *mimeData)
{
    if (mimeData == nullptr || !mimeData->hasUrls())
        return QString();
    const QList<QUrl> urls = mimeData->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    const QString path = urls.first().toLocalFile();
    // isFile() follows links and is false for folders, devices and pipes.
    if (!QFileInfo(path).isFile())
        return QString();
    return path;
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
    const QString path = patternFileOf(drop->mimeData());
    // The file is only read, so it is taken as a copy, never moved.
    if (path.isEmpty() || !drop->possibleActions().testFlag(Qt::CopyAction)) {
        // Controls handle other drags as they always did; the window
        // itself refuses them, so no drop cursor is shown over it.
        return false;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        QMetaObject::invokeMethod(
            this, [this, path] { emit dropped(path); }, Qt::QueuedConnection);
    }
    return true;
}
