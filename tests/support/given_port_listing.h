// SPDX-FileCopyrightText: The Mustergenerator authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/port_listing.h"

// A port listing that reports the ports a test gives it; the test may
// change them between reads, as ports come and go.
class GivenPortListing : public PortListing
{
public:
    explicit GivenPortListing(QList<FoundPort> ports = {})
        : m_ports(std::move(ports))
    {}
    void setPorts(QList<FoundPort> ports) { m_ports = std::move(ports); }
    QList<FoundPort> &ports() { return m_ports; }
    QList<FoundPort> foundPorts() const override
    {
        ++reads;
        return m_ports;
    }

    // How often the ports have been read.
    mutable int reads = 0;

private:
    QList<FoundPort> m_ports;
};

inline FoundPort foundPort(const QString &device)
{
    FoundPort port;
    port.device = device;
    return port;
}
