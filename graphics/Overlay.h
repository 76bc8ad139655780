// The graphics overlay: a bitmap the size of the text layer whose black pixels are
// transparent, and the drawing operations the host's command lines call.
//
// Every operation takes the host's signed 32-bit values as they come: coordinates far
// outside the bitmap, corners in either order and any pen width are clipped or
// normalised here, so nothing is ever written outside the bitmap and no work grows
// with the size of the numbers, only with the part of the bitmap that is touched.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Bitmap.h"

namespace tarvik {

// A rectangle of pixels, [left, right) x [top, bottom); empty when either span is.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Overlay {
  public:
    // Red, as a colour value with red in the low byte.
    static constexpr std::uint32_t kDefaultPenColour = 0x0000FF;

    Overlay(int width = 640, int height = 288);

    // A new size (the cell font changed); the picture becomes black.
    void resize(int width, int height);

    // The picture. An overlay nothing has been drawn on since it was made or resized holds
    // no pixels (it is all black); reading it makes them.
    const Bitmap& bitmap() const {
        holdPixels();
        return bitmap_;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    // Whether anything has been drawn since the overlay was made or resized; false means
    // all black for certain.
    bool drawnOn() const { return drawnOn_; }

    // Every pixel the operations since the last take may have changed lies in this
    // rectangle (clipped to the bitmap); a view converts and repaints just that.
    const PixelRect& changed() const { return changed_; }
    PixelRect takeChanged() {
        const PixelRect r = changed_;
        changed_ = {};
        return r;
    }

    // Pen red, width 1, brush black. The pen position is kept.
    void resetTools();

    // Blanks x1..x2 by y1..y2, both corners included; nothing when a corner pair is inverted.
    void clear(int x1, int y1, int x2, int y2);
    // Each component clamped to 0..255; a negative width keeps the width in use.
    void ink(int r, int g, int b, int width);
    // From (x1, y1), which is drawn, to (x2, y2), which a one-pixel pen leaves out; the
    // pen position ends at (x2, y2).
    void line(int x1, int y1, int x2, int y2);
    // One pixel in the pen colour whatever the pen width.
    void plot(int x, int y);
    // Part of the ellipse inscribed in the rectangle, clockwise from compass angle a to
    // compass angle b (degrees, 0 up, 90 right); the whole ellipse when they coincide.
    void arc(int x1, int y1, int x2, int y2, int a, int b);
    // Paints the 4-connected area around (x, y) that is bounded by the pen colour.
    void fill(int x, int y);
    void moveTo(int x, int y);
    void drawTo(int x, int y);
    // Moves the content of x1..x2 by y1..y2 by (dx, dy) and blanks what it leaves.
    void scroll(int x1, int y1, int x2, int y2, int dx, int dy);

    // Red in the low byte, green next, blue in the third.
    std::uint32_t penColour() const { return penColour_; }
    int penWidth() const { return penWidth_; }
    int penX() const { return penX_; }
    int penY() const { return penY_; }

  private:
    struct Seed {
        int x;
        int y;
    };

    // The bitmap in full, black, before the first drawing or reading.
    void holdPixels() const {
        if (bitmap_.width() != width_ || bitmap_.height() != height_) {
            bitmap_.reset(width_, height_);
        }
    }
    // Before an operation that draws.
    void willDraw() {
        holdPixels();
        drawnOn_ = true;
    }
    Pixel penPixel() const { return pixelFromColourRef(penColour_); }
    // The width the pen actually draws with: 0 draws like 1.
    int drawWidth() const { return penWidth_ < 1 ? 1 : penWidth_; }

    void thinLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Pixel p);
    void wideLine(double ax, double ay, double bx, double by, double radius, Pixel p);
    void drawLine(int x1, int y1, int x2, int y2);
    // Adds [left, right) x [top, bottom), clipped to the bitmap, to the changed rectangle.
    void noteChanged(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    // The box x1..x2 by y1..y2 (corners in either order, both included) grown by the pen's
    // reach on every side.
    void noteChangedAround(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2);

    int width_;
    int height_;
    mutable Bitmap bitmap_;  // empty until holdPixels
    bool drawnOn_ = false;
    PixelRect changed_;
    std::uint32_t penColour_ = kDefaultPenColour;
    int penWidth_ = 1;
    int penX_ = 0;
    int penY_ = 0;
    // Kept between fills so that a fill allocates only when it needs more room than
    // any fill before it.
    std::vector<Seed> fillStack_;
};

}  // namespace tarvik
