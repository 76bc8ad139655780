// The graphics overlay: a bitmap the size of the text layer whose black pixels are
// transparent, and the drawing operations the host's command lines call.
#pragma once

#include <cstdint>

#include "core/Bitmap.h"

namespace tarvik {

class GfxLayer {
public:
    GfxLayer(int width = 640, int height = 288);

    // A new size (the cell font changed); the picture becomes black.
    void resize(int width, int height);

    const Bitmap& bitmap() const { return bitmap_; }
    int GfxWidth() const { return bitmap_.width(); }
    int GfxHeight() const { return bitmap_.height(); }

    // Pen red, width 1, brush black. The pen position is kept.
    void ResetTools();

    void GfxClear(int x1, int y1, int x2, int y2);
    void GfxInk(int r, int g, int b, int width);
    void GfxLine(int x1, int y1, int x2, int y2);
    void GfxPlot(int x, int y);
    void GfxArc(int x1, int y1, int x2, int y2, int a, int b);
    void GfxFill(int x, int y);
    void GfxMoveTo(int x, int y);
    void GfxDrawTo(int x, int y);
    void GfxScroll(int x1, int y1, int x2, int y2, int dx, int dy);

    // Red in the low byte, green next, blue in the third.
    std::uint32_t penColor() const { return penColor_; }
    int penWidth() const { return penWidth_; }
    int penX() const { return penX_; }
    int penY() const { return penY_; }

private:
    Bitmap bitmap_;
    std::uint32_t penColor_ = 0x0000FF;
    int penWidth_ = 1;
    int penX_ = 0;
    int penY_ = 0;
};

}  // namespace tarvik
