/*
 * Pixel storage with clipped fills and block copies. Rectangles may lie partly or wholly outside:
 * both operations first cut them to the bitmap in 64-bit arithmetic, and only then narrow row
 * numbers to int.
 */
#include "core/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace tarvik {

Bitmap::Bitmap(int width, int height, Pixel fill) {
    reset(width, height, fill);
}

void Bitmap::reset(int width, int height, Pixel fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // The cast comes before the product, so that a large area does not overflow int.
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
}

void Bitmap::fillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                      Pixel p) {
    left = std::max<std::int64_t>(left, 0);
    top = std::max<std::int64_t>(top, 0);
    right = std::min<std::int64_t>(right, width_);
    bottom = std::min<std::int64_t>(bottom, height_);
    if (left >= right || top >= bottom) return;
    for (std::int64_t y = top; y < bottom; ++y)
        std::fill(row(static_cast<int>(y)) + left, row(static_cast<int>(y)) + right, p);
}

void Bitmap::copyRect(std::int64_t dx, std::int64_t dy, std::int64_t sx, std::int64_t sy,
                      std::int64_t w, std::int64_t h) {
    // Clip the pair so that both blocks lie inside the bitmap.
    auto clip = [](std::int64_t& d, std::int64_t& s, std::int64_t& n, std::int64_t limit) {
        // Whatever one side loses, the other loses too: d = -3, s = 5, n = 10 becomes d = 0, s =
        // 8, n = 7.
        if (d < 0) {
            s -= d;
            n += d;
            d = 0;
        }
        if (s < 0) {
            d -= s;
            n += s;
            s = 0;
        }
        // May go negative when a block lies wholly outside; the test after both clips catches
        // that.
        n = std::min({n, limit - d, limit - s});
    };
    clip(dx, sx, w, width_);
    clip(dy, sy, h, height_);
    if (w <= 0 || h <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(Pixel);
    const auto line = [this](std::int64_t y) { return row(static_cast<int>(y)); };
    // Moving up, rows go top first, moving down, bottom first, so no source row is overwritten
    // before it is read; memmove covers overlap within a row.
    if (dy <= sy) {
        for (std::int64_t i = 0; i < h; ++i)
            std::memmove(line(dy + i) + dx, line(sy + i) + sx, bytes);
    } else {
        for (std::int64_t i = h - 1; i >= 0; --i)
            std::memmove(line(dy + i) + dx, line(sy + i) + sx, bytes);
    }
}

}  // namespace tarvik
