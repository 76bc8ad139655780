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
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
}

void Bitmap::fillRect(int left, int top, int right, int bottom, Pixel p) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom) return;
    for (int y = top; y < bottom; ++y) std::fill(row(y) + left, row(y) + right, p);
}

void Bitmap::copyRect(int dx, int dy, int sx, int sy, int w, int h) {
    // Clip the pair so that both blocks lie inside the bitmap.
    auto clip = [](int& d, int& s, int& n, int limit) {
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
        n = std::min({n, limit - d, limit - s});
    };
    clip(dx, sx, w, width_);
    clip(dy, sy, h, height_);
    if (w <= 0 || h <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(Pixel);
    if (dy <= sy) {
        for (int i = 0; i < h; ++i) std::memmove(row(dy + i) + dx, row(sy + i) + sx, bytes);
    } else {
        for (int i = h - 1; i >= 0; --i) std::memmove(row(dy + i) + dx, row(sy + i) + sx, bytes);
    }
}

}  // namespace tarvik
