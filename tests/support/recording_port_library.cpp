// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recording_port_library.h"

#include <chrono>

// Stands in for the port library and writes down each call as a line of text instead of driving a
// line. The code under test calls the port functions, while the test reads copies of the records
// and sets the failure to report. Because the two may run on different threads, m_mutex guards the
// records, the failure, the callback and the hold on sending.
QStringList RecordingPortLibrary::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void RecordingPortLibrary::forget()
{
    std::lock_guard lock(m_mutex);
    // Only the calls are dropped; the definitions passed to OPENCOM stay.
    m_calls.clear();
}

QList<QByteArray> RecordingPortLibrary::definitions() const
{
    std::lock_guard lock(m_mutex);
    return m_definitions;
}

void RecordingPortLibrary::setFailure(const OpenFailure &failure)
{
    std::lock_guard lock(m_mutex);
    m_failure = failure;
}

void RecordingPortLibrary::loseDevice()
{
    // Copied under the lock but called after its release, so that the callback may itself use
    // methods here that take m_mutex.
    std::function<void()> lost;
    {
        std::lock_guard lock(m_mutex);
        lost = m_lost;
    }
    if (lost)
        lost();
}

void RecordingPortLibrary::holdSending()
{
    std::lock_guard lock(m_mutex);
    m_sendingHeld = true;
}

void RecordingPortLibrary::letSendingGo()
{
    {
        std::lock_guard lock(m_mutex);
        m_sendingHeld = false;
    }
    // Wakes every SENDBYTE that waits; the flag is cleared first, since each checks it again on
    // waking.
    m_sendingGoes.notify_all();
}

void RecordingPortLibrary::record(const QString &call)
{
    std::lock_guard lock(m_mutex);
    m_calls << call;
}

std::int16_t RecordingPortLibrary::OPENCOM(const QByteArray &definition)
{
    {
        std::lock_guard lock(m_mutex);
        m_definitions << definition;
    }
    // record() takes m_mutex itself, so the block above has to release it first.
    record(QStringLiteral("OPENCOM ") + QString::fromLocal8Bit(definition));
    return m_openResult;
}

void RecordingPortLibrary::CLOSECOM()
{
    record(QStringLiteral("CLOSECOM"));
}

void RecordingPortLibrary::TIMEOUTS(std::int16_t milliseconds)
{
    record(QStringLiteral("TIMEOUTS %1").arg(milliseconds));
}

void RecordingPortLibrary::TIMEINIT()
{
    record(QStringLiteral("TIMEINIT"));
}

void RecordingPortLibrary::DTR(std::int16_t on)
{
    record(QStringLiteral("DTR %1").arg(on));
}

void RecordingPortLibrary::RTS(std::int16_t on)
{
    record(QStringLiteral("RTS %1").arg(on));
}

void RecordingPortLibrary::SENDBYTE(std::int16_t value)
{
    {
        std::unique_lock lock(m_mutex);
        // Returns at once when nothing is held. Otherwise the lock is released during the wait, so
        // letSendingGo() can get in.
        if (!m_sendingGoes.wait_for(lock, std::chrono::milliseconds(HoldLimitMs),
                                    [this] { return !m_sendingHeld; })) {
            // Lifts the hold for later bytes too; otherwise each of them would wait the full
            // HoldLimitMs again.
            m_sendingHeld = false;
            qWarning("RecordingPortLibrary: the sending was held for %d ms, and nobody let it "
                     "go; it goes now",
                     HoldLimitMs);
        }
    }
    record(QStringLiteral("SENDBYTE %1").arg(value));
}

void RecordingPortLibrary::DELAY(double milliseconds)
{
    record(QStringLiteral("DELAY %1").arg(milliseconds));
}

OpenFailure RecordingPortLibrary::lastOpenFailure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

void RecordingPortLibrary::whenPortLost(std::function<void()> lost)
{
    std::lock_guard lock(m_mutex);
    m_lost = std::move(lost);
}
