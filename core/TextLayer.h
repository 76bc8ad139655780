// The text layer's bitmap: kCols x kRows cells of W x H pixels.
//
// Two things keep it cheap under a flood of output. Every scroll spans the full width of
// the screen, so the bitmap keeps its cell rows as bands addressed through a small row
// index: a scroll rotates the index instead of moving the picture. And drawing or erasing
// a cell only notes what the cell is to show (a glyph in two colours, or a blank in one);
// the pixels are painted when the cell's row is next read, so a cell drawn over many
// times between two paints of the window is painted once. Readers (pixel, copyTo,
// rowPixels) always see the finished picture, in index order.
#pragma once

#include <array>
#include <cstdint>

#include "core/Bitmap.h"
#include "core/Grid.h"

namespace tarvik {

class TextLayer {
  public:
    static constexpr int kCols = tarvik::kCols;
    static constexpr int kRows = tarvik::kRows;

    TextLayer(int cellWidth = 8, int cellHeight = 12);

    // New cell size; the picture is lost and the whole layer becomes `fill`.
    void reset(int cellWidth, int cellHeight, Pixel fill = kBlackPixel);

    int cellWidth() const { return cellW_; }
    int cellHeight() const { return cellH_; }
    int width() const { return cellW_ * kCols; }
    int height() const { return cellH_ * kRows; }

    // One cell (0-based) in two colours from a mask of 0 / 0xFFFFFFFF words, which must
    // stay valid until the layer is next reset. Cells outside the screen are not drawn.
    void drawGlyph(int col, int row, const std::uint32_t* mask, Pixel ink, Pixel back) {
        if (static_cast<unsigned>(col) >= kCols || static_cast<unsigned>(row) >= kRows) return;
        // The glyph covers the whole cell: whatever the cell was still owed is replaced.
        const int band = band_[row];
        pending_[band * kCols + col] = {mask, ink, back};
        pendingBands_ |= 1u << band;
        dirty_ |= 1u << row;
    }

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
    const Pixel* rowPixels(int row) const {
        finishRow(row);
        return storage_.row(band_[row] * cellH_);
    }
    int stride() const { return storage_.width(); }

    // Cell rows changed since the last call, one bit a row (bit 0 = row 0).
    std::uint32_t takeDirtyRows() {
        const std::uint32_t d = dirty_;
        dirty_ = 0;
        return d;
    }

  private:
    using BlitFn = void (*)(Pixel* dst, std::size_t stride, const std::uint32_t* mask, int w, int h,
                            Pixel ink, Pixel back);
    // What a cell still owes the picture: a glyph, a blank (mask kBlank, in `back`), or
    // nothing (mask nullptr).
    struct Owed {
        const std::uint32_t* mask = nullptr;
        Pixel ink = 0;
        Pixel back = 0;
    };
    static const std::uint32_t kBlank[1];

    // Cells in a row owe the same thing.
    static void owe(Owed* cells, int n, const Owed& what);
    Pixel* bandLine(int row, int y) const { return storage_.row(band_[row] * cellH_ + y); }
    void markRows(int first, int last);
    // Paints the blanks still owed to one cell row, or to all of them.
    void finishRow(int row) const;
    void finishAll() const;

    int cellW_ = 8;
    int cellH_ = 12;
    BlitFn blit_ = nullptr;  // the glyph loop for this cell size
    mutable Bitmap storage_;
    std::array<std::uint8_t, kRows> band_{};
    // What each cell still owes the picture, by band and column.
    mutable std::array<Owed, kCols * kRows> pending_{};
    mutable std::uint32_t pendingBands_ = 0;  // one bit a band that has any
    std::uint32_t dirty_ = 0;
};

}  // namespace tarvik
