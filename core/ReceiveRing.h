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
        // Room for as many as fit before the slot behind RxTail; the rest is dropped.
        const std::size_t room = kSize - 1 - waiting();
        const std::size_t kept = bytes.size() < room ? bytes.size() : room;
        // memcpy must not see the null pointer of an empty span, even for no bytes.
        if (kept == 0) return 0;
        // At most two copies: up to the end of the array, then from its start.
        const std::size_t first = std::min<std::size_t>(kept, kSize - RxHead);
        std::memcpy(data_.data() + RxHead, bytes.data(), first);
        std::memcpy(data_.data(), bytes.data() + first, kept - first);
        RxHead = static_cast<std::uint16_t>(RxHead + kept);
        return kept;
    }

    bool empty() const { return RxHead == RxTail; }
    std::size_t waiting() const { return static_cast<std::uint16_t>(RxHead - RxTail); }
    std::uint8_t take() {
        const std::uint8_t b = data_[RxTail];
        RxTail = static_cast<std::uint16_t>(RxTail + 1);
        return b;
    }
    // Discards everything waiting.
    void discardAll() { RxHead = RxTail; }

    // floor(100 x waiting / 65,536), at most 99.
    int fillPercent() const {
        const std::size_t percent = waiting() * 100 / kSize;
        return percent > 99 ? 99 : static_cast<int>(percent);
    }

    std::uint16_t RxHead = 0;
    std::uint16_t RxTail = 0;

  private:
    std::array<std::uint8_t, kSize> data_{};
};

}  // namespace tarvik
