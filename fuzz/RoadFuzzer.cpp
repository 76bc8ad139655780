// Any byte sequence through the whole receive road: nothing may crash, read or write
// out of bounds, leave the screen state outside its ranges, or grow without limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "core/Clock.h"
#include "core/SyntheticGlyphs.h"
#include "terminal/Terminal.h"

namespace {

class NullHost final : public tarvik::TerminalEvents {
  public:
    bool sendToDevice(std::span<const std::uint8_t> bytes) override {
        sent += bytes.size();
        return online;
    }
    void bell() override {}
    void showMessage(const std::string&) override {}
    bool online = true;
    std::size_t sent = 0;
};

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the cell size, the dimming option and whether the command
    // window records, so every configuration gets its share.
    static const tarvik::SyntheticGlyphs kFonts[] = {tarvik::SyntheticGlyphs(8, 12),
                                                     tarvik::SyntheticGlyphs(12, 16),
                                                     tarvik::SyntheticGlyphs(10, 18)};
    const std::uint8_t config = size > 0 ? data[0] : 0;
    const tarvik::SyntheticGlyphs& glyphs = kFonts[config % 3];
    tarvik::FakeClock clock;
    NullHost host;
    host.online = (config & 0x10) == 0;
    auto terminal = std::make_unique<tarvik::Terminal>(glyphs, clock, host);
    terminal->attributes().dimMode = static_cast<tarvik::DimMode>((config >> 2) % 3);
    terminal->log().setVisible((config & 0x20) == 0);
    terminal->startUp();

    std::span<const std::uint8_t> rest(data, size);
    if (!rest.empty()) rest = rest.subspan(1);
    // Chunks of varying size stand for the reads of the port between drain ticks.
    std::size_t chunk = 1;
    while (!rest.empty()) {
        const std::size_t n = std::min(rest.size(), chunk);
        terminal->receive(rest.first(n));
        terminal->drain();
        rest = rest.subspan(n);
        chunk = chunk * 3 % 1021 + 1;
    }
    terminal->drain();

    using tarvik::kCols;
    using tarvik::kRows;
    const tarvik::TextScreen& s = terminal->screen();
    check(s.cursorCol() >= 1 && s.cursorCol() <= kCols + 1);
    check(s.cursorRow() >= 1 && s.cursorRow() <= kRows);
    check(s.marginTop() >= 1 && s.marginTop() < s.marginBottom() && s.marginBottom() <= kRows);
    check(terminal->ring().empty());
    check(terminal->log().lines().size() <= 999);
    // No logged sequence or line is longer than its parser's bound: the number, the
    // label and at most 250 bytes.
    for (const auto& line : terminal->log().lines()) check(line.size() <= 8 + 11 + 250);
    const tarvik::Attributes& a = terminal->attributes();
    check(a.currentFg >= 0 && a.currentFg <= 7);
    check(a.currentBg >= 0 && a.currentBg <= 7);
    return 0;
}
