/*
 * Copies what Qt Serial Port reports into the plain structs of PortLister.h, asking the system
 * afresh at each call.
 */
#include "ui/platform/SerialPortLister.h"

#include <QSerialPortInfo>

namespace tarvik {

QList<SystemPort> SerialPortLister::ports() {
    QList<SystemPort> listed;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SystemPort port;
        port.name = info.portName();
        port.details.description = info.description();
        port.details.manufacturer = info.manufacturer();
        port.details.serialNumber = info.serialNumber();
        // Without the check an absent identifier would be stored as 0, not left empty, and look
        // like a real one.
        if (info.hasVendorIdentifier()) port.details.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier()) port.details.productId = info.productIdentifier();
        listed << port;
    }
    return listed;
}

}  // namespace tarvik
