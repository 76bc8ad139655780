// A plain 32-bit pixel buffer. Pixels are 0xFFRRGGBB in native byte order, the layout
// that a QImage of Format_RGB32 reads without a copy.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvik {

using Pixel = std::uint32_t;

constexpr Pixel makePixel(int r, int g, int b) {
    return 0xFF000000u | (static_cast<Pixel>(r & 0xFF) << 16) |
           (static_cast<Pixel>(g & 0xFF) << 8) | static_cast<Pixel>(b & 0xFF);
}

// A colour value with red in the lowest byte, green in the next and blue in the third.
constexpr Pixel pixelFromColourRef(std::uint32_t ref) {
    return makePixel(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

constexpr int pixelRed(Pixel p) {
    return (p >> 16) & 0xFF;
}
constexpr int pixelGreen(Pixel p) {
    return (p >> 8) & 0xFF;
}
constexpr int pixelBlue(Pixel p) {
    return p & 0xFF;
}

constexpr Pixel kBlackPixel = makePixel(0, 0, 0);

class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = kBlackPixel);

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Discards the picture and gives the bitmap a new size, filled with one colour.
    void reset(int width, int height, Pixel fill = kBlackPixel);

    Pixel* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    const Pixel* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    Pixel* data() { return pixels_.data(); }
    const Pixel* data() const { return pixels_.data(); }

    // Unchecked access; callers keep inside the bitmap.
    Pixel at(int x, int y) const { return row(y)[x]; }
    // Checked: a point outside the bitmap is ignored.
    void setPixel(int x, int y, Pixel p) {
        if (contains(x, y)) row(y)[x] = p;
    }

    // Coordinates are 64-bit so that callers may pass sums of 32-bit values as they are;
    // everything is clipped to the bitmap.

    // Fills [left, right) x [top, bottom); empty when inverted.
    void fillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                  Pixel p);

    // Copies the w x h block at (sx, sy) to (dx, dy) as if the whole source were read
    // first. Both blocks are clipped together, so pixels that would come from or go to
    // outside the bitmap are simply not copied.
    void copyRect(std::int64_t dx, std::int64_t dy, std::int64_t sx, std::int64_t sy,
                  std::int64_t w, std::int64_t h);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace tarvik
