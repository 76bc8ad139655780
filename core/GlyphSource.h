// Where the text layer gets its character shapes from: one coverage mask per byte and
// font style, the size of one cell.
#pragma once

#include <cstdint>

namespace tarvik {

// The font-style set, one bit a style, as the attribute state holds it.
enum StyleBit : std::uint8_t {
    kStyleBold = 1 << 0,
    kStyleItalic = 1 << 1,
    kStyleUnderline = 1 << 2,
    kStyleStrikeOut = 1 << 3,
};

// The styles a mask is drawn in, as an index (bit 0 bold, bit 1 underline): plain, bold,
// underline, bold and underline. The other style bits draw no other mask.
inline constexpr int kGlyphVariants = 4;
constexpr int glyphVariant(std::uint8_t style) {
    return (style & kStyleBold) | ((style & kStyleUnderline) >> 1);
}
inline constexpr std::uint8_t kVariantStyles[kGlyphVariants] = {0, kStyleBold, kStyleUnderline,
                                                                kStyleBold | kStyleUnderline};

class GlyphSource {
  public:
    virtual ~GlyphSource() = default;

    virtual int cellWidth() const = 0;
    virtual int cellHeight() const = 0;

    // cellWidth() x cellHeight() words, row after row, each 0 (background) or 0xFFFFFFFF
    // (ink). Only the bold and underline bits of `style` are looked at. The pointer stays
    // valid as long as the source lives. A source may draw the masks of a style at the
    // first ask for it; the screen asks when it first draws a cell in that style.
    virtual const std::uint32_t* glyph(std::uint8_t ch, std::uint8_t style) const = 0;
};

}  // namespace tarvik
