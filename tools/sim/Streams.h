// The two non-interactive ways of driving the line: a flood of generated output and
// the replay of a recorded stream.
#pragma once

#include <cstdint>
#include <string>

#include "tools/sim/PtyLine.h"

namespace tarvik::sim {

// One repeating block of the flood: text in colours, cursor moves, erases, graphics
// lines; every sequence in it is complete.
std::string FloodBlock();
// Exactly `total` bytes: whole blocks, then plain text, so no sequence is cut off.
std::string FloodTail(std::uint64_t remaining);

struct StreamResult {
    std::uint64_t written = 0;
    bool complete = false;  // false when the line closed or a stop came first
};

StreamResult Flood(Line& line, std::uint64_t total);
// `bytesPerSecond` 0 writes everything at once.
StreamResult Replay(Line& line, const std::string& bytes, std::uint64_t bytesPerSecond);

}  // namespace tarvik::sim
