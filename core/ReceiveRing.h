// The receive ring: 65,536 slots, at most 65,535 bytes waiting; what arrives while it is
// full is dropped.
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

    // The read step's filling rule: each byte goes in while there is room, the rest is
    // discarded. Returns how many bytes were kept.
    std::size_t fill(std::span<const std::uint8_t> bytes) {
        // Room for as many as fit before the slot behind the tail; the rest is dropped.
        const std::size_t room = kSize - 1 - waiting();
        const std::size_t kept = bytes.size() < room ? bytes.size() : room;
        // memcpy must not see the null pointer of an empty span, even for no bytes.
        if (kept == 0) return 0;
        // At most two copies: up to the end of the array, then from its start.
        const std::size_t first = std::min<std::size_t>(kept, kSize - head_);
        std::memcpy(data_.data() + head_, bytes.data(), first);
        std::memcpy(data_.data(), bytes.data() + first, kept - first);
        head_ = static_cast<std::uint16_t>(head_ + kept);
        return kept;
    }

    bool empty() const { return head_ == tail_; }
    std::size_t waiting() const { return static_cast<std::uint16_t>(head_ - tail_); }
    std::uint8_t take() {
        const std::uint8_t b = data_[tail_];
        tail_ = static_cast<std::uint16_t>(tail_ + 1);
        return b;
    }
    // Discards everything waiting.
    void discardAll() { head_ = tail_; }

    // floor(100 x waiting / 65,536), at most 99.
    int fillPercent() const {
        const std::size_t percent = waiting() * 100 / kSize;
        return percent > 99 ? 99 : static_cast<int>(percent);
    }

  private:
    // Where the next byte goes and where the next one is taken; the ring wraps with them.
    std::uint16_t head_ = 0;
    std::uint16_t tail_ = 0;
    std::array<std::uint8_t, kSize> data_{};
};

}  // namespace tarvik
