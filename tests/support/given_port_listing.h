#pragma once

#include "link/port_listing.h"

// A port listing that reports the ports a test gives it.
class GivenPortListing : public PortListing
{
public:
    explicit GivenPortListing(QList<FoundPort> ports = {}) : m_ports(std::move(ports)) {}
    void setPorts(QList<FoundPort> ports) { m_ports = std::move(ports); }
    QList<FoundPort> foundPorts() const override { return m_ports; }

private:
    QList<FoundPort> m_ports;
};

inline FoundPort foundPort(const QString &device)
{
    FoundPort port;
    port.device = device;
    return port;
}
