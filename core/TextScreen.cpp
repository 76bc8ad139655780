#include "core/TextScreen.h"

#include <algorithm>
#include <utility>

namespace tarvik {

void TextScreen::setGlyphs(const GlyphSource& glyphs) {
    constexpr std::uint8_t kVariants[4] = {0, kStyleBold, kStyleUnderline,
                                           kStyleBold | kStyleUnderline};
    for (int v = 0; v < 4; ++v) {
        for (int ch = 0; ch < 256; ++ch)
            glyphTable_[v][ch] = glyphs.glyph(static_cast<std::uint8_t>(ch), kVariants[v]);
    }
}

void TextScreen::SetCursor(int col, int row) {
    if (col != -1) CursorCol = std::clamp(col, 1, kCols);
    if (row != -1) CursorRow = std::clamp(row, 1, kRows);
    CursorDirty = true;
}

void TextScreen::EraseRect(int col1, int row1, int col2, int row2) {
    if (col1 > col2) std::swap(col1, col2);
    if (row1 > row2) std::swap(row1, row2);
    layer_.fillCells(col1 - 1, row1 - 1, col2 - 1, row2 - 1, attrs_.EraseColour());
    const int c1 = std::max(col1, 1), c2 = std::min(col2, kCols);
    const int r1 = std::max(row1, 1), r2 = std::min(row2, kRows);
    for (int r = r1; r <= r2 && c1 <= c2; ++r) {
        std::fill_n(TextGrid.begin() + (r - 1) * kCols + (c1 - 1), c2 - c1 + 1, 32);
    }
}

void TextScreen::ScrollBlock(int col1, int row1, int col2, int row2, int dir) {
    if (dir != 1 && dir != -1) {
        host_.ShowMessage("invalid scroll value (+1,-1 required)");
        return;
    }
    if (col1 > col2) std::swap(col1, col2);
    if (row1 > row2) std::swap(row1, row2);
    layer_.scroll(col1 - 1, row1 - 1, col2 - 1, row2 - 1, dir == 1, attrs_.EraseColour());

    // TextGrid follows, restricted to the cells that exist.
    const int c1 = std::max(col1, 1), c2 = std::min(col2, kCols);
    const int top = std::max(row1, 1), bottom = std::min(row2, kRows);
    if (c1 > c2 || top > bottom) return;
    const int n = c2 - c1 + 1;
    auto at = [&](int r) { return TextGrid.begin() + (r - 1) * kCols + (c1 - 1); };
    if (dir == 1) {
        for (int r = top; r < bottom; ++r) std::copy_n(at(r + 1), n, at(r));
        std::fill_n(at(bottom), n, 32);
    } else {
        for (int r = bottom; r > top; --r) std::copy_n(at(r - 1), n, at(r));
        std::fill_n(at(top), n, 32);
    }
}

void TextScreen::lineFeed() {
    ++CursorRow;
    if (CursorRow == MarginBottom + 1) {
        ScrollBlock(1, MarginTop, kCols, MarginBottom, 1);
        CursorRow = MarginBottom;
    }
    if (CursorRow > kRows) CursorRow = kRows;
}

void TextScreen::TermPutChar(std::uint8_t b) {
    if (b >= 32) {
        PutPrintable(b);
        return;
    }
    LastShownChar = b;
    switch (b) {
        case 7:
            host_.Beep(440, 250);
            return;
        case 8:
            if (CursorCol != 1) --CursorCol;
            break;
        case 9:
            wrapIfPending();
            do {
                DrawCell(CursorCol, CursorRow, 32);
                ++CursorCol;
            } while ((CursorCol - 1) % 8 != 0);
            break;
        case 10:
            lineFeed();
            break;
        case 13:
            CursorCol = 1;
            break;
        default:
            return;
    }
    CursorDirty = true;
    if (capture_ != nullptr) capture_->CaptureByte(b);
}

}  // namespace tarvik
