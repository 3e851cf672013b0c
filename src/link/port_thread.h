// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/frame_sending.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class PortLibrary;

// Runs the port library on a thread of its own, so that the window goes on
// answering while a frame waits for a slow or stuck line, and so that the
// pauses between the bytes keep their length whatever the window does.
//
// Every call of the library is made on that thread, one after the other in
// the order the window asks for them: runAndWait() returns once everything
// queued before it and its own work are done; a frame is queued and the
// window goes on. The thread starts with the first call.
class PortThread : public QObject
{
    Q_OBJECT

public:
    // How long one frame may wait for the line in all: about four times the
    // 73 ms that 24 bytes take at 9600 baud (25 ms on the line, 48 ms of
    // pauses).
    static constexpr int FrameTimeLimit = 300;
    // Frames queued at most, the one going out included: a click while one
    // goes out and one waits behind it sends nothing.
    static constexpr int MostQueuedFrames = 2;

    explicit PortThread(std::shared_ptr<PortLibrary> library, QObject *parent = nullptr);
    // Lets the queued frames go out, each within its limit, and closes the
    // port; only then the thread ends.
    ~PortThread() override;

    // Runs `work` with the library on the port's thread, after everything
    // queued before it, and returns when it has run.
    void runAndWait(const std::function<void(PortLibrary &)> &work);

    // Queues `frame` behind what is queued (sendFrame(), FrameTimeLimit).
    // False, and nothing queued, while MostQueuedFrames are queued already.
    bool queueFrame(BoardFrame frame);

    // Offers `frame` as the newest state of something that changes often
    // (the grid while it is sent live): newest wins. The frame goes out in
    // its turn like a queued one, but while it still waits, a newer offer
    // takes its place instead of queuing behind it; once it is going out, a
    // newer offer waits and goes out as one frame when it is done. So there
    // is never more than one such frame waiting, and the last one sent is
    // the newest offered. A frame of queueFrame() is never replaced: an
    // offer after it waits behind it. Called on the window's thread, as the
    // other calls are.
    void offerNewestFrame(BoardFrame frame);

    // What became of an offered frame.
    enum class OfferOutcome {
        Sent,      // it went out whole
        NotSent,   // it found no room on the line within its limit
        Replaced,  // a newer offer took its place while it waited
        Withdrawn, // withdrawNewestFrame() took it back while it waited
    };
    using OfferDone = std::function<void(OfferOutcome)>;
    // The same, and `done` is told once what became of the frame: on the
    // port's thread when it was sent or not, on the caller's when it was
    // replaced or withdrawn.
    void offerNewestFrame(BoardFrame frame, OfferDone done);
    // Takes back the offered frame that still waits, if there is one; a
    // frame already going out is finished.
    void withdrawNewestFrame();

    // A stall on the line is reported again, as for a newly opened port.
    // Call it between runAndWait() and the next frame.
    void forgetStall() { m_stallReported = false; }

    // Wraps `notice` into a function that may be called on any thread and
    // runs `notice` on the window's thread. A function wrapped later makes
    // this one out of date: a notice of it still on its way is dropped.
    std::function<void()> noticeOnWindowThread(std::function<void()> notice);

    // What the window and the modes without one say of lineStalled().
    static QString stalledLineText();

signals:
    // A frame found no room on the line within its limit and was dropped.
    // Once per stall: until a frame goes out whole again, or forgetStall(),
    // further dropped frames say nothing.
    void lineStalled();

private:
    void startIfNeeded();
    // `counted`: one of queueFrame()'s, counted in m_queuedFrames.
    bool sendQueuedFrame(const BoardFrame &frame, bool counted);
    void closeNewestFrameSlot();

    // The newest offered frame, until the port's thread takes it to send.
    struct NewestFrameSlot
    {
        std::optional<BoardFrame> frame;
        OfferDone done; // may be empty
    };

    std::shared_ptr<PortLibrary> m_library;
    QThread m_thread;
    QObject m_worker; // lives on m_thread: what is queued to it runs there
    std::atomic<int> m_queuedFrames{0};
    std::atomic<bool> m_stallReported{false};
    std::atomic<int> m_latestNotice{0};
    std::mutex m_slotMutex;
    // The slot a newer offer may still replace; none once its frame was
    // taken, or once something was queued behind it.
    std::shared_ptr<NewestFrameSlot> m_openSlot;
};
