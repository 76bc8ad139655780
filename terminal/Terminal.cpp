#include "terminal/Terminal.h"

#include <algorithm>
#include <cstdint>

namespace tarvik {

Terminal::Terminal(const GlyphSource& glyphs, const Clock& clock, TerminalEvents& events)
    : clock_(clock),
      events_(events),
      textLayer_(glyphs.cellWidth(), glyphs.cellHeight()),
      screen_(attrs_, textLayer_, glyphs, events),
      overlay_(textLayer_.width(), textLayer_.height()),
      executor_(screen_, attrs_),
      graphics_(overlay_, *this) {}

void Terminal::startUp() {
    screen_.erase(1, 1, kCols, kRows);
    overlay_.clear(0, 0, overlay_.width(), overlay_.height());
    screen_.setCursor(1, 1);
    overlayVisible_ = false;
    const std::uint32_t now = clock_.ticks();
    ticks_.lastRxTick = now;
    ticks_.lastTxTick = now;
    ticks_.lastSyncTick = now;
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

void Terminal::reset(ResetHooks& outside) {
    outside.stopCapture();
    discardReceived();
    outside.cancelPaste();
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
        if (ring_.empty() && (more == nullptr || more->refill(ring_) == 0)) break;
        drainNow_ = clock_.ticks();
        if (drainNow_ - start >= kDrainBudgetMs) {
            outOfTime = true;
            break;
        }
        std::size_t n = std::min({kBytesPerClockReading, ring_.waiting(), allowed});
        allowed -= n;
        // Feeding calls out (answers to the device, the bell); whatever that does to the
        // ring, only bytes still waiting are taken.
        while (n > 0 && !ring_.empty()) {
            const std::uint8_t b = ring_.take();
            --n;
            if (showsDirectly(b)) {
                screen_.putPrintable(b);
                continue;
            }
            feedFilters(b);
            // What only continues a sequence calls nothing out, so it is taken in one go.
            // The byte after it, which finishes the sequence unless the ring's piece ended
            // first, goes through the filters at once: the test above then sees mostly
            // bytes outside sequences, and its branch is rarely mispredicted.
            if (parser_.inSequence()) {
                const std::size_t taken = parser_.continueSequence(ring_.front(n));
                ring_.skip(taken);
                n -= taken;
                if (n > 0 && !ring_.empty()) {
                    --n;
                    feedFilters(ring_.take());
                }
            }
        }
    }
    draining_ = false;
    return outOfTime;
}

std::span<const std::uint8_t> Terminal::completeSequence(EscapeParser::Step step) {
    bool accepted = false;
    if (step == EscapeParser::Step::Csi) {
        accepted = executor_.execute(parser_.csi());
    } else if (step == EscapeParser::Step::Esc) {
        accepted = executor_.execute(parser_.escFinal());
    }
    // Anything else (an overlong sequence) is rejected as it is.
    if (!accepted) {
        log_.add(CommandLog::kFailEsc, parser_.body());
        return parser_.reject();
    }
    if (const auto reply = executor_.reply(); !reply.empty()) events_.sendToDevice(reply);
    log_.add(CommandLog::kPassEsc, parser_.body());
    parser_.accept();
    // An accepted sequence is a sign that the host and the terminal agree.
    ticks_.lastSyncTick = draining_ ? drainNow_ : clock_.ticks();
    return {};
}

void Terminal::commandAccepted(std::span<const std::uint8_t> line) {
    log_.add(CommandLog::kPassDle, line);
    overlayVisible_ = true;
}

void Terminal::commandRejected(std::span<const std::uint8_t> line) {
    log_.add(CommandLog::kFailDle, line);
}

}  // namespace tarvik
