#pragma once

#include "port_library.h"

#include <QStringList>

// A port library that only writes down each call with its arguments, in
// order, as text such as "OPENCOM COM3:9600,N,8,1", "DTR 1" or "DELAY 2".
class RecordingPortLibrary : public PortLibrary
{
public:
    // What OPENCOM answers; 0 stands for a port that cannot be opened.
    explicit RecordingPortLibrary(std::int16_t openResult = 1) : m_openResult(openResult) {}

    QStringList calls() const { return m_calls; }
    void forget() { m_calls.clear(); }
    // The definitions handed to OPENCOM, byte for byte.
    QList<QByteArray> definitions() const { return m_definitions; }

    // What lastOpenFailure() tells after a failed OPENCOM.
    void setFailure(const OpenFailure &failure) { m_failure = failure; }
    // The device goes away: the function given to whenPortLost runs.
    void loseDevice()
    {
        if (m_lost)
            m_lost();
    }

    std::int16_t OPENCOM(const QByteArray &definition) override;
    void CLOSECOM() override;
    void TIMEOUTS(std::int16_t milliseconds) override;
    void TIMEINIT() override;
    void DTR(std::int16_t on) override;
    void RTS(std::int16_t on) override;
    void SENDBYTE(std::int16_t value) override;
    void DELAY(double milliseconds) override;

    OpenFailure lastOpenFailure() const override { return m_failure; }
    void whenPortLost(std::function<void()> lost) override { m_lost = std::move(lost); }

private:
    std::int16_t m_openResult;
    QStringList m_calls;
    QList<QByteArray> m_definitions;
    OpenFailure m_failure;
    std::function<void()> m_lost;
};
