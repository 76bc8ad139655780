// The serial device of the system the program runs on, and how a port name becomes the path
// it is opened by there.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "serial/SerialDevice.h"

namespace tarvik {

// A terminal line on POSIX, a communications port on Windows.
std::unique_ptr<SerialDevice> makeSystemSerialDevice();

// POSIX: "ttyUSB0" names /dev/ttyUSB0; a name with a '/' is a path already.
// Windows: "COM3" (and "COM10" alike) opens \\.\COM3; a name that starts with \\ is a path
// already.
std::string devicePath(std::string_view portName);

}  // namespace tarvik
