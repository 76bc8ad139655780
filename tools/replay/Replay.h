// A replay: recorded host output fed through a whole terminal's receive road, then its
// final state reported and its layers pictured.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "terminal/Terminal.h"
#include "tools/replay/ReplayOptions.h"

namespace tarvik::replay {

// Every byte, in order, through receive and onDrainTick, a ring's worth at a time
// so that nothing is dropped. The terminal's clock must not advance, or the drain
// budget would leave bytes behind.
void feedRecording(Terminal& terminal, std::span<const std::uint8_t> bytes);

// FeedRecording with a capture file at `capturePath` set as the screen's sink, so that
// the file gets what a capture would have recorded; an empty path feeds without one.
// False, with a message on `err`, when the file could not be created or written.
bool FeedCapturing(Terminal& terminal, std::span<const std::uint8_t> bytes,
                   const std::string& capturePath, std::ostream& err);

// The whole run after the command line was read: the terminal built from the options,
// the recording fed, the pictures written and the report printed on `out`. Returns the
// exit status. Needs a QGuiApplication for the cell font.
int runReplay(const ReplayOptions& options, std::span<const std::uint8_t> recording,
              std::ostream& out, std::ostream& err);

}  // namespace tarvik::replay
