/*
 * Ties a port to a link by comparing fully resolved paths while the device is present, then
 * follows that link later to get the device's current name.
 */
#include "serial/PortIdentity.h"

#include <filesystem>
#include <system_error>

#include "serial/SerialLink.h"

namespace tarvik {

namespace fs = std::filesystem;

PortIdentity identifyPort(std::string_view portName, std::string_view stableFolder) {
    PortIdentity identity{.portName = std::string(portName), .stableLink = {}};
    std::error_code error;
    const fs::path device = fs::canonical(devicePath(portName), error);
    if (error) return identity;
    for (fs::directory_iterator it(fs::path(stableFolder), error), end; !error && it != end;
         it.increment(error)) {
        // Kept apart from the loop's error, so one dangling link is skipped without ending the
        // scan.
        std::error_code linkError;
        if (fs::canonical(it->path(), linkError) == device && !linkError) {
            identity.stableLink = it->path().string();
            break;
        }
    }
    return identity;
}

std::optional<std::string> findPort(const PortIdentity& identity) {
    std::error_code error;
    if (!identity.stableLink.empty()) {
        const fs::path device = fs::canonical(identity.stableLink, error);
        // No fallback to portName, which another adapter may have taken by now.
        if (error) return std::nullopt;
        // /dev/ttyUSB1 gives "ttyUSB1"; /dev/pts/3 stays a full path.
        if (device.parent_path() == "/dev") return device.filename().string();
        return device.string();
    }
    if (!fs::exists(devicePath(identity.portName), error) || error) return std::nullopt;
    return identity.portName;
}

}  // namespace tarvik
