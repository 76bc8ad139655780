// Any byte sequence through the whole receive road: nothing may crash, read or write
// out of bounds, leave the screen state outside its ranges, or grow without limit, and
// the state it ends in does not depend on how the bytes were split into reads and ticks,
// nor on whether they came through the drain or one by one through Terminal::feed.
// One configuration in sixteen overflows the ring instead: reads arrive faster than the
// ticks drain.
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/SyntheticGlyphs.h"
#include "terminal/RecordingEvents.h"
#include "terminal/Terminal.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

void check(bool ok) {
    if (!ok) std::abort();
}

// One terminal in the configuration the first byte picks: cell size, dimming option,
// whether the command window records and whether the link is up.
struct Road {
    explicit Road(std::uint8_t config) {
        static const tarvik::SyntheticGlyphs kFonts[] = {tarvik::SyntheticGlyphs(8, 12),
                                                         tarvik::SyntheticGlyphs(12, 16),
                                                         tarvik::SyntheticGlyphs(10, 18)};
        host.online = (config & 0x10) == 0;
        terminal = std::make_unique<tarvik::Terminal>(kFonts[config % 3], clock, host);
        terminal->setDimMode(static_cast<tarvik::DimMode>((config >> 2) % 3));
        terminal->log().setVisible((config & 0x20) == 0);
        terminal->startUp();
    }
    // Reads until one keeps less than it offered; every read keeps what fits.
    std::size_t receive(Bytes bytes) {
        const std::size_t room = tarvik::ReceiveRing::kSize - 1 - terminal->ring().waiting();
        const std::size_t kept = terminal->receive(bytes);
        check(kept == std::min(room, bytes.size()));
        check(terminal->ring().waiting() <= tarvik::ReceiveRing::kSize - 1);
        return kept;
    }
    void drainAll() {
        while (!terminal->ring().empty()) terminal->drain();
    }

    tarvik::FakeClock clock;
    tarvik::RecordingEvents host;
    std::unique_ptr<tarvik::Terminal> terminal;
};

void checkRanges(const tarvik::Terminal& terminal) {
    using tarvik::kCols;
    using tarvik::kRows;
    const tarvik::TextScreen& s = terminal.screen();
    check(s.cursorCol() >= 1 && s.cursorCol() <= kCols + 1);
    check(s.cursorRow() >= 1 && s.cursorRow() <= kRows);
    check(s.marginTop() >= 1 && s.marginTop() < s.marginBottom() && s.marginBottom() <= kRows);
    check(terminal.ring().empty());
    check(terminal.log().lines().size() <= 999);
    // No logged sequence or line is longer than its parser's bound: the number, the
    // label and at most 250 bytes.
    for (const auto& line : terminal.log().lines()) check(line.size() <= 8 + 11 + 250);
    const tarvik::Attributes& a = terminal.attributes();
    check(a.currentFg >= 0 && a.currentFg <= 7);
    check(a.currentBg >= 0 && a.currentBg <= 7);
}

bool sameBitmap(const tarvik::Bitmap& a, const tarvik::Bitmap& b) {
    const std::size_t n = static_cast<std::size_t>(a.width()) * a.height();
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), n * sizeof *a.data()) == 0;
}

// Everything the road leaves behind that a split of the input could change.
void checkSame(const Road& x, const Road& y, Bytes stream) {
    const tarvik::Terminal& a = *x.terminal;
    const tarvik::Terminal& b = *y.terminal;
    check(std::ranges::equal(a.screen().grid(), b.screen().grid()));
    check(a.screen().cursorCol() == b.screen().cursorCol());
    check(a.screen().cursorRow() == b.screen().cursorRow());
    check(a.screen().marginTop() == b.screen().marginTop());
    check(a.screen().marginBottom() == b.screen().marginBottom());
    check(a.screen().lastShownChar() == b.screen().lastShownChar());
    const tarvik::Attributes& p = a.attributes();
    const tarvik::Attributes& q = b.attributes();
    check(p.currentFg == q.currentFg && p.currentBg == q.currentBg);
    check(p.styleFlags == q.styleFlags && p.dim == q.dim && p.reverse == q.reverse);
    check(a.inSequence() == b.inSequence() && a.inCommand() == b.inCommand());
    check(a.overlayVisible() == b.overlayVisible());
    check(a.mouseReporting() == b.mouseReporting());
    check(x.host.sent == y.host.sent);
    check(std::ranges::equal(a.log().lines(), b.log().lines()));
    // Only a graphics command line, which starts with DLE, draws on the overlay.
    if (std::ranges::find(stream, 0x10) != stream.end())
        check(sameBitmap(a.overlay().bitmap(), b.overlay().bitmap()));
}

// Reads of varying size, each drained before the next, against one read drained over
// ticks of a clock that moves on with every look, so that the budget ends mid-stream, and
// against every byte fed on its own, outside any drain.
void splitRun(std::uint8_t config, Bytes stream) {
    Road pieces(config);
    std::size_t chunk = 1;
    for (Bytes rest = stream; !rest.empty();) {
        const std::size_t n = std::min(rest.size(), chunk);
        check(pieces.receive(rest.first(n)) == n);
        pieces.terminal->drain();
        pieces.drainAll();
        rest = rest.subspan(n);
        chunk = chunk * 3 % 1021 + 1;
    }
    Road ticks(config);
    ticks.clock.setStep(1);
    check(ticks.receive(stream) == stream.size());
    ticks.drainAll();
    Road single(config);
    for (const std::uint8_t b : stream) single.terminal->feed(b);
    checkRanges(*pieces.terminal);
    checkRanges(*ticks.terminal);
    checkRanges(*single.terminal);
    checkSame(pieces, ticks, stream);
    checkSame(pieces, single, stream);
}

// The stream offered over and over, faster than it drains: each read keeps what fits
// and drops the rest. The bytes the ticks took, fed to a ring that never fills, give the
// same end.
void overflowRun(std::uint8_t config, Bytes stream) {
    Road flood(config);
    flood.clock.setStep(1);
    std::vector<std::uint8_t> kept;
    const auto offer = [&] {
        const std::size_t n = flood.receive(stream);
        kept.insert(kept.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
        return n == stream.size();
    };
    while (offer()) {
    }
    check(flood.terminal->ring().waiting() == tarvik::ReceiveRing::kSize - 1);
    for (int tick = 0; tick < 8; ++tick) {
        flood.terminal->drain();
        offer();
    }
    // What the ticks left is dropped, as a disconnect drops it; the road took the rest.
    kept.resize(kept.size() - flood.terminal->ring().waiting());
    flood.terminal->discardReceived();

    Road calm(config);
    for (Bytes rest = kept; !rest.empty();) {
        const std::size_t n = calm.receive(rest.first(std::min<std::size_t>(rest.size(), 65535)));
        rest = rest.subspan(n);
        calm.drainAll();
    }
    checkRanges(*flood.terminal);
    checkSame(flood, calm, stream);
}

}  // namespace

// Every input builds two terminals, whose screens are large blocks. Kept in the heap
// between inputs instead of going back to the system each time, they cost no page faults;
// those cost more than the road itself.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t config = size > 0 ? data[0] : 0;
    const Bytes stream = size > 0 ? Bytes(data + 1, size - 1) : Bytes();
    if ((config & 0xC3) == 0xC3 && !stream.empty()) {
        overflowRun(config, stream);
    } else {
        splitRun(config, stream);
    }
    return 0;
}
