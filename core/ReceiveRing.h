// The receive ring: 65,536 slots, at most 65,535 bytes waiting. The port is read straight
// into its free slots, never more than fit: what does not fit waits in the driver.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace tarvik {

class ReceiveRing {
  public:
    static constexpr std::size_t kSize = 65536;

    // As many of the bytes as there is room for go in; returns how many. The caller keeps
    // the rest.
    std::size_t fill(std::span<const std::uint8_t> bytes) {
        // Room for as many as fit before the slot behind the tail.
        const std::size_t room = kSize - 1 - waiting();
        const std::size_t kept = bytes.size() < room ? bytes.size() : room;
        // memcpy must not see the null pointer of an empty span, even for no bytes.
        if (kept == 0) return 0;
        // At most two copies: up to the end of the array, then from its start.
        const std::size_t first = std::min<std::size_t>(kept, kSize - head_);
        std::memcpy(data_.data() + head_, bytes.data(), first);
        std::memcpy(data_.data(), bytes.data() + first, kept - first);
        head_ = static_cast<std::uint16_t>(head_ + kept);
        noteFilled(kept);
        return kept;
    }

    // Reads into the free slots: `read(std::span<std::uint8_t>)` fills at most the span it
    // is given and returns how many bytes it put there. The slots up to the end of the
    // array come first; the ones from its start only when those were filled completely,
    // so there are two reads at most. Returns how many bytes were added.
    template <class Read>
    std::size_t fillFrom(Read&& read) {
        std::size_t added = 0;
        for (int part = 0; part < 2; ++part) {
            const std::size_t room = kSize - 1 - waiting();
            const std::size_t free = std::min<std::size_t>(room, kSize - head_);
            if (free == 0) break;
            const std::size_t got = std::min(read(std::span(data_.data() + head_, free)), free);
            head_ = static_cast<std::uint16_t>(head_ + got);
            added += got;
            if (got < free) break;
        }
        noteFilled(added);
        return added;
    }

    bool empty() const { return head_ == tail_; }
    bool full() const { return waiting() == kSize - 1; }
    std::size_t waiting() const { return static_cast<std::uint16_t>(head_ - tail_); }
    std::uint8_t take() {
        const std::uint8_t b = data_[tail_];
        tail_ = static_cast<std::uint16_t>(tail_ + 1);
        return b;
    }
    // The bytes waiting at the front that lie in one piece, at most `most` of them; they
    // stay waiting until skip() takes them.
    std::span<const std::uint8_t> front(std::size_t most) const {
        const std::size_t inPiece = std::min<std::size_t>(waiting(), kSize - tail_);
        return {data_.data() + tail_, std::min(most, inPiece)};
    }
    // Takes n bytes of front() at once.
    void skip(std::size_t n) { tail_ = static_cast<std::uint16_t>(tail_ + n); }
    // Discards everything waiting.
    void discardAll() { head_ = tail_; }

    // Every byte that ever went in, and the most that waited at once: what a flood
    // benchmark compares with what the device sent.
    std::uint64_t totalFilled() const { return totalFilled_; }
    std::size_t highWater() const { return highWater_; }

    // floor(100 x waiting / 65,536), at most 99.
    int fillPercent() const {
        const std::size_t percent = waiting() * 100 / kSize;
        return percent > 99 ? 99 : static_cast<int>(percent);
    }

  private:
    void noteFilled(std::size_t n) {
        totalFilled_ += n;
        highWater_ = std::max(highWater_, waiting());
    }

    // Where the next byte goes and where the next one is taken; the ring wraps with them.
    std::uint16_t head_ = 0;
    std::uint16_t tail_ = 0;
    std::uint64_t totalFilled_ = 0;
    std::size_t highWater_ = 0;
    std::array<std::uint8_t, kSize> data_{};
};

}  // namespace tarvik
