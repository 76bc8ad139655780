// The lines that scrolled off the top of the whole screen, the newest kCapacity of them,
// oldest first. Each line is kept as its kCols bytes in one ring allocated at the first
// line, kCapacity * kCols bytes (800,000): a line costs one copy and no allocation, and
// the store never grows past that. Only the select-and-copy view reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/Grid.h"

namespace tarvik {

class ScrollHistory {
  public:
    static constexpr std::size_t kCapacity = 10000;
    using Line = std::span<const std::uint8_t, kCols>;

    // Keeps `line`; the oldest goes once kCapacity are kept.
    void push(Line line);
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // 0 is the oldest line kept; `i` below size().
    Line line(std::size_t i) const {
        return Line(rows_.get() + ((first_ + i) % kCapacity) * kCols, kCols);
    }

  private:
    std::unique_ptr<std::uint8_t[]> rows_;
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};

}  // namespace tarvik
