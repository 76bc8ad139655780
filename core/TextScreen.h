// The 80 x 24 character screen: grid, the cursor, the scroll margins and the five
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
        : attrs_(attrs), layer_(layer), host_(host) {
        grid.fill(32);
        setGlyphs(glyphs);
    }

    // 1-based row and column.
    std::uint8_t cell(int row, int col) const { return grid[(row - 1) * kCols + (col - 1)]; }

    void drawCell(int col, int row, std::uint8_t ch) {
        const CellColours c = attrs_.cellColours();
        // Bold is bit 0 and underline bit 2 of the style set; they pick one of four tables.
        const int variant = (c.style & kStyleBold) | ((c.style & kStyleUnderline) >> 1);
        layer_.drawGlyph(col - 1, row - 1, glyphTable_[variant][ch], kPalette[c.textIndex],
                         kPalette[c.backIndex]);
        if (col >= 1 && col <= kCols && row >= 1 && row <= kRows)
            grid[(row - 1) * kCols + (col - 1)] = ch;
    }
    void setCursor(int col, int row);
    void erase(int col1, int row1, int col2, int row2);
    void scroll(int col1, int row1, int col2, int row2, int dir);
    void put(std::uint8_t b);

    // put for a byte from 32 up, the one case that draws a character; kept
    // inline for the receive road, which shows most bytes this way.
    void putPrintable(std::uint8_t b) {
        lastShownChar = b;
        wrapIfPending();
        drawCell(cursorCol, cursorRow, b);
        ++cursorCol;
        cursorDirty = true;
        if (capture_ != nullptr) capture_->put(b);
    }

    // While a sink is set, every shown byte goes to it as well; nullptr stops that.
    void setCapture(CaptureSink* sink) { capture_ = sink; }

    // A new cell font; the caller resets the text layer to the new cell size (which also
    // drops every mask of the old font the layer still holds) and clears the screen.
    void setGlyphs(const GlyphSource& glyphs);

    std::array<std::uint8_t, kCols * kRows> grid{};
    int cursorCol = 1;  // 81 while a wrap is pending
    int cursorRow = 1;
    int marginTop = 1;
    int marginBottom = 24;
    bool cursorDirty = false;
    std::uint8_t lastShownChar = 0;

  private:
    void lineFeed();
    // After column 80 was written, the next character or tab starts a new line.
    void wrapIfPending() {
        if (cursorCol > kCols) {
            cursorCol = 1;
            lineFeed();
        }
    }

    Attributes& attrs_;
    TextLayer& layer_;
    // The masks of every byte in plain, bold, underlined and both, looked up once.
    std::array<std::array<const std::uint32_t*, 256>, 4> glyphTable_{};
    TerminalHost& host_;
    CaptureSink* capture_ = nullptr;
};

}  // namespace tarvik
