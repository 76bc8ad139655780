// The system's serial ports as Qt Serial Port lists them: the inside of the ports module
// (on Windows, built into the program).
#pragma once

#include "ui/platform/PortLister.h"

namespace tarvik {

class SerialPortLister final : public PortLister {
  public:
    QList<SystemPort> ports() override;
};

}  // namespace tarvik
