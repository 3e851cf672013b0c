// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commands/picture_reading.h"

#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace PictureReading {

namespace {

// What the window's thread and a reading thread share. The thread writes
// the result and is done; the window's side may have gone (cancelled) by
// then, so the state lives as long as either needs it.
struct Shared
{
    std::atomic_bool cancelled{false};
    PictureFrames::Reading result;
};

// Threads still running, waited for at the end.
QMutex runningLock;
std::vector<QThread *> running;

void forget(QThread *thread)
{
    QMutexLocker lock(&runningLock);
    running.erase(std::remove(running.begin(), running.end(), thread), running.end());
}

} // namespace

PictureFrames::Reading run(QWidget *parent, Work work)
{
    auto shared = std::make_shared<Shared>();
    QThread *thread = QThread::create(
        [shared, work = std::move(work)] { shared->result = work(&shared->cancelled); });
    {
        QMutexLocker lock(&runningLock);
        running.push_back(thread);
    }

    QEventLoop loop;
    bool finished = false;
    QObject::connect(thread, &QThread::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // The thread deletes itself once done, whether anyone still waits.
    QObject::connect(thread, &QThread::finished, thread, [thread] {
        forget(thread);
        thread->deleteLater();
    });

    QPointer<QProgressDialog> progress;
    QTimer showProgress;
    showProgress.setSingleShot(true);
    QObject::connect(&showProgress, &QTimer::timeout, &loop, [&] {
        progress = new QProgressDialog(QStringLiteral("Das Bild wird gelesen …"),
                                       QStringLiteral("Abbrechen"), 0, 0, parent);
        progress->setObjectName(QStringLiteral("pictureProgress"));
        progress->setWindowTitle(QStringLiteral("Bild lesen"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(progress, &QProgressDialog::canceled, &loop, [&] {
            shared->cancelled = true;
            loop.quit();
        });
        progress->show();
    });
    showProgress.start(500);
    thread->start();
    loop.exec();
    showProgress.stop();
    if (progress)
        progress->close();

    if (finished) {
        // Its own goodbye (forget and deleteLater) is queued behind the
        // signal that ended the wait; it is no longer running now.
        thread->wait();
        forget(thread);
    } else {
        PictureFrames::Reading cancelled;
        cancelled.outcome = PictureFrames::Reading::Outcome::Cancelled;
        return cancelled;
    }
    return std::move(shared->result);
}

PictureFrames::Reading readFile(QWidget *parent, const QByteArray &nativeName, int stillTimeMs,
                                int framesAlready)
{
    return run(parent, [nativeName, stillTimeMs, framesAlready](const std::atomic_bool *cancelled) {
        return PictureFrames::read(nativeName, stillTimeMs, framesAlready, cancelled);
    });
}

int waitForAll()
{
    std::vector<QThread *> threads;
    {
        QMutexLocker lock(&runningLock);
        threads = running;
    }
    for (QThread *thread : threads) {
        thread->wait();
        // Its own deleteLater would come only from an event loop that no
        // longer runs; deleting it drops that pending deletion too.
        forget(thread);
        delete thread;
    }
    return int(threads.size());
}

} // namespace PictureReading
