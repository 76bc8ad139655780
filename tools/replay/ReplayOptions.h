// The command line of tarvik-replay.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tarvik::replay {

struct ReplayOptions {
    bool json = false;
    int fontSize = 9;  // 9, 12 or 14: the preset cell font
    int fg = 7;        // defaultFg, 1..7
    int dim = 0;       // dimMode, 0..2
    bool offline = false;
    bool noLog = false;
    std::string textPng;  // empty: not written
    std::string gfxPng;
    std::string capture;  // empty: no capture file
    std::string file;     // empty or "-": standard input
    bool help = false;
};

struct ParsedOptions {
    ReplayOptions options;
    std::string error;  // empty when the command line was good
};

// `args` without the program name. Options and the file may come in any order; an
// option's value is the next argument or follows '='.
ParsedOptions parseReplayOptions(std::span<const std::string_view> args);

extern const std::string_view kReplayUsage;

}  // namespace tarvik::replay
