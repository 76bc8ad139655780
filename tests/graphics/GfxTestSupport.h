// Shared pieces of the graphics tests: the recording host of the other tests, and the
// spelling of a command line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/TerminalFixture.h"

namespace tarvik::gfxtest {

using testing::RecordingHost;

// DLE, the text, CR: one command line as the host sends it.
inline std::string Cmd(std::string_view text) {
    return "\x10" + std::string(text) + "\r";
}

}  // namespace tarvik::gfxtest
