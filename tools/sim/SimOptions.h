// The command line of tarvik-sim.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvik::sim {

extern const std::string_view kSimUsage;

struct SimOptions {
    std::string link;                         // symlink made to the pseudo-terminal, if any
    std::chrono::milliseconds pause{50};      // the line editor's time after each CR
    std::optional<std::uint64_t> floodBytes;  // --flood: bytes to write, then idle
    std::string script;                       // --script: a recorded stream to replay
    std::string log;                          // --log: file that records what came in
    std::uint64_t rate = 11520;               // --rate: bytes a second for --script; 0 = at once
    bool help = false;
};

struct ParsedSimOptions {
    SimOptions options;
    std::string error;  // empty when the command line was good
};

ParsedSimOptions ParseSimOptions(std::span<const std::string_view> args);

}  // namespace tarvik::sim
