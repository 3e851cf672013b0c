// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/port_thread.h"

#include "link/port_library.h"

#include <utility>

// Hands all work to a worker object that lives on its own thread, so that this thread's event
// queue alone sets the order of blocking calls, counted frames and offered frames. An offered
// frame waits in a shared slot, which its queued call empties when its turn comes; until then a
// newer offer changes the content without queuing again. Other work closes the slot before it is
// queued, so that a later offer cannot overtake it. m_slotMutex guards the slot, and the callbacks
// run after it is released.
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
        // Cleared first, so that a loss noticed from here on calls nothing back.
        library.whenPortLost(nullptr);
        library.CLOSECOM();
    });
    m_thread.quit();
    // A QThread must not be destroyed while it runs, and the queued calls use the members.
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
    // Capturing `work` by reference is fine because this call blocks; made on the port's thread
    // itself, it would deadlock.
    QMetaObject::invokeMethod(
        &m_worker, [this, &work] { work(*m_library); }, Qt::BlockingQueuedConnection);
}

bool PortThread::queueFrame(BoardFrame frame)
{
    // Counted up here, on the window's thread alone, and down on the port's.
    if (m_queuedFrames.load() >= MostQueuedFrames)
        return false;
    // Counted before queuing, or the port's thread could count down first.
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
    offerNewestFrame(std::move(frame), OfferDone());
}

void PortThread::offerNewestFrame(BoardFrame frame, OfferDone done)
{
    std::shared_ptr<NewestFrameSlot> slot;
    OfferDone replaced;
    {
        const std::lock_guard<std::mutex> lock(m_slotMutex);
        if (m_openSlot) {
            m_openSlot->frame = std::move(frame); // replaces the one waiting
            replaced = std::exchange(m_openSlot->done, std::move(done));
        } else {
            slot = std::make_shared<NewestFrameSlot>();
            slot->frame = std::move(frame);
            slot->done = std::move(done);
            m_openSlot = slot;
        }
    }
    // No new slot means a call is already queued. With A, B and C offered while the line is busy,
    // A's call sends C, and A and B are told Replaced.
    if (!slot) {
        if (replaced)
            replaced(OfferOutcome::Replaced);
        return;
    }
    startIfNeeded();
    QMetaObject::invokeMethod(
        &m_worker,
        [this, slot] {
            std::optional<BoardFrame> newest;
            OfferDone done;
            {
                const std::lock_guard<std::mutex> lock(m_slotMutex);
                // Taken under the lock, so that no offer can change a frame being sent.
                newest.swap(slot->frame);
                done = std::exchange(slot->done, OfferDone());
                // From now on a newer offer waits behind this frame.
                if (m_openSlot == slot)
                    m_openSlot.reset();
            }
            if (!newest)
                return; // withdrawn
            const bool sent = sendQueuedFrame(*newest, false);
            if (done)
                done(sent ? OfferOutcome::Sent : OfferOutcome::NotSent);
        },
        Qt::QueuedConnection);
}

void PortThread::withdrawNewestFrame()
{
    OfferDone withdrawn;
    {
        const std::lock_guard<std::mutex> lock(m_slotMutex);
        if (!m_openSlot)
            return;
        // The queued call cannot be recalled; it finds the slot empty and returns.
        m_openSlot->frame.reset();
        withdrawn = std::exchange(m_openSlot->done, OfferDone());
        m_openSlot.reset();
    }
    if (withdrawn)
        withdrawn(OfferOutcome::Withdrawn);
}

void PortThread::closeNewestFrameSlot()
{
    const std::lock_guard<std::mutex> lock(m_slotMutex);
    // Only this reference goes: the queued call holds the slot too, so its frame is still sent.
    m_openSlot.reset();
}

bool PortThread::sendQueuedFrame(const BoardFrame &frame, bool counted)
{
    const bool sent = sendFrame(*m_library, frame, FrameTimeLimit);
    if (counted)
        --m_queuedFrames;
    if (sent)
        m_stallReported = false;
    else if (!m_stallReported.exchange(true))
        emit lineStalled(); // queued to the window's thread
    return sent;
}

std::function<void()> PortThread::noticeOnWindowThread(std::function<void()> notice)
{
    // After wrapping 1 and then 2, a late notice 1 finds 2 here and is dropped.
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

QString PortThread::stalledLineText()
{
    return QStringLiteral("Die Schnittstelle nimmt keine Daten an. Das Muster wurde nicht "
                          "übertragen.");
}
