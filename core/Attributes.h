// The palette, the attribute state that SGR writes, and the rule that turns the state
// into the two colours and the style of a cell.
#pragma once

#include <array>
#include <cstdint>

#include "core/Bitmap.h"

namespace tarvik {

// Red in the lowest byte, green in the next, blue in the third.
inline constexpr std::array<std::uint32_t, 16> kPaletteColourRef = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

inline constexpr std::array<Pixel, 16> kPalette = [] {
    std::array<Pixel, 16> p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = pixelFromColourRef(kPaletteColourRef[i]);
    return p;
}();

// How SGR 2 (dim) shows: "enabled" keeps dim text in the dark half of the palette;
// "bright #1" and "bright #2" draw all text bright, #2 the backgrounds as well. The
// numbers are those of the settings file.
enum class DimMode { Enabled = 0, Bright1 = 1, Bright2 = 2 };

struct CellColours {
    std::uint8_t textIndex;  // palette index of the ink
    std::uint8_t backIndex;  // palette index of the cell's background
    std::uint8_t style;      // styleFlags
};

struct Attributes {
    int defaultFg = 7;
    int defaultBg = 0;
    int currentFg = 7;
    int currentBg = 0;
    std::uint8_t styleFlags = 0;
    bool dim = false;
    bool reverse = false;
    DimMode dimMode = DimMode::Enabled;

    // SGR 0, the reset key: dim, reverse and styles off, default colours.
    void resetRendition();

    // One SGR parameter value; values without a meaning change nothing.
    void applySgr(int value);

    // The cell colour rule: which palette entries a cell drawn now gets.
    CellColours cellColours() const {
        int textOffset = 8;
        int backOffset = 0;
        if (dimMode == DimMode::Enabled) {
            textOffset = dim ? 0 : 8;
        } else if (dimMode == DimMode::Bright2) {
            backOffset = currentBg != 0 ? 8 : 0;
        }
        const auto text = static_cast<std::uint8_t>((currentFg | textOffset) & 15);
        const auto back = static_cast<std::uint8_t>((currentBg | backOffset) & 15);
        if (reverse) return {back, text, styleFlags};
        return {text, back, styleFlags};
    }

    // Erased cells take the plain background colour: no offset, no reverse video.
    Pixel eraseColour() const { return kPalette[currentBg & 15]; }
};

}  // namespace tarvik
