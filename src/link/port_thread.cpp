// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/port_thread.h"

#include "link/port_library.h"

PortThread::PortThread(std::shared_ptr<PortLibrary> library, QObject *parent)
    : QObject(parent)
    , m_library(std::move(library))
{
    m_thread.setObjectName(QStringLiteral("port"));
    m_worker.moveToThread(&m_thread);
}

PortThread::~PortThread()
{
    if (!m_thread.isRunning())
        return; // the port was never used
    runAndWait([](PortLibrary &library) {
        library.whenPortLost(nullptr);
        library.CLOSECOM();
    });
    m_thread.quit();
    m_thread.wait();
}

void PortThread::startIfNeeded()
{
    if (!m_thread.isRunning())
        m_thread.start();
}

void PortThread::runAndWait(const std::function<void(PortLibrary &)> &work)
{
    closeNewestFrameSlot();
    startIfNeeded();
    QMetaObject::invokeMethod(
        &m_worker, [this, &work] { work(*m_library); }, Qt::BlockingQueuedConnection);
}

bool PortThread::queueFrame(BoardFrame frame)
{
    // Counted up here, on the window's thread alone, and down on the port's.
    if (m_queuedFrames.load() >= MostQueuedFrames)
        return false;
    ++m_queuedFrames;
    closeNewestFrameSlot();
    startIfNeeded();
    QMetaObject::invokeMethod(
        &m_worker, [this, frame = std::move(frame)] { sendQueuedFrame(frame, true); },
        Qt::QueuedConnection);
    return true;
}

void PortThread::offerNewestFrame(BoardFrame frame)
{
    std::shared_ptr<NewestFrameSlot> slot;
    {
        const std::lock_guard<std::mutex> lock(m_slotMutex);
        if (m_openSlot) {
            m_openSlot->frame = std::move(frame); // replaces the one waiting
            return;
        }
        slot = std::make_shared<NewestFrameSlot>();
        slot->frame = std::move(frame);
        m_openSlot = slot;
    }
    startIfNeeded();
    QMetaObject::invokeMethod(
        &m_worker,
        [this, slot] {
            std::optional<BoardFrame> newest;
            {
                const std::lock_guard<std::mutex> lock(m_slotMutex);
                newest.swap(slot->frame);
                // From now on a newer offer waits behind this frame.
                if (m_openSlot == slot)
                    m_openSlot.reset();
            }
            if (newest)
                sendQueuedFrame(*newest, false);
        },
        Qt::QueuedConnection);
}

void PortThread::closeNewestFrameSlot()
{
    const std::lock_guard<std::mutex> lock(m_slotMutex);
    m_openSlot.reset();
}

void PortThread::sendQueuedFrame(const BoardFrame &frame, bool counted)
{
    const bool sent = sendFrame(*m_library, frame, FrameTimeLimit);
    if (counted)
        --m_queuedFrames;
    if (sent)
        m_stallReported = false;
    else if (!m_stallReported.exchange(true))
        emit lineStalled(); // queued to the window's thread
}

std::function<void()> PortThread::noticeOnWindowThread(std::function<void()> notice)
{
    const int wrapped = ++m_latestNotice;
    return [this, wrapped, notice = std::move(notice)] {
        QMetaObject::invokeMethod(
            this,
            [this, wrapped, notice] {
                if (wrapped == m_latestNotice.load())
                    notice();
            },
            Qt::QueuedConnection);
    };
}
