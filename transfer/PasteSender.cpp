/*
 * Feeds a cleaned text to the link in pieces, one at most per step(). Each step picks character or
 * line mode afresh from the time since the last sync, so a paste can change pace midway. The
 * position moves only after a successful write, so refused or offline steps lose nothing.
 */
#include "transfer/PasteSender.h"

#include <algorithm>

#include "core/PastePace.h"
#include "transfer/PasteText.h"

namespace tarvik {

bool PasteSender::start(std::string_view text) {
    std::string cleaned = cleanPasteText(text);
    if (cleaned.empty()) return false;
    queue_ = std::move(cleaned);
    pos_ = 1;
    return true;
}

void PasteSender::cancel() {
    queue_.clear();
    pos_ = 0;
}

void PasteSender::step(std::uint32_t lastRxTick, std::uint32_t lastSyncTick) {
    if (!isRunning()) {
        want(kIdleMs);
        return;
    }
    if (!link_.isOnline()) return;

    const std::uint32_t now = clock_.ticks();
    if (pos_ == 1) startTick_ = now;
    // Unsigned subtraction stays right when the tick counter wraps: now 5 and last 0xFFFFFFFB give
    // 10.
    const std::uint32_t msSinceRx = now - lastRxTick;
    const std::uint32_t msSinceSync = std::min(now - lastSyncTick, now - startTick_);
    if (pastesByCharacter(msSinceSync)) {
        charStep(msSinceRx);
    } else {
        lineStep(msSinceRx);
    }
    finishIfDone();
}

void PasteSender::want(int ms) {
    if (timer_.interval() != ms) timer_.setInterval(ms);
}

void PasteSender::charStep(std::uint32_t msSinceRx) {
    want(kCharMs);
    if (lastTaken_ == kCr && msSinceRx < kCharSilenceMs) return;
    if (send(1) && lastTaken_ == kCr) want(kAfterLineMs);
}

void PasteSender::lineStep(std::uint32_t msSinceRx) {
    want(kLineMs);
    if (msSinceRx <= kLineSilenceMs) return;
    const std::size_t from = pos_ - 1;
    const std::size_t cr = queue_.find(kCr, from);
    const std::size_t lineEnd = cr == std::string::npos ? queue_.size() : cr + 1;
    // A line of 300 bytes and its CR goes out as 255 and then 46, each piece after its own
    // silence.
    send(std::min(lineEnd - from, kMaxPiece));
}

// Writes the next `count` bytes as one write and moves past them if it went out.
bool PasteSender::send(std::size_t count) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(queue_.data()) + (pos_ - 1);
    lastTaken_ = bytes[count - 1];
    if (!link_.write({bytes, count})) return false;
    pos_ += count;
    return true;
}

void PasteSender::finishIfDone() {
    // The position is 1-based, so a queue of 3 bytes is finished at 4; at 3 the last byte still
    // waits.
    if (pos_ <= queue_.size()) return;
    cancel();
    lastTaken_ = 0;
}

}  // namespace tarvik
