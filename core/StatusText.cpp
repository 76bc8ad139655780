/*
 * Turns plain numbers into the short texts and 0xRRGGBB colours a terminal window shows. Nothing
 * is stored between calls, and the fixed-width fields all go through format(). The msUntil
 * functions mirror the thresholds of the text or colour they belong to, so a caller can wait
 * exactly until the display changes; a threshold must be changed in both.
 */
#include "core/StatusText.h"

#include <algorithm>
#include <cstdio>

#include "core/Grid.h"
#include "core/PastePace.h"

namespace tarvik {

namespace {

template <typename... Args>
std::string format(const char* pattern, Args... args) {
    // snprintf returns the length the whole text would have had, or a negative value on failure.
    // The clamp cuts an overlong text at 95 characters and turns a failure into an empty string.
    char buffer[96];
    const int n = std::snprintf(buffer, sizeof buffer, pattern, args...);
    return std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, 95)));
}

}  // namespace

std::string elapsedText(std::uint32_t ms) {
    // Ten digits with leading zeros; the texts are cut out of them, so 60,998 ms reads
    // 60.9s (tenths are cut off, not rounded).
    const std::string digits = format("%.10u", ms);
    if (ms < 1000) return digits.substr(7, 3) + "ms";
    // 12,345 ms is "0000012345": characters 5 and 6 give "12", character 7 gives "3", so it reads
    // 12.3s.
    if (ms < 60999) return digits.substr(5, 2) + "." + digits.substr(7, 1) + "s";
    return ">1min";
}

std::uint32_t msUntilElapsedTextChanges(std::uint32_t ms) {
    if (ms < 1000) return 1;
    // At 12,345 ms the next tenth starts at 12,400, so 55 is returned. The cap matters in the last
    // tenth: 60,950 gives 49, because ">1min" starts at 60,999 and not at 61,000.
    if (ms < 60999) return std::min<std::uint32_t>((ms / 100 + 1) * 100, 60999) - ms;
    return 0u - ms;  // the count wraps round to 0 ms
}

std::string cursorStatusText(std::uint8_t lastShown, int row, int col, std::uint8_t lastKey) {
    return format("%.2X  row=%.2d  col=%.2d  key=%.2X", lastShown, row, col, lastKey);
}

std::string ringFillText(int percent) {
    return format("%.2d%%", percent);
}

std::uint32_t ringFillColour(int percent) {
    if (percent < 10) return 0xC0C0C0;
    if (percent < 40) return 0x00FFFF;
    if (percent < 70) return 0xFFFF00;
    return 0xFF0000;
}

std::string pasteQueueText(std::int64_t size, std::int64_t pos) {
    // The clamp keeps the field six digits wide; a position past the size shows as 000000.
    return format("[%.6lld]",
                  static_cast<long long>(std::clamp<std::int64_t>(size - pos, 0, 999999)));
}

std::uint32_t pasteModeColour(std::uint32_t msSinceSync) {
    return pastesByCharacter(msSinceSync) ? 0x00FFFF : 0x00FF00;
}

std::uint32_t msUntilPasteModeColourChanges(std::uint32_t msSinceSync) {
    // The 500 must agree with the switch in pastesByCharacter(): at 500 ms the answer is 1. Past
    // it, the colour returns only when the 32-bit count wraps to 0.
    return msSinceSync <= 500 ? 501 - msSinceSync : 0u - msSinceSync;
}

std::string mouseCellText(int col, int row) {
    return format("(%.2d,%.2d)", std::clamp(col, 1, kCols), std::clamp(row, 1, kRows));
}

std::string commandStatusText(int fg, int bg, int marginTop, int marginBottom, bool mouseReporting,
                              MouseEncoding encoding) {
    std::string text =
        format("FG=%.1d  BG=%.1d  TM=%.2d  BM=%.2d", fg, bg, marginTop, marginBottom);
    // The encoding is left out while reporting is off, whatever its value.
    if (mouseReporting) {
        switch (encoding) {
            case MouseEncoding::X10:
                text += "  X10";
                break;
            case MouseEncoding::Sgr:
                text += "  SGR";
                break;
            case MouseEncoding::Urxvt:
                text += "  URXVT";
                break;
            default:
                text += "  ???";
                break;
        }
    }
    return text;
}

std::string offlineCaption() {
    return std::string(kProgramName) + "   " + kBuildText;
}

std::string onlineTitle(const std::string& portName, std::uint32_t baud) {
    return portName + ":" + std::to_string(baud);
}

std::string onlineCaption(const std::string& portName, std::uint32_t baud) {
    return onlineTitle(portName, baud) + "   " + kProgramName + "   " + kBuildText;
}

}  // namespace tarvik
