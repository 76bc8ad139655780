// The cell font as a glyph source: every byte in the four styles the screen uses
// (plain, bold, underline, bold and underline) rendered from a QFont into two-colour
// masks, the plain ones at once and each other style when it is first asked for. Bytes
// 128-255 show code page 437; box-drawing and block characters are drawn as geometry so
// that they join across cells.
//
// Rendering fonts needs a QGuiApplication; the atlas does not create one.
#pragma once

#include <QFont>
#include <QPoint>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/GlyphSource.h"

namespace tarvik {

// How bytes 128-255 map to characters: the PC's own code page 437, or the font's own
// Latin-1 characters (byte = code point).
enum class CharacterSet { Oem, Latin1 };

struct CellSize {
    int width;
    int height;
};

class GlyphAtlas final : public GlyphSource {
  public:
    // The cells of the preset font sizes 9, 12 and 14: 8x12, 12x16 and 10x18 pixels.
    static std::optional<CellSize> presetCell(int fontSize);

    // "Terminal" where the system has it, otherwise DejaVu Sans Mono.
    static QString presetFamily();

    // The preset cell font, its pixel size chosen so that the glyphs fit the cell.
    // Null for a size that is no preset, or when no QGuiApplication exists.
    static std::unique_ptr<GlyphAtlas> forPreset(int fontSize);

    // Cells of a preset size with no glyph drawn yet (every mask blank, the font Qt's
    // default): a stand-in that lets the layers and the window take their size before the
    // preset font is rendered. Null for a size that is no preset.
    static std::unique_ptr<GlyphAtlas> blankPreset(int fontSize);

    // `font` at its own pixel size, placed into cells of the given size: centred across,
    // with its baseline where the descenders still fit. Null when no QGuiApplication
    // exists or the cell is empty.
    static std::unique_ptr<GlyphAtlas> Render(const QFont& font, int cellWidth, int cellHeight,
                                              CharacterSet set = CharacterSet::Oem);

    // `font` in cells `cellWidth` pixels wide and as high as the font's lines.
    static std::unique_ptr<GlyphAtlas> forWidth(const QFont& font, int cellWidth, CharacterSet set);

    int cellWidth() const override { return w_; }
    int cellHeight() const override { return h_; }
    // Draws the masks of `style` when it is the first ask for that style.
    const std::uint32_t* glyph(std::uint8_t ch, std::uint8_t style) const override;

    // The memory that holds the masks of a style, drawn or not; nothing is drawn by
    // asking. Until a style is drawn its pages are untouched (not resident).
    std::span<const std::byte> maskMemory(std::uint8_t style) const;

    // The font the masks were rendered from.
    const QFont& font() const { return font_; }
    CharacterSet characterSet() const { return set_; }
    // The character a byte shows.
    char32_t character(std::uint8_t b) const;
    // Whether a byte's cell shows no ink at all (the control bytes, DEL, blanks).
    bool drawsBlank(std::uint8_t b) const { return blank_[b]; }
    // Where in its cell a character's pen starts: the left end of its baseline, from the
    // cell's top left corner. Text laid out in the cell font at the cell's advance, with
    // its pen there, stands on the screen's own pixels.
    QPoint penOrigin() const { return penOrigin_; }

  private:
    // Zero-filled pages from the system, given back whole: memory not written stays
    // unmapped, so a style never drawn costs nothing resident.
    struct PagesDeleter {
        std::size_t bytes;
        void operator()(std::uint32_t* p) const;
    };

    GlyphAtlas(const QFont& font, int cellWidth, int cellHeight, CharacterSet set, bool render);
    std::uint32_t* slot(int variant, int ch) const;
    // The masks of one variant (bit 0 bold, bit 1 underline) drawn, unless they are.
    void ensureDrawn(int variant) const;
    void place();
    void renderFace(int bold) const;
    void underline(int bold) const;

    QFont font_;
    int w_;
    int h_;
    CharacterSet set_;
    // Words from one variant's masks to the next: 256 x (w_ * h_), rounded up to whole
    // pages so that drawing one variant touches no other's pages.
    std::size_t variantStride_ = 0;
    // variant-major: 4 x variantStride_ words. Drawing a variant later writes into it
    // from const glyph(); the atlas is used on one thread.
    std::unique_ptr<std::uint32_t, PagesDeleter> masks_;
    mutable std::array<bool, kGlyphVariants> drawn_{};
    std::array<bool, 256> blank_{};
    QPoint penOrigin_;
};

}  // namespace tarvik
