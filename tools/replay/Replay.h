// A replay: recorded host output fed through a whole terminal's receive road, then its
// final state reported and its layers pictured.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "terminal/Terminal.h"
#include "tools/replay/ReplayInput.h"
#include "tools/replay/ReplayOptions.h"

namespace tarvik::replay {

// Every byte, in order, through receive and onDrainTick, a ring's worth at a time
// so that nothing is dropped. The terminal's clock must not advance, or the drain
// budget would leave bytes behind.
void feedRecording(Terminal& terminal, std::span<const std::uint8_t> bytes);

// The whole input through feedRecording, each read's bytes as soon as they came: memory
// stays at one ring's worth however long the input is, and a pipe is followed live.
// False when a read failed (input.error() says why); what came before it was fed.
bool feedInput(Terminal& terminal, ReplayInput& input);

// The whole run after the command line was read and the input opened: the terminal built
// from the options, the input fed, the pictures written and the report written to
// standard output, which is closed then. Returns the exit status: 2 when the input could
// not be read or an output is the input itself (nothing is written then), 1 when an
// output could not be written whole; each failure is named on `err`. Needs a
// QGuiApplication for the cell font.
int runReplay(const ReplayOptions& options, ReplayInput& input, std::ostream& err);

}  // namespace tarvik::replay
