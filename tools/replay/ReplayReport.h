// What a replay prints at the end: the terminal's final state as JSON, or its screen
// as readable text.
#pragma once

#include <string>
#include <string_view>

#include "terminal/Terminal.h"

namespace tarvik::replay {

// One JSON object (no trailing newline): screen, cursor, margins, attrs, mouse,
// overlay, sent (hex), log and last_shown_char.
std::string reportJson(const Terminal& terminal, std::string_view sent);

// The 24 rows of grid in UTF-8, one line each: bytes 128-255 as code page 437,
// control bytes as '.', trailing blanks removed.
std::string readableScreen(const Terminal& terminal);

}  // namespace tarvik::replay
