// The paste queue and its pacing. A timer calls step(); each step sends one byte, one
// line or nothing, at a pace that follows the host: a byte at a time with a long pause
// after every line while the host shows signs of screen work (recent escape sequences),
// a line at a time when it does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/Clock.h"

namespace tarvik {

// The serial link as the sender needs it.
class PasteLink {
  public:
    virtual ~PasteLink() = default;
    virtual bool isOnline() const = 0;
    // One write of all the bytes; false when nothing was sent (the link refused the
    // write or it failed). The sender offers the same bytes again on a later step.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
};

// The timer that calls step(). Assigning an interval starts its period afresh, which is
// why the sender assigns one only when it differs from the current one.
class PasteTimer {
  public:
    virtual ~PasteTimer() = default;
    virtual int interval() const = 0;
    virtual void setInterval(int ms) = 0;
};

class PasteSender {
  public:
    static constexpr int kIdleMs = 100;
    static constexpr int kCharMs = 15;
    static constexpr int kAfterLineMs = 330;
    static constexpr int kLineMs = 35;
    // Silence the host keeps before the next line, in each mode.
    static constexpr std::uint32_t kCharSilenceMs = 300;
    static constexpr std::uint32_t kLineSilenceMs = 30;
    static constexpr std::size_t kMaxPiece = 255;

    PasteSender(const Clock& clock, PasteLink& link, PasteTimer& timer)
        : clock_(clock), link_(link), timer_(timer), startTick_(clock.ticks()) {}

    // Cleans `text` and queues it, replacing a running paste. Text that cleans to
    // nothing starts nothing and leaves a running paste as it is; returns whether a
    // paste was started.
    bool start(std::string_view text);

    // Empties the queue; what was written stays sent.
    void cancel();

    bool isRunning() const { return pos_ != 0; }
    // 1-based index of the next byte to send, 0 while idle.
    std::size_t position() const { return pos_; }
    std::size_t size() const { return queue_.size(); }
    // Bytes not yet sent, the one waiting to go included.
    std::size_t remaining() const { return isRunning() ? queue_.size() - pos_ + 1 : 0; }

    // One tick of the timer. `lastRxTick` is when the host last sent anything,
    // `lastSyncTick` when an escape sequence was last recognised or the link came up; the
    // start of a paste is a sign of sync too, which the sender keeps itself.
    void step(std::uint32_t lastRxTick, std::uint32_t lastSyncTick);

    // When the latest paste began: the step at which its first byte waited to go (each
    // such step, while that byte is refused), which puts every paste in character mode at
    // its start. Until the first, the sender's making.
    std::uint32_t startTick() const { return startTick_; }

  private:
    void want(int ms);
    void charStep(std::uint32_t msSinceRx);
    void lineStep(std::uint32_t msSinceRx);
    bool send(std::size_t count);
    void finishIfDone();

    const Clock& clock_;
    PasteLink& link_;
    PasteTimer& timer_;
    std::string queue_;
    std::size_t pos_ = 0;         // 1-based; 0 while idle
    std::uint8_t lastTaken_ = 0;  // the last byte taken from the queue for a write
    std::uint32_t startTick_;
};

}  // namespace tarvik
