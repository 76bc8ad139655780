/*
 * Chooses the serial device at compile time, and with it the rule turning port names into paths.
 */
#include "serial/SystemDevice.h"

#ifdef _WIN32
#include "serial/Win32SerialDevice.h"
#else
#include "serial/PosixSerialDevice.h"
#endif

namespace tarvik {

#ifdef _WIN32

std::unique_ptr<SerialDevice> makeSystemSerialDevice() {
    return std::make_unique<Win32SerialDevice>();
}

std::string devicePath(std::string_view portName) {
    if (portName.starts_with("\\\\")) return std::string(portName);
    // Without this prefix CreateFile finds COM1 to COM9 but not COM10.
    return "\\\\.\\" + std::string(portName);
}

#else

std::unique_ptr<SerialDevice> makeSystemSerialDevice() {
    return std::make_unique<PosixSerialDevice>();
}

std::string devicePath(std::string_view portName) {
    // A slash anywhere counts: serial/x stays relative and does not become /dev/serial/x.
    if (portName.find('/') != std::string_view::npos) return std::string(portName);
    return "/dev/" + std::string(portName);
}

#endif

}  // namespace tarvik
