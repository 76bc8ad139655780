// The paste's pace, one rule for the paste sender, which paces by it, and the status
// line, which colours the paste marker by it: a character at a time while the host was
// heard from (an escape sequence recognised) within the last kCharModeWindowMs, a line at
// a time otherwise.
#pragma once

#include <cstdint>

namespace tarvik {

inline constexpr std::uint32_t kCharModeWindowMs = 500;

constexpr bool pastesByCharacter(std::uint32_t msSinceSync) {
    return msSinceSync <= kCharModeWindowMs;
}

}  // namespace tarvik
