// The 80 x 24 character screen: TextGrid, the cursor, the scroll margins and the five
// operations that paint into the text layer.
#pragma once

#include <array>
#include <cstdint>

#include "core/Attributes.h"
#include "core/GlyphSource.h"
#include "core/Host.h"
#include "core/TextLayer.h"

namespace tarvik {

class TextScreen {
  public:
    static constexpr int kCols = TextLayer::kCols;
    static constexpr int kRows = TextLayer::kRows;

    TextScreen(Attributes& attrs, TextLayer& layer, const GlyphSource& glyphs, TerminalHost& host)
        : attrs_(attrs), layer_(layer), glyphs_(&glyphs), host_(host) {
        TextGrid.fill(32);
    }

    // 1-based row and column.
    std::uint8_t cell(int row, int col) const { return TextGrid[(row - 1) * kCols + (col - 1)]; }

    void DrawCell(int col, int row, std::uint8_t ch);
    void SetCursor(int col, int row);
    void EraseRect(int col1, int row1, int col2, int row2);
    void ScrollBlock(int col1, int row1, int col2, int row2, int dir);
    void TermPutChar(std::uint8_t b);

    // A new cell font; the caller clears the screen afterwards.
    void setGlyphs(const GlyphSource& glyphs) { glyphs_ = &glyphs; }

    std::array<std::uint8_t, kCols * kRows> TextGrid{};
    int CursorCol = 1;  // 81 while a wrap is pending
    int CursorRow = 1;
    int MarginTop = 1;
    int MarginBottom = 24;
    bool CursorDirty = false;
    std::uint8_t LastShownChar = 0;

  private:
    void lineFeed();
    void printable(std::uint8_t b) {
        if (CursorCol > kCols) {
            CursorCol = 1;
            lineFeed();
        }
        DrawCell(CursorCol, CursorRow, b);
        ++CursorCol;
    }

    Attributes& attrs_;
    TextLayer& layer_;
    const GlyphSource* glyphs_;
    TerminalHost& host_;
};

}  // namespace tarvik
