// What a process has mapped, read from /proc.
#pragma once

#include <fstream>
#include <string>

namespace tarvik::testing {

// Whether a file whose path holds `name` is mapped into the process (this one unless
// `pid` is given).
inline bool isMapped(const std::string& name, const std::string& pid = "self") {
    std::ifstream maps("/proc/" + pid + "/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(name) != std::string::npos) return true;
    }
    return false;
}

}  // namespace tarvik::testing
