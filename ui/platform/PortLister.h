// What the system knows of its serial ports, and the source that lists them. On Linux the
// source lives in a module of its own (libtarvik_ports.so, linked to Qt Serial Port and,
// through it, libudev) that PortList loads at the first listing, so that a program that
// never lists the ports never loads those libraries.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace tarvik {

// What the system knows of one serial port, each text empty where it knows nothing.
struct PortDetails {
    QString description;
    QString manufacturer;
    QString serialNumber;
    std::optional<quint16> vendorId;  // USB
    std::optional<quint16> productId;
};

// One port the system lists: the name the connect dialog shows, and what is known of it.
struct SystemPort {
    QString name;
    PortDetails details;
};

class PortLister {
  public:
    virtual ~PortLister() = default;
    // Every serial port the system lists now, in no particular order.
    virtual QList<SystemPort> ports() = 0;
};

// The module's one entry point, looked up by this name: a new lister, the caller's to
// delete.
using MakePortLister = PortLister* (*)();
inline constexpr const char* kMakePortListerSymbol = "tarvikMakePortLister";
inline constexpr const char* kPortsModuleName = "libtarvik_ports.so";

}  // namespace tarvik
