#include "recording_port_library.h"

std::int16_t RecordingPortLibrary::OPENCOM(const QByteArray &definition)
{
    m_definitions << definition;
    m_calls << QStringLiteral("OPENCOM ") + QString::fromLocal8Bit(definition);
    return m_openResult;
}

void RecordingPortLibrary::CLOSECOM()
{
    m_calls << QStringLiteral("CLOSECOM");
}

void RecordingPortLibrary::TIMEOUTS(std::int16_t milliseconds)
{
    m_calls << QStringLiteral("TIMEOUTS %1").arg(milliseconds);
}

void RecordingPortLibrary::TIMEINIT()
{
    m_calls << QStringLiteral("TIMEINIT");
}

void RecordingPortLibrary::DTR(std::int16_t on)
{
    m_calls << QStringLiteral("DTR %1").arg(on);
}

void RecordingPortLibrary::RTS(std::int16_t on)
{
    m_calls << QStringLiteral("RTS %1").arg(on);
}

void RecordingPortLibrary::SENDBYTE(std::int16_t value)
{
    m_calls << QStringLiteral("SENDBYTE %1").arg(value);
}

void RecordingPortLibrary::DELAY(double milliseconds)
{
    m_calls << QStringLiteral("DELAY %1").arg(milliseconds);
}
