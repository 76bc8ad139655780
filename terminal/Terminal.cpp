#include "terminal/Terminal.h"

namespace tarvik {

Terminal::Terminal(const GlyphSource& glyphs, const Clock& clock, TerminalHost& host)
    : textLayer(glyphs.cellWidth(), glyphs.cellHeight()),
      screen(attrs, textLayer, glyphs, host),
      gfx(textLayer.width(), textLayer.height()),
      escape(screen, attrs, log, host, clock, ticks_.lastSyncTick),
      graphics(gfx, log, host, overlayVisible),
      clock_(clock),
      host_(host) {}

void Terminal::startUp() {
    screen.erase(1, 1, 80, 24);
    gfx.clear(0, 0, gfx.width(), gfx.height());
    screen.setCursor(1, 1);
    overlayVisible = false;
    const std::uint32_t now = clock_.ticks();
    ticks_.lastRxTick = now;
    ticks_.lastTxTick = now;
    ticks_.lastSyncTick = now;
}

void Terminal::drain() {
    if (auto message = pendingError_.take()) {
        host_.showMessage(*message);
        return;
    }
    const std::uint32_t start = clock_.ticks();
    while (clock_.ticksSince(start) < kDrainBudgetMs && !ring.empty()) feed(ring.take());
}

}  // namespace tarvik
