// The cell font drawn on the screen in its four styles: the pixels of every style, and
// the memory of a style left untouched until a cell is first drawn in it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QFont>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Attributes.h"
#include "core/ScreenEvents.h"
#include "core/TextLayer.h"
#include "core/TextScreen.h"
#include "ui/render/GlyphAtlas.h"

namespace tarvik::testing {
namespace {

constexpr std::uint8_t kPlain = 0, kBold = kStyleBold, kUnder = kStyleUnderline,
                       kBoldUnder = kStyleBold | kStyleUnderline;

struct QuietScreen final : ScreenEvents {
    void bell() override {}
    void showMessage(const std::string&) override {}
};

// A screen drawn with one cell font.
struct Screen {
    explicit Screen(const GlyphSource& glyphs)
        : layer(glyphs.cellWidth(), glyphs.cellHeight()), screen(attrs, layer, glyphs, events) {}

    // Every byte from 32 up, in `style`, from the start of cell row `row` (1-based).
    void showAllBytes(std::uint8_t style, int row) {
        attrs.styleFlags = style;
        screen.setCursor(1, row);
        std::vector<std::uint8_t> bytes;
        for (int b = 32; b < 256; ++b) bytes.push_back(static_cast<std::uint8_t>(b));
        screen.putText(bytes);
    }
    // FNV-1a over the pixels of cell rows [first, first + count), 0-based.
    std::uint64_t hashRows(int first, int count) const {
        std::uint64_t h = 14695981039346656037ull;
        for (int row = first; row < first + count; ++row) {
            const Pixel* p = layer.rowPixels(row);
            for (int y = 0; y < layer.cellHeight(); ++y) {
                for (int x = 0; x < layer.width(); ++x) {
                    h = (h ^ p[y * layer.stride() + x]) * 1099511628211ull;
                }
            }
        }
        return h;
    }
    // The pixels of one cell (0-based), row after row.
    std::vector<Pixel> cellPixels(int col, int row) const {
        std::vector<Pixel> out;
        const Pixel* p = layer.rowPixels(row);
        for (int y = 0; y < layer.cellHeight(); ++y) {
            for (int x = 0; x < layer.cellWidth(); ++x) {
                out.push_back(p[y * layer.stride() + col * layer.cellWidth() + x]);
            }
        }
        return out;
    }

    Attributes attrs;
    TextLayer layer;
    QuietScreen events;
    TextScreen screen;
};

// What a mask in two colours becomes on the screen: the screen's default ink and
// background.
std::vector<Pixel> painted(const GlyphSource& glyphs, std::uint8_t ch, std::uint8_t style,
                           const Attributes& attrs) {
    const CellColours c = attrs.cellColours();
    const std::uint32_t* m = glyphs.glyph(ch, style);
    const int cells = glyphs.cellWidth() * glyphs.cellHeight();
    std::vector<Pixel> out;
    out.reserve(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        out.push_back(m[i] != 0 ? kPalette[c.textIndex] : kPalette[c.backIndex]);
    }
    return out;
}

struct FontCase {
    const char* name;
    std::function<std::unique_ptr<GlyphAtlas>()> make;
    // The hashes of the styles drawn, plain, bold, underline, bold and underline, as the
    // atlas drew them when it rendered every style at once (DejaVu Sans Mono from
    // fonts-dejavu-core, Qt's FreeType engine).
    std::uint64_t expected[4];
};

// Each style on rows of its own; the styles are drawn out of order, bold and underline
// first, so that a style drawn on top of another one not yet drawn is covered too.
TEST(CellStyles, EveryStyleDrawsThePixelsItAlwaysDrew) {
    if (GlyphAtlas::presetFamily() != QLatin1String("DejaVu Sans Mono")) {
        GTEST_SKIP() << "the pixels were recorded with DejaVu Sans Mono";
    }
    const FontCase cases[] = {
        {"preset 9",
         [] { return GlyphAtlas::forPreset(9); },
         {0xe72a8895bbdba160ull, 0x42d538ac08e164f1ull, 0xdad42c1ba9aa9c5bull,
          0x14b14cc4b930d449ull}},
        {"preset 12",
         [] { return GlyphAtlas::forPreset(12); },
         {0x10f6e15449b8d129ull, 0xc45606f506d77635ull, 0xcacf2265fc0bb6a4ull,
          0xc1e60031a3b0de1aull}},
        {"preset 14",
         [] { return GlyphAtlas::forPreset(14); },
         {0xcc47e6ae9e488fd4ull, 0xd0c119c2aa635451ull, 0xf71134c72f8d66bull,
          0x4d73d68c3f78ad63ull}},
        {"a font chosen by hand, Latin-1",
         [] {
             QFont font(QStringLiteral("DejaVu Sans Mono"));
             font.setPixelSize(15);
             return GlyphAtlas::forWidth(font, 9, CharacterSet::Latin1);
         },
         {0x7e94496046644ba2ull, 0xe3bbee5f9af670d8ull, 0x34befdee35f6b0f4ull,
          0xb831818a5c75fb77ull}},
    };
    constexpr std::uint8_t kOrder[4] = {kBoldUnder, kPlain, kUnder, kBold};
    for (const FontCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        const std::unique_ptr<GlyphAtlas> atlas = fc.make();
        ASSERT_NE(atlas, nullptr);
        Screen s(*atlas);
        // 224 bytes take three rows of 80 cells; each style starts on a row 4k + 1.
        for (const std::uint8_t style : kOrder) {
            const int variant = (style & kBold ? 1 : 0) | (style & kUnder ? 2 : 0);
            s.showAllBytes(style, 4 * variant + 1);
        }
        for (int variant = 0; variant < 4; ++variant) {
            EXPECT_EQ(s.hashRows(4 * variant, 3), fc.expected[variant])
                << "variant " << variant << ": 0x" << std::hex << s.hashRows(4 * variant, 3);
        }
    }
}

// How many of the pages of `memory` are resident.
std::size_t residentPages(std::span<const std::byte> memory) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // From the start of the page the memory begins in.
    const std::size_t offset = reinterpret_cast<std::uintptr_t>(memory.data()) % page;
    const std::byte* start = memory.data() - offset;
    const std::size_t pages = (offset + memory.size() + page - 1) / page;
    std::vector<unsigned char> in(pages);
    EXPECT_EQ(mincore(const_cast<std::byte*>(start), pages * page, in.data()), 0);
    std::size_t n = 0;
    for (const unsigned char c : in) n += c & 1;
    return n;
}

// A style's masks are drawn, and their memory touched, when the screen first draws a cell
// in that style; the bold face's masks stay untouched while only plain and underlined text
// is shown. Each style then shows the atlas's masks for it.
TEST(CellStyles, AStyleIsDrawnWhenTheScreenFirstShowsACellInIt) {
    const std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::forPreset(9);
    ASSERT_NE(atlas, nullptr);
    Screen s(*atlas);
    EXPECT_GT(residentPages(atlas->maskMemory(kPlain)), 0u);
    for (const std::uint8_t style : {kBold, kUnder, kBoldUnder}) {
        EXPECT_EQ(residentPages(atlas->maskMemory(style)), 0u) << +style;
    }

    s.showAllBytes(kPlain, 1);
    s.screen.erase(1, 1, TextScreen::kCols, TextScreen::kRows);
    s.attrs.styleFlags = kUnder;
    s.screen.setCursor(1, 2);
    s.screen.put('u');
    EXPECT_GT(residentPages(atlas->maskMemory(kUnder)), 0u);
    EXPECT_EQ(residentPages(atlas->maskMemory(kBold)), 0u);
    EXPECT_EQ(residentPages(atlas->maskMemory(kBoldUnder)), 0u);

    // A tab fills cells with spaces in the style too.
    s.attrs.styleFlags = kBoldUnder;
    s.screen.put(TextScreen::kTab);
    EXPECT_GT(residentPages(atlas->maskMemory(kBoldUnder)), 0u);
    EXPECT_GT(residentPages(atlas->maskMemory(kBold)), 0u);  // drawn from the bold masks

    s.attrs.styleFlags = kBold;
    const std::uint8_t text[] = {'B', 'x'};
    s.screen.setCursor(1, 3);
    s.screen.putText(text);

    // What each style shows is the atlas's mask in that style, asked for afterwards.
    const Attributes plain;
    EXPECT_EQ(s.cellPixels(0, 1), painted(*atlas, 'u', kUnder, plain));
    EXPECT_EQ(s.cellPixels(1, 1), painted(*atlas, ' ', kBoldUnder, plain));
    EXPECT_EQ(s.cellPixels(0, 2), painted(*atlas, 'B', kBold, plain));
    EXPECT_NE(painted(*atlas, 'B', kBold, plain), painted(*atlas, 'B', kPlain, plain));
}

// The stand-in atlas the window starts with draws nothing and touches none of its pages.
TEST(CellStyles, TheBlankStandInTouchesNoMaskMemory) {
    const std::unique_ptr<GlyphAtlas> blank = GlyphAtlas::blankPreset(12);
    ASSERT_NE(blank, nullptr);
    Screen s(*blank);
    for (const std::uint8_t style : {kPlain, kBold, kUnder, kBoldUnder}) {
        s.showAllBytes(style, 1);
        EXPECT_EQ(residentPages(blank->maskMemory(style)), 0u) << +style;
    }
    EXPECT_TRUE(blank->drawsBlank('A'));
}

// After a font change a style is drawn from the new font at its first use, not from the
// masks the screen looked up in the old one.
TEST(CellStyles, ANewFontDrawsEachStyleFromItself) {
    const std::unique_ptr<GlyphAtlas> first = GlyphAtlas::forPreset(9);
    ASSERT_NE(first, nullptr);
    Screen s(*first);
    for (const std::uint8_t style : {kBold, kUnder, kBoldUnder}) {
        s.attrs.styleFlags = style;
        s.screen.put('M');
    }

    std::unique_ptr<GlyphAtlas> second = GlyphAtlas::forPreset(14);
    ASSERT_NE(second, nullptr);
    s.screen.setGlyphs(*second);
    s.layer.reset(second->cellWidth(), second->cellHeight());
    const Attributes plain;
    int col = 0;
    for (const std::uint8_t style : {kBold, kUnder, kBoldUnder}) {
        SCOPED_TRACE(+style);
        EXPECT_EQ(residentPages(second->maskMemory(style)), 0u);
        s.attrs.styleFlags = style;
        s.screen.setCursor(col + 1, 1);
        s.screen.put('M');
        EXPECT_EQ(s.cellPixels(col, 0), painted(*second, 'M', style, plain));
        ++col;
    }
}

}  // namespace
}  // namespace tarvik::testing
