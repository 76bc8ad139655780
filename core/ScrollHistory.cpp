#include "core/ScrollHistory.h"

#include <algorithm>

namespace tarvik {

void ScrollHistory::push(Line line) {
    // Left uninitialised: the pages of the ring become resident only as lines fill them.
    if (!rows_) rows_.reset(new std::uint8_t[kCapacity * kCols]);
    std::size_t slot;
    if (size_ < kCapacity) {
        slot = (first_ + size_) % kCapacity;
        ++size_;
    } else {
        slot = first_;
        first_ = (first_ + 1) % kCapacity;
    }
    std::copy(line.begin(), line.end(), rows_.get() + slot * kCols);
}

}  // namespace tarvik
