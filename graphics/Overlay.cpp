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

Overlay::Overlay(int width, int height) : bitmap_(width, height) {}

void Overlay::resize(int width, int height) {
    ++changes_;
    bitmap_.reset(width, height);
}

void Overlay::resetTools() {
    penColour_ = kDefaultPenColour;
    penWidth_ = 1;
}

void Overlay::clear(int x1, int y1, int x2, int y2) {
    ++changes_;
    bitmap_.fillRect(x1, y1, std::int64_t{x2} + 1, std::int64_t{y2} + 1, kBlackPixel);
}

void Overlay::ink(int r, int g, int b, int width) {
    const auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    penColour_ = c(r) + 256u * c(g) + 65536u * c(b);
    if (width >= 0) penWidth_ = width;
}

void Overlay::plot(int x, int y) {
    ++changes_;
    bitmap_.setPixel(x, y, penPixel());
}

void Overlay::moveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void Overlay::scroll(int x1, int y1, int x2, int y2, int dx, int dy) {
    ++changes_;
    if (dx == 0 && dy == 0) return;
    const std::int64_t right = std::int64_t{x2} + 1;
    const std::int64_t bottom = std::int64_t{y2} + 1;
    // Corners in the opposite order name no region: there is nothing to move.
    if (right <= x1 || bottom <= y1) return;

    const ScrollAxis cols = scrollAxis(x1, right, dx);
    const ScrollAxis rows = scrollAxis(y1, bottom, dy);
    bitmap_.copyRect(cols.dst, rows.dst, cols.src, rows.src, cols.len, rows.len);
    if (dx != 0) bitmap_.fillRect(cols.vacLo, y1, cols.vacHi, bottom, kBlackPixel);
    if (dy != 0) bitmap_.fillRect(x1, rows.vacLo, right, rows.vacHi, kBlackPixel);
}

}  // namespace tarvik
