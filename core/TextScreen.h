// The kCols x kRows character screen: grid, the cursor, the scroll margins and the
// operations that paint into the text layer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "core/Attributes.h"
#include "core/CaptureSink.h"
#include "core/GlyphSource.h"
#include "core/Grid.h"
#include "core/ScreenEvents.h"
#include "core/ScrollHistory.h"
#include "core/TextLayer.h"

namespace tarvik {

class TextScreen {
  public:
    static constexpr int kCols = tarvik::kCols;
    static constexpr int kRows = tarvik::kRows;
    // setCursor's "leave this coordinate as it is".
    static constexpr int kKeep = -1;

    TextScreen(Attributes& attrs, TextLayer& layer, const GlyphSource& glyphs, ScreenEvents& events)
        : attrs_(attrs), layer_(layer), events_(events) {
        grid_.fill(32);
        setGlyphs(glyphs);
    }

    // 1-based row and column.
    std::uint8_t cell(int row, int col) const { return grid_[(row - 1) * kCols + (col - 1)]; }
    // Every cell, row by row.
    std::span<const std::uint8_t, kCols * kRows> grid() const { return grid_; }

    int cursorCol() const { return cursorCol_; }  // kCols + 1 while a wrap is pending
    int cursorRow() const { return cursorRow_; }
    int marginTop() const { return marginTop_; }
    int marginBottom() const { return marginBottom_; }
    std::uint8_t lastShownChar() const { return lastShownChar_; }

    // Whether the cursor moved or anything was drawn since the last take.
    bool cursorDirty() const { return cursorDirty_; }
    bool takeCursorDirty() {
        const bool d = cursorDirty_;
        cursorDirty_ = false;
        return d;
    }

    void drawCell(int col, int row, std::uint8_t ch) {
        const CellColours c = attrs_.cellColours();
        layer_.drawGlyph(col - 1, row - 1, masksFor(c.style)[ch], kPalette[c.textIndex],
                         kPalette[c.backIndex]);
        if (col >= 1 && col <= kCols && row >= 1 && row <= kRows) [[likely]]
            grid_[(row - 1) * kCols + (col - 1)] = ch;
    }
    // Each coordinate clamped onto the grid, or kKeep. Inline: most sequences move the
    // cursor.
    void setCursor(int col, int row) {
        if (col != kKeep) cursorCol_ = std::clamp(col, 1, kCols);
        if (row != kKeep) cursorRow_ = std::clamp(row, 1, kRows);
        cursorDirty_ = true;
    }
    // The scroll region, rows top..bottom; the caller checks top < bottom.
    void setMargins(int top, int bottom) {
        marginTop_ = top;
        marginBottom_ = bottom;
    }
    void erase(int col1, int row1, int col2, int row2);
    // dir 1 moves the block up a row, -1 down; any other value is refused with a message.
    void scroll(int col1, int row1, int col2, int row2, int dir);
    // One byte shown: a character, a control that moves the cursor, the bell, or any
    // other control, which changes nothing but lastShownChar. Inline for the receive road,
    // which shows every byte through it.
    void put(std::uint8_t b) {
        if (b >= 32) {
            putPrintable(b);
            return;
        }
        switch (b) {
            case kBackspace:
                backspace();
                return;
            case kTab:
                horizontalTab();
                return;
            case kLineFeed:
                newLine();
                return;
            case kCarriageReturn:
                carriageReturn();
                return;
            default:
                putOtherControl(b);
        }
    }

    // put for a byte from 32 up, the one case that draws a character; kept
    // inline for the receive road, which shows most bytes this way.
    void putPrintable(std::uint8_t b) {
        lastShownChar_ = b;
        wrapIfPending();
        drawCell(cursorCol_, cursorRow_, b);
        ++cursorCol_;
        cursorDirty_ = true;
        if (capture_ != nullptr) capture_->put(b);
    }

    // putPrintable for a run of such bytes, as one call shows a run of text: the
    // rendition's colours and glyph table are looked up once for the run (nothing in it
    // changes them) and the cursor is kept in a register between characters.
    void putText(std::span<const std::uint8_t> run) {
        if (run.empty()) return;
        const CellColours c = attrs_.cellColours();
        const std::array<const std::uint32_t*, 256>& masks = masksFor(c.style);
        const Pixel ink = kPalette[c.textIndex];
        const Pixel back = kPalette[c.backIndex];
        int col = cursorCol_;
        for (const std::uint8_t b : run) {
            if (col > kCols) {
                cursorCol_ = 1;
                lineFeed();
                col = 1;
            }
            const int row = cursorRow_;
            layer_.drawGlyph(col - 1, row - 1, masks[b], ink, back);
            grid_[(row - 1) * kCols + (col - 1)] = b;
            ++col;
            if (capture_ != nullptr) capture_->put(b);
        }
        cursorCol_ = col;
        lastShownChar_ = run.back();
        cursorDirty_ = true;
    }

    static constexpr std::uint8_t kBackspace = 8;
    static constexpr std::uint8_t kTab = 9;
    static constexpr std::uint8_t kLineFeed = 10;
    static constexpr std::uint8_t kCarriageReturn = 13;

    // put for BS, HT, LF and CR, the controls that move the cursor; inline for the
    // receive road, which calls them by the byte.
    void backspace() {
        lastShownChar_ = kBackspace;
        if (cursorCol_ != 1) --cursorCol_;
        movedByControl(kBackspace);
    }
    void horizontalTab() {
        lastShownChar_ = kTab;
        tab();
        movedByControl(kTab);
    }
    void newLine() {
        lastShownChar_ = kLineFeed;
        lineFeed();
        movedByControl(kLineFeed);
    }
    void carriageReturn() {
        lastShownChar_ = kCarriageReturn;
        cursorCol_ = 1;
        movedByControl(kCarriageReturn);
    }

    // The rows that scrolled off the top while the scroll region was the whole screen. A
    // region of fewer rows keeps nothing: what a full-screen program scrolls there is not
    // the output's history. Erasing, a reset and a new font leave it as it is.
    const ScrollHistory& history() const { return history_; }

    // While a sink is set, every shown byte goes to it as well; nullptr stops that.
    void setCapture(CaptureSink* sink) { capture_ = sink; }

    // A new cell font; the caller resets the text layer to the new cell size (which also
    // drops every mask of the old font the layer still holds) and clears the screen.
    // `glyphs` must outlive its use here: the masks of a style are asked for when a cell
    // is first drawn in it, so that a source can leave a style it is never asked for
    // undrawn.
    void setGlyphs(const GlyphSource& glyphs);

  private:
    // Bold is bit 0 and underline bit 2 of the style set; they pick one of four tables.
    // The masks of a style, looked up from the source the first time a cell is drawn in
    // it: one test of a bit per character or run of text drawn.
    const std::array<const std::uint32_t*, 256>& masksFor(std::uint8_t style) {
        const int v = glyphVariant(style);
        if ((loadedVariants_ & (1u << v)) == 0) [[unlikely]]
            loadVariant(v);
        return glyphTable_[v];
    }
    [[gnu::cold, gnu::noinline]] void loadVariant(int variant);
    void tab();
    // put for a control that does not move the cursor: out of line, for it is rare.
    void putOtherControl(std::uint8_t b);
    // Out of line: the wrap in putPrintable calls it, and inlined it would crowd the loop
    // that draws text.
    void lineFeed();
    void movedByControl(std::uint8_t b) {
        cursorDirty_ = true;
        if (capture_ != nullptr) capture_->put(b);
    }
    // After the last column was written, the next character or tab starts a new line.
    void wrapIfPending() {
        if (cursorCol_ > kCols) {
            cursorCol_ = 1;
            lineFeed();
        }
    }

    Attributes& attrs_;
    TextLayer& layer_;
    const GlyphSource* glyphs_ = nullptr;
    // Which of the four tables below are filled: bit v for glyphTable_[v].
    unsigned loadedVariants_ = 0;
    // The masks of every byte in plain, bold, underlined and both, each table looked up
    // once, when a cell is first drawn in its style.
    std::array<std::array<const std::uint32_t*, 256>, kGlyphVariants> glyphTable_{};
    ScreenEvents& events_;
    CaptureSink* capture_ = nullptr;

    std::array<std::uint8_t, kCols * kRows> grid_{};
    ScrollHistory history_;
    int cursorCol_ = 1;
    int cursorRow_ = 1;
    int marginTop_ = 1;
    int marginBottom_ = kRows;
    bool cursorDirty_ = false;
    std::uint8_t lastShownChar_ = 0;
};

}  // namespace tarvik
