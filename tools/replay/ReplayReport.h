// What a replay prints at the end: the terminal's final state as JSON, or its screen
// as readable text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/Terminal.h"

namespace tarvik::replay {

// One JSON object (no trailing newline): screen, cursor, margins, attrs, mouse,
// overlay, sent (hex), sent_total, sent_cut, log and last_shown_char. `sent` is the
// start of what was sent, `sentTotal` the count of every byte sent: sent_cut says that
// sent holds fewer.
std::string reportJson(const Terminal& terminal, std::string_view sent, std::uint64_t sentTotal);

// The 24 rows of grid in UTF-8, one line each: bytes 128-255 as code page 437,
// control bytes as '.', trailing blanks removed.
std::string readableScreen(const Terminal& terminal);

}  // namespace tarvik::replay
