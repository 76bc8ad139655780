// Which device a port is, so that it can be found again after it went away: the path it
// was opened by, and for a USB adapter its name under /dev/serial/by-id, which carries the
// adapter's serial number and leads to whatever ttyUSBn the adapter has now.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

inline constexpr std::string_view kStableLinkFolder = "/dev/serial/by-id";

struct PortIdentity {
    std::string portName;    // as it was opened: "ttyUSB0", "/tmp/sim"
    std::string stableLink;  // the link in the stable folder that led to it; empty for none
};

// Looks, while the port is there, for the link in `stableFolder` that leads to it.
PortIdentity identifyPort(std::string_view portName,
                          std::string_view stableFolder = kStableLinkFolder);

// The port name to open the device by, if it is there now: where its stable link leads
// ("ttyUSB1" for a device straight under /dev), or, for a device without one, its own
// name while that leads to something.
std::optional<std::string> findPort(const PortIdentity& identity);

}  // namespace tarvik
