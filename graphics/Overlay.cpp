#include "graphics/Overlay.h"

#include <algorithm>

namespace tarvik {

namespace {

// Source, destination and vacated spans of one axis of a scroll over [lo, end) by d.
// A shift as large as the region leaves no source: the whole region is vacated.
struct ScrollAxis {
    std::int64_t src;
    std::int64_t dst;
    std::int64_t len;
    std::int64_t vacLo;
    std::int64_t vacHi;
};

ScrollAxis scrollAxis(std::int64_t lo, std::int64_t end, std::int64_t d) {
    const std::int64_t size = end - lo;
    const std::int64_t shift = std::min(d < 0 ? -d : d, size);
    ScrollAxis a{};
    a.len = size - shift;
    if (d < 0) {
        a.src = lo + shift;
        a.dst = lo;
        a.vacLo = end - shift;
        a.vacHi = end;
    } else {
        a.src = lo;
        a.dst = lo + shift;
        a.vacLo = lo;
        a.vacHi = lo + shift;
    }
    return a;
}

}  // namespace

Overlay::Overlay(int width, int height) : width_(width), height_(height) {}

void Overlay::resize(int width, int height) {
    width_ = width;
    height_ = height;
    bitmap_ = Bitmap();
    drawnOn_ = false;
    changed_ = {};
    noteChanged(0, 0, width, height);
}

void Overlay::noteChanged(std::int64_t left, std::int64_t top, std::int64_t right,
                          std::int64_t bottom) {
    const auto clip = [](std::int64_t v, int limit) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, limit));
    };
    const PixelRect r{clip(left, width()), clip(top, height()), clip(right, width()),
                      clip(bottom, height())};
    if (r.empty()) return;
    if (changed_.empty()) {
        changed_ = r;
        return;
    }
    changed_ = {std::min(changed_.left, r.left), std::min(changed_.top, r.top),
                std::max(changed_.right, r.right), std::max(changed_.bottom, r.bottom)};
}

void Overlay::noteChangedAround(std::int64_t x1, std::int64_t y1, std::int64_t x2,
                                std::int64_t y2) {
    // A round pen of width w reaches w / 2 pixels from its centre, half a pixel more for
    // even widths (centred on a pixel corner); one more keeps the rounding inside.
    const std::int64_t reach = drawWidth() / 2 + 1;
    noteChanged(std::min(x1, x2) - reach, std::min(y1, y2) - reach, std::max(x1, x2) + reach + 1,
                std::max(y1, y2) + reach + 1);
}

void Overlay::resetTools() {
    penColour_ = kDefaultPenColour;
    penWidth_ = 1;
}

void Overlay::clear(int x1, int y1, int x2, int y2) {
    // Black on an overlay never drawn on changes no pixel.
    if (drawnOn_) bitmap_.fillRect(x1, y1, std::int64_t{x2} + 1, std::int64_t{y2} + 1, kBlackPixel);
    noteChanged(x1, y1, std::int64_t{x2} + 1, std::int64_t{y2} + 1);
}

void Overlay::ink(int r, int g, int b, int width) {
    const auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    penColour_ = c(r) + 256u * c(g) + 65536u * c(b);
    if (width >= 0) penWidth_ = width;
}

void Overlay::plot(int x, int y) {
    willDraw();
    bitmap_.setPixel(x, y, penPixel());
    noteChanged(x, y, std::int64_t{x} + 1, std::int64_t{y} + 1);
}

void Overlay::moveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void Overlay::scroll(int x1, int y1, int x2, int y2, int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    const std::int64_t right = std::int64_t{x2} + 1;
    const std::int64_t bottom = std::int64_t{y2} + 1;
    // Corners in the opposite order name no region: there is nothing to move.
    if (right <= x1 || bottom <= y1) return;

    // Black moved over black: an overlay never drawn on stays as it is.
    if (drawnOn_) {
        const ScrollAxis cols = scrollAxis(x1, right, dx);
        const ScrollAxis rows = scrollAxis(y1, bottom, dy);
        bitmap_.copyRect(cols.dst, rows.dst, cols.src, rows.src, cols.len, rows.len);
        if (dx != 0) bitmap_.fillRect(cols.vacLo, y1, cols.vacHi, bottom, kBlackPixel);
        if (dy != 0) bitmap_.fillRect(x1, rows.vacLo, right, rows.vacHi, kBlackPixel);
    }
    noteChanged(x1, y1, right, bottom);
}

}  // namespace tarvik
