// The ports module's entry point: PortList finds it by name once the module is loaded.
#include <QtGlobal>

#include "ui/platform/SerialPortLister.h"

extern "C" Q_DECL_EXPORT tarvik::PortLister* tarvikMakePortLister() {
    return new tarvik::SerialPortLister;
}
