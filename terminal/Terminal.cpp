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
        allowed -= drainRound(std::min({kBytesPerClockReading, ring_.waiting(), allowed}), allowed);
    }
    draining_ = false;
    return outOfTime;
}

std::size_t Terminal::drainRound(std::size_t most, std::size_t limit) {
    std::size_t taken = 0;
    // Feeding calls out (answers to the device, the bell); whatever that does to the
    // ring, only bytes still waiting are taken.
    while (taken < most && !ring_.empty()) {
        const std::uint8_t b = ring_.take();
        ++taken;
        if (showsDirectly(b)) {
            screen_.putPrintable(b);
            continue;
        }
        // Outside any sequence or command line, one branch on the byte finds the common
        // controls and the start of a sequence, and a whole sequence is read at once.
        if (!parser_.inSequence() && !graphics_.inCommand()) {
            switch (b) {
                case EscapeParser::kEsc:
                    if (const std::size_t rest = wholeSequence(limit - taken)) {
                        taken += rest;
                        continue;
                    }
                    break;
                case TextScreen::kBackspace:
                    screen_.backspace();
                    continue;
                case TextScreen::kTab:
                    screen_.horizontalTab();
                    continue;
                case TextScreen::kLineFeed:
                    if (graphics_.swallowingLf()) break;
                    screen_.newLine();
                    continue;
                case TextScreen::kCarriageReturn:
                    screen_.carriageReturn();
                    continue;
                default:
                    break;
            }
        }
        taken += feedSlowly(b, most - taken);
    }
    return taken;
}

std::size_t Terminal::wholeSequence(std::size_t most) {
    const std::size_t rest = parser_.readWhole(ring_.front(most));
    if (rest == 0) return 0;
    ring_.skip(rest);
    if (executor_.execute(parser_.csi())) {
        acceptSequence(drainNow_);
    } else {
        showRejected();
    }
    return rest;
}

void Terminal::showRejected() {
    for (std::uint8_t e : rejectSequence()) graphicsStage(e);
}

std::size_t Terminal::feedSlowly(std::uint8_t b, std::size_t most) {
    feedFilters(b);
    if (!parser_.inSequence()) return 0;
    // What only continues a sequence calls nothing out, so it is taken in one go. The
    // byte after it, which finishes the sequence unless the ring's piece ended first,
    // goes through the filters at once, so that the next byte the drain looks at is
    // mostly outside any sequence.
    std::size_t taken = parser_.continueSequence(ring_.front(most));
    ring_.skip(taken);
    if (taken < most && !ring_.empty()) {
        ++taken;
        feedFilters(ring_.take());
    }
    return taken;
}

std::span<const std::uint8_t> Terminal::completeSequence(EscapeParser::Step step) {
    bool accepted = false;
    if (step == EscapeParser::Step::Csi) {
        accepted = executor_.execute(parser_.csi());
    } else if (step == EscapeParser::Step::Esc) {
        accepted = executor_.execute(parser_.escFinal());
    }
    // Anything else (an overlong sequence) is rejected as it is.
    if (!accepted) return rejectSequence();
    acceptSequence(draining_ ? drainNow_ : clock_.ticks());
    return {};
}

std::span<const std::uint8_t> Terminal::rejectSequence() {
    log_.add(CommandLog::kFailEsc, parser_.body());
    return parser_.reject();
}

void Terminal::commandAccepted(std::span<const std::uint8_t> line) {
    log_.add(CommandLog::kPassDle, line);
    overlayVisible_ = true;
}

void Terminal::commandRejected(std::span<const std::uint8_t> line) {
    log_.add(CommandLog::kFailDle, line);
}

}  // namespace tarvik
