/*
 * Keeps two views of the screen in step: the byte grid and the pixel layer. Each erase, scroll and
 * tab changes both, so an edit to one side needs its counterpart. Coordinates here are 1-based and
 * inclusive, and are lowered by one for the layer.
 */
#include "core/TextScreen.h"

#include <algorithm>
#include <utility>

namespace tarvik {

// The table still points at the former source's masks, so no variant may count as loaded any more.
// The source is kept by address and must outlive its use here.
void TextScreen::setGlyphs(const GlyphSource& glyphs) {
    glyphs_ = &glyphs;
    loadedVariants_ = 0;
}

void TextScreen::loadVariant(int variant) {
    for (int ch = 0; ch < 256; ++ch)
        glyphTable_[variant][ch] =
            glyphs_->glyph(static_cast<std::uint8_t>(ch), kVariantStyles[variant]);
    loadedVariants_ |= 1u << variant;
}

// Corners may come in either order. The layer clips for itself; the grid needs its own clipping
// below, or the fill would run outside the array.
void TextScreen::erase(int col1, int row1, int col2, int row2) {
    if (col1 > col2) std::swap(col1, col2);
    if (row1 > row2) std::swap(row1, row2);
    layer_.fillCells(col1 - 1, row1 - 1, col2 - 1, row2 - 1, attrs_.eraseColour());
    const int c1 = std::max(col1, 1), c2 = std::min(col2, kCols);
    const int r1 = std::max(row1, 1), r2 = std::min(row2, kRows);
    for (int r = r1; r <= r2 && c1 <= c2; ++r) {
        std::fill_n(grid_.begin() + (r - 1) * kCols + (c1 - 1), c2 - c1 + 1, 32);
    }
}

void TextScreen::scroll(int col1, int row1, int col2, int row2, int dir) {
    if (dir != 1 && dir != -1) {
        events_.showMessage("invalid scroll value (+1,-1 required)");
        return;
    }
    if (col1 > col2) std::swap(col1, col2);
    if (row1 > row2) std::swap(row1, row2);
    layer_.scroll(col1 - 1, row1 - 1, col2 - 1, row2 - 1, dir == 1, attrs_.eraseColour());

    // The grid follows, restricted to the cells that exist.
    const int c1 = std::max(col1, 1), c2 = std::min(col2, kCols);
    const int top = std::max(row1, 1), bottom = std::min(row2, kRows);
    if (c1 > c2 || top > bottom) return;
    const int n = c2 - c1 + 1;
    auto at = [&](int r) { return grid_.begin() + (r - 1) * kCols + (c1 - 1); };
    if (dir == 1) {
        // Only a scroll of the whole screen feeds the history, and it must do so before the
        // copying below overwrites the top row.
        if (row1 == 1 && row2 == kRows && c1 == 1 && c2 == kCols) {
            history_.push(ScrollHistory::Line(grid_.data(), kCols));
        }
        // Going from the top down, each row is read before it is overwritten; scrolling the other
        // way therefore runs from the bottom up.
        for (int r = top; r < bottom; ++r) std::copy_n(at(r + 1), n, at(r));
        std::fill_n(at(bottom), n, 32);
    } else {
        for (int r = bottom; r > top; --r) std::copy_n(at(r - 1), n, at(r));
        std::fill_n(at(top), n, 32);
    }
}

void TextScreen::lineFeed() {
    ++cursorRow_;
    // Only a cursor leaving the bottom margin row scrolls. With margins 5 and 20, row 20 becomes
    // 21, rows 5 to 20 scroll and the cursor returns to 20. Below the margin it just moves down
    // and stops at the last row.
    if (cursorRow_ == marginBottom_ + 1) {
        scroll(1, marginTop_, kCols, marginBottom_, 1);
        cursorRow_ = marginBottom_;
    }
    if (cursorRow_ > kRows) cursorRow_ = kRows;
}

void TextScreen::tab() {
    wrapIfPending();
    // Spaces up to the next multiple of eight, all in the current colours; the cursor is
    // on the grid here, so every one of them is.
    const int first = cursorCol_;
    // From column 1 this gives 8 and from column 9 it gives 16, so a tab blanks the cells it
    // passes. At the right edge the cursor ends one past kCols.
    const int last = std::min(((first - 1) / 8 + 1) * 8, kCols);
    const CellColours c = attrs_.cellColours();
    const std::uint32_t* space = masksFor(c.style)[32];
    const Pixel ink = kPalette[c.textIndex];
    const Pixel back = kPalette[c.backIndex];
    for (int col = first; col <= last; ++col)
        layer_.drawGlyph(col - 1, cursorRow_ - 1, space, ink, back);
    std::fill_n(grid_.begin() + (cursorRow_ - 1) * kCols + (first - 1), last - first + 1, 32);
    cursorCol_ = last + 1;
}

void TextScreen::putOtherControl(std::uint8_t b) {
    lastShownChar_ = b;
    if (b == 7) events_.bell();
}

}  // namespace tarvik
