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

// A port choice as the user would give one here, for examples in help texts.
#ifdef _WIN32
inline constexpr std::string_view kExamplePortChoice = "COM3:115200";
#else
inline constexpr std::string_view kExamplePortChoice = "/dev/ttyUSB0:115200";
#endif

}  // namespace tarvik
