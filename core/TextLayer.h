// The text layer's bitmap: 80 x 24 cells of W x H pixels. Every scroll spans the full
// width of the screen, so the bitmap keeps its cell rows as bands addressed through a
// small row index: a scroll rotates the index and clears one band instead of moving
// the picture. The picture is always the bands in index order.
#pragma once

#include <array>
#include <cstdint>

#include "core/Bitmap.h"

namespace tarvik {

class TextLayer {
  public:
    static constexpr int kCols = 80;
    static constexpr int kRows = 24;

    TextLayer(int cellWidth = 8, int cellHeight = 12);

    // New cell size; the picture is lost and the whole layer becomes `fill`.
    void reset(int cellWidth, int cellHeight, Pixel fill = kBlackPixel);

    int cellWidth() const { return cellW_; }
    int cellHeight() const { return cellH_; }
    int width() const { return cellW_ * kCols; }
    int height() const { return cellH_ * kRows; }

    // One cell (0-based) in two colours from a mask of 0 / 0xFFFFFFFF words. Cells
    // outside the screen are not drawn.
    void drawGlyph(int col, int row, const std::uint32_t* mask, Pixel ink, Pixel back);

    // Cells [col1, col2] x [row1, row2], 0-based, inclusive, clipped to the screen.
    void fillCells(int col1, int row1, int col2, int row2, Pixel fill);

    // Rows top..bottom (0-based, inclusive) of columns col1..col2 move by one row:
    // up = true moves them up and blanks `bottom`, otherwise down and blanks `top`.
    void scroll(int col1, int top, int col2, int bottom, bool up, Pixel fill);

    // The picture as shown.
    Pixel pixel(int x, int y) const;
    void copyTo(Bitmap& out) const;

    // Where the pixels of cell row `row` (0-based) are: cellHeight() lines of width()
    // pixels, `stride()` pixels apart.
    const Pixel* rowPixels(int row) const { return storage_.row(band_[row] * cellH_); }
    int stride() const { return storage_.width(); }

    // Cell rows changed since the last call, one bit a row (bit 0 = row 0).
    std::uint32_t takeDirtyRows() {
        const std::uint32_t d = dirty_;
        dirty_ = 0;
        return d;
    }

  private:
    Pixel* bandLine(int row, int y) { return storage_.row(band_[row] * cellH_ + y); }
    void markRows(int first, int last);

    int cellW_ = 8;
    int cellH_ = 12;
    Bitmap storage_;
    std::array<std::uint8_t, kRows> band_{};
    std::uint32_t dirty_ = 0;
};

}  // namespace tarvik
