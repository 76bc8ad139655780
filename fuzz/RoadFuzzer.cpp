// Any byte sequence through the whole receive road: nothing may crash, read or write
// out of bounds, leave the screen state outside its ranges, or grow without limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "core/Clock.h"
#include "core/SyntheticGlyphs.h"
#include "core/Terminal.h"

namespace {

class NullHost final : public tarvik::TerminalHost {
  public:
    bool SerialWrite(std::span<const std::uint8_t> bytes) override {
        sent += bytes.size();
        return online;
    }
    void Beep(int, int) override {}
    void ShowMessage(const std::string&) override {}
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
    terminal->attrs.DimOption = (config >> 2) % 3;
    terminal->log.setVisible((config & 0x20) == 0);
    terminal->StartUp();

    std::span<const std::uint8_t> rest(data, size);
    if (!rest.empty()) rest = rest.subspan(1);
    // Chunks of varying size stand for the reads of the port between drain ticks.
    std::size_t chunk = 1;
    while (!rest.empty()) {
        const std::size_t n = std::min(rest.size(), chunk);
        terminal->ReceiveBytes(rest.first(n));
        terminal->Timer2Timer();
        rest = rest.subspan(n);
        chunk = chunk * 3 % 1021 + 1;
    }
    terminal->Timer2Timer();

    const tarvik::TextScreen& s = terminal->screen;
    check(s.CursorCol >= 1 && s.CursorCol <= 81);
    check(s.CursorRow >= 1 && s.CursorRow <= 24);
    check(s.MarginTop >= 1 && s.MarginTop < s.MarginBottom && s.MarginBottom <= 24);
    check(terminal->escape.EscBuffer().size() <= 250);
    check(terminal->ring.empty());
    check(terminal->log.lines().size() <= 999);
    check(terminal->attrs.CurrentFg >= 0 && terminal->attrs.CurrentFg <= 7);
    check(terminal->attrs.CurrentBg >= 0 && terminal->attrs.CurrentBg <= 7);
    return 0;
}
