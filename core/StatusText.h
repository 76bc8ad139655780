// The texts of the status line and of the window caption, built from plain values so
// that the window only has to put them into its labels.
#pragma once

#include <cstdint>
#include <string>

#include "core/MouseEncoding.h"

namespace tarvik {

inline constexpr const char* kProgramName = "Quenlin";
inline constexpr const char* kBuildText = "(build: 25-nov-2017)      *** TEST VERSION ***";

// "007ms" below a second, "12.3s" below 60,999 ms, ">1min" from there on.
std::string elapsedText(std::uint32_t ms);

// How many milliseconds after `ms` elapsedText first gives another text: 1 below a second,
// the rest of the tenth below 60,999 ms, and from there on the wrap of the 32-bit count
// back to 0 ms, about 49.7 days later.
std::uint32_t msUntilElapsedTextChanges(std::uint32_t ms);

// The cursor block's blink phase at `tick`: true in the first half of every second of
// the tick counter.
inline bool blinkPhase(std::uint32_t tick) {
    return tick % 1000 < 500;
}
// How many milliseconds after `tick` the blink phase turns.
inline std::uint32_t msUntilBlinkPhaseTurns(std::uint32_t tick) {
    return 500 - tick % 500;
}

// "41  row=05  col=81  key=0D": last shown byte, cursor row and column, last key.
std::string cursorStatusText(std::uint8_t lastShown, int row, int col, std::uint8_t lastKey);

// "07%": the ring's fill, two digits.
std::string ringFillText(int percent);

// The fill marker's background, 0xRRGGBB: silver, aqua, yellow or red.
std::uint32_t ringFillColour(int percent);

// "[000123]": bytes of the paste still to send, limited to 0..999999.
std::string pasteQueueText(std::int64_t size, std::int64_t pos);

// The paste marker's background, 0xRRGGBB: aqua while the paste goes a character at a time
// (pastesByCharacter), lime while it goes a line at a time.
std::uint32_t pasteModeColour(std::uint32_t msSinceSync);
// How many milliseconds after `msSinceSync` pasteModeColour gives the other colour.
std::uint32_t msUntilPasteModeColourChanges(std::uint32_t msSinceSync);

// "(05,12)": the mouse cell limited to the screen; no cell yet (-1, -1) shows (01,01).
std::string mouseCellText(int col, int row);

// The command window's status: colours, margins and, while mice are reported, their
// encoding.
std::string commandStatusText(int fg, int bg, int marginTop, int marginBottom, bool mouseReporting,
                              MouseEncoding encoding);

// Window caption and the short title of the running program, offline or online.
std::string offlineCaption();
std::string onlineCaption(const std::string& portName, std::uint32_t baud);
std::string onlineTitle(const std::string& portName, std::uint32_t baud);

}  // namespace tarvik
