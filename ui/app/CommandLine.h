// The program's command line: `tarvik [PORT[:BAUD]]`, --help and --version. It is read
// before any window system is reached, so that --help and --version work without one;
// the window system's own options are passed over here and left for it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

extern const std::string kUsage;

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::optional<std::string> choice;  // the port:baud to connect to at start
    bool reconnect = false;             // --reconnect: open a lost port again when it is back
    std::string error;                  // one line, for Action::Error
};

// `args` without the program's own name.
CommandLine parseCommandLine(std::span<const std::string_view> args);

// "tarvik 0.1".
std::string versionText();

}  // namespace tarvik
