/*
 * Feeds received bytes to an escape parser and then a graphics filter, carries out what the
 * executors accept and passes the rest on as text. drain() takes bytes from the ring in short
 * rounds, and the parser calls back into sequence() for each one it finishes. A graphics line goes
 * the same way through carryOutLine() or rejectLine(). The overlay takes its pixel size from the
 * text layer, so a change of font resizes both.
 */
#include "terminal/Terminal.h"

#include <algorithm>
#include <cstdint>

namespace tarvik {

// Members are built in the order the class declares them, so the text layer has its size before
// the overlay copies it.
Terminal::Terminal(const GlyphSource& glyphs, const Clock& clock, TerminalEvents& events)
    : clock_(clock),
      events_(events),
      textLayer_(glyphs.cellWidth(), glyphs.cellHeight()),
      screen_(attrs_, textLayer_, glyphs, events),
      overlay_(textLayer_.width(), textLayer_.height()),
      executor_(screen_, attrs_),
      drawing_(overlay_) {}

void Terminal::startUp() {
    screen_.erase(1, 1, kCols, kRows);
    overlay_.clear(0, 0, overlay_.width(), overlay_.height());
    screen_.setCursor(1, 1);
    overlayVisible_ = false;
    lastSyncTick_ = clock_.ticks();
}

void Terminal::setGlyphs(const GlyphSource& glyphs) {
    textLayer_.reset(glyphs.cellWidth(), glyphs.cellHeight());
    screen_.setGlyphs(glyphs);
    overlay_.resize(textLayer_.width(), textLayer_.height());
    clearText();
    overlay_.clear(0, 0, overlay_.width(), overlay_.height());
    screen_.setCursor(1, 1);
}

void Terminal::clearOverlay() {
    overlay_.clear(0, 0, overlay_.width(), overlay_.height());
    overlayVisible_ = false;
}

void Terminal::reset() {
    // Comes before clearText(), which blanks in the current background and would otherwise use the
    // old one.
    attrs_.resetRendition();
    overlay_.resetTools();
    screen_.setMargins(1, kRows);
    executor_.resetMouse();
    clearText();
    clearOverlay();
    screen_.setCursor(1, 1);
}

bool Terminal::drain(ReceiveSource* more) {
    if (auto message = pendingMessage_.take()) {
        events_.showMessage(*message);
        return false;
    }
    const std::uint32_t start = clock_.ticks();
    std::size_t allowed = drainLimit_ != 0 ? drainLimit_ : SIZE_MAX;
    bool outOfTime = false;
    draining_ = true;
    while (allowed > 0) {
        // The ring is tested before the clock, so running out of time always leaves bytes waiting.
        if (ring_.empty() && (more == nullptr || more->refill(ring_) == 0)) break;
        drainNow_ = clock_.ticks();
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to
        // 0x0000000E is 30, which ends the drain.
        if (drainNow_ - start >= kDrainBudgetMs) {
            outOfTime = true;
            break;
        }
        // With a limit of 100 and 500 bytes waiting, the rounds ask for 64 and then 36.
        allowed -= drainRound(std::min({kBytesPerClockReading, ring_.waiting(), allowed}), allowed);
    }
    draining_ = false;
    return outOfTime;
}

std::size_t Terminal::drainRound(std::size_t most, std::size_t limit) {
    std::size_t taken = 0;
    // The ring's bytes lie in at most two pieces. Feeding calls out (answers to the
    // device, the bell); whatever that does to the ring, only bytes still waiting are
    // taken.
    while (taken < most && !ring_.empty()) {
        const std::size_t n = parser_.advance(ring_.front(limit - taken), most - taken, *this);
        ring_.skip(std::min(n, ring_.waiting()));
        taken += n;
    }
    return taken;
}

void Terminal::sequence(EscapeParser::Step step) {
    if (!carryOut(step)) showRejected();
}

bool Terminal::carryOut(EscapeParser::Step step) {
    bool accepted = false;
    if (step == EscapeParser::Step::Csi) {
        accepted = executor_.execute(parser_.csi());
    } else if (step == EscapeParser::Step::Esc) {
        accepted = executor_.execute(parser_.escFinal());
    }
    // Anything else (an overlong sequence) is rejected as it is.
    if (!accepted) return false;
    // Answer and log line are made before accept(), while the parser still holds the sequence.
    if (const auto reply = executor_.reply(); !reply.empty()) events_.sendToDevice(reply);
    log_.add(CommandLog::kPassEsc, parser_.body());
    parser_.accept();
    lastSyncTick_ = draining_ ? drainNow_ : clock_.ticks();
    return true;
}

void Terminal::showRejected() {
    log_.add(CommandLog::kFailEsc, parser_.body());
    // These bytes enter behind the escape parser, so they cannot be taken for a sequence again,
    // but they can still open or continue a graphics command.
    for (std::uint8_t e : parser_.reject()) graphicsStage(e);
}

bool Terminal::carryOutLine() {
    const GraphicsResult result = drawing_.execute(graphics_.line());
    if (!result.accepted) return false;
    if (!result.reply.empty()) events_.sendToDevice(result.reply);
    log_.add(CommandLog::kPassDle, graphics_.line());
    overlayVisible_ = true;
    graphics_.accept();
    return true;
}

void Terminal::rejectLine() {
    log_.add(CommandLog::kFailDle, graphics_.line());
    // Going past the graphics filter keeps a refused line from opening a command again. An ENQ
    // among its bytes is still answered, not shown.
    for (std::uint8_t g : graphics_.reject()) deliver(g);
}

}  // namespace tarvik
