// The glyph atlas rendered from the real cell font on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "ui/render/GlyphAtlas.h"

namespace tarvik::testing {
namespace {

constexpr std::uint32_t kInk = 0xFFFFFFFFu;
constexpr std::uint8_t kPlain = 0, kBold = kStyleBold, kUnder = kStyleUnderline,
                       kBoldUnder = kStyleBold | kStyleUnderline;

struct PresetCase {
    int fontSize, width, height;
    // The pixel size of the preset family (DejaVu Sans Mono) whose glyphs fit the cell:
    // the largest, plain and bold.
    int pixelSize;
};

class AtlasPreset : public ::testing::TestWithParam<PresetCase> {
  protected:
    // Rendering takes a moment; every test of one preset shares one atlas.
    static const GlyphAtlas& atlas(int fontSize) {
        static std::map<int, std::unique_ptr<GlyphAtlas>> cache;
        auto& slot = cache[fontSize];
        if (!slot) slot = GlyphAtlas::forPreset(fontSize);
        return *slot;
    }
    const GlyphAtlas& a() const { return atlas(GetParam().fontSize); }
    int w() const { return GetParam().width; }
    int h() const { return GetParam().height; }

    std::vector<std::uint32_t> mask(std::uint8_t ch, std::uint8_t style = kPlain) const {
        const std::uint32_t* m = a().glyph(ch, style);
        return {m, m + w() * h()};
    }
    bool ink(std::uint8_t ch, int x, int y, std::uint8_t style = kPlain) const {
        return a().glyph(ch, style)[y * w() + x] == kInk;
    }
    int inkCount(std::uint8_t ch) const {
        const auto m = mask(ch);
        return static_cast<int>(std::count(m.begin(), m.end(), kInk));
    }
    // The ink down the left (0) or right (1) edge column, or along the top (2) or
    // bottom (3) edge row.
    std::vector<bool> edge(std::uint8_t ch, int which) const {
        std::vector<bool> out;
        const bool column = which < 2;
        const int n = column ? h() : w();
        for (int i = 0; i < n; ++i) {
            const int x = column ? (which == 0 ? 0 : w() - 1) : i;
            const int y = column ? i : (which == 2 ? 0 : h() - 1);
            out.push_back(ink(ch, x, y));
        }
        return out;
    }
    int inkRows(std::uint8_t ch) const {
        int rows = 0;
        for (int y = 0; y < h(); ++y) {
            bool any = false;
            for (int x = 0; x < w(); ++x) any = any || ink(ch, x, y);
            rows += any;
        }
        return rows;
    }
};

TEST_P(AtlasPreset, HasTheExactCellSize) {
    ASSERT_TRUE(GlyphAtlas::forPreset(GetParam().fontSize) != nullptr);
    EXPECT_EQ(a().cellWidth(), w());
    EXPECT_EQ(a().cellHeight(), h());
    const std::optional<CellSize> cell = GlyphAtlas::presetCell(GetParam().fontSize);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->width, w());
    EXPECT_EQ(cell->height, h());
    EXPECT_EQ(a().font().family(), GlyphAtlas::presetFamily());
    EXPECT_GT(a().font().pixelSize(), 0);
    if (GlyphAtlas::presetFamily() == QLatin1String("DejaVu Sans Mono")) {
        EXPECT_EQ(a().font().pixelSize(), GetParam().pixelSize);
    }
}

TEST_P(AtlasPreset, EveryMaskWordIsInkOrBackground) {
    for (std::uint8_t style : {kPlain, kBold, kUnder, kBoldUnder}) {
        for (int ch = 0; ch < 256; ++ch) {
            const std::uint32_t* m = a().glyph(static_cast<std::uint8_t>(ch), style);
            for (int i = 0; i < w() * h(); ++i) {
                ASSERT_TRUE(m[i] == 0 || m[i] == kInk) << "byte " << ch << " style " << +style;
            }
        }
    }
}

TEST_P(AtlasPreset, BoldComesFromTheBoldFace) {
    for (std::uint8_t ch : {'A', 'm', '0'}) EXPECT_NE(mask(ch, kBold), mask(ch)) << ch;
}

TEST_P(AtlasPreset, UnderlineFillsTheBottomRowAndLeavesTheGlyph) {
    for (std::uint8_t ch :
         {std::uint8_t{'A'}, std::uint8_t{' '}, std::uint8_t{'g'}, std::uint8_t{0xDB}}) {
        for (std::uint8_t base : {kPlain, kBold}) {
            const auto plain = mask(ch, base);
            const auto under = mask(ch, base | kUnder);
            for (int x = 0; x < w(); ++x) EXPECT_EQ(under[(h() - 1) * w() + x], kInk) << ch;
            // At most two rows are the underline; everything above is the glyph itself.
            EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + (h() - 2) * w(), under.begin()))
                << ch;
        }
    }
}

TEST_P(AtlasPreset, ControlBytesAndBlanksHaveNoInk) {
    for (int ch : {0, 7, 10, 13, 27, 31, 32, 127, 255}) EXPECT_EQ(inkCount(ch), 0) << ch;
    for (std::uint8_t ch : {'A', '_', 'g', '|'}) EXPECT_GT(inkCount(ch), 0) << ch;
}

// Accented capitals are taller than the ASCII set; they are moved into the cell, so
// their accents survive instead of being cut off.
TEST_P(AtlasPreset, AccentedCapitalsKeepTheirAccents) {
    const std::pair<std::uint8_t, std::uint8_t> pairs[] = {
        {0x8E, 'A'}, {0x8F, 'A'}, {0x90, 'E'}, {0x99, 'O'}, {0x9A, 'U'}, {0xA5, 'N'},
    };
    for (const auto& [accented, plain] : pairs) {
        EXPECT_NE(mask(accented), mask(plain)) << +accented;
        EXPECT_GT(inkRows(accented), inkRows(plain)) << +accented;
    }
}

// Every line leaving a cell meets the edge exactly where the matching line of the
// neighbouring cell arrives: the edge profiles equal those of the plain lines
// ─ │ (single) and ═ ║ (double), and an edge without a line has no ink.
TEST_P(AtlasPreset, BoxLinesJoinAcrossCells) {
    const std::uint8_t kH1 = 0xC4, kV1 = 0xB3, kH2 = 0xCD, kV2 = 0xBA;
    // The straight lines run edge to edge.
    EXPECT_EQ(edge(kH1, 0), edge(kH1, 1));
    EXPECT_EQ(edge(kH2, 0), edge(kH2, 1));
    EXPECT_EQ(edge(kV1, 2), edge(kV1, 3));
    EXPECT_EQ(edge(kV2, 2), edge(kV2, 3));
    const std::vector<bool> none(h(), false), noneRow(w(), false);
    EXPECT_NE(edge(kH1, 0), none);
    EXPECT_NE(edge(kH2, 0), edge(kH1, 0));
    EXPECT_NE(edge(kV2, 2), edge(kV1, 2));

    // up, down, left, right: 0 none, 1 single, 2 double.
    struct Box {
        std::uint8_t ch;
        std::array<int, 4> arms;
    };
    const Box boxes[] = {
        {0xB3, {1, 1, 0, 0}}, {0xB4, {1, 1, 1, 0}}, {0xB5, {1, 1, 2, 0}}, {0xB6, {2, 2, 1, 0}},
        {0xB7, {0, 2, 1, 0}}, {0xB8, {0, 1, 2, 0}}, {0xB9, {2, 2, 2, 0}}, {0xBA, {2, 2, 0, 0}},
        {0xBB, {0, 2, 2, 0}}, {0xBC, {2, 0, 2, 0}}, {0xBD, {2, 0, 1, 0}}, {0xBE, {1, 0, 2, 0}},
        {0xBF, {0, 1, 1, 0}}, {0xC0, {1, 0, 0, 1}}, {0xC1, {1, 0, 1, 1}}, {0xC2, {0, 1, 1, 1}},
        {0xC3, {1, 1, 0, 1}}, {0xC4, {0, 0, 1, 1}}, {0xC5, {1, 1, 1, 1}}, {0xC6, {1, 1, 0, 2}},
        {0xC7, {2, 2, 0, 1}}, {0xC8, {2, 0, 0, 2}}, {0xC9, {0, 2, 0, 2}}, {0xCA, {2, 0, 2, 2}},
        {0xCB, {0, 2, 2, 2}}, {0xCC, {2, 2, 0, 2}}, {0xCD, {0, 0, 2, 2}}, {0xCE, {2, 2, 2, 2}},
        {0xCF, {1, 0, 2, 2}}, {0xD0, {2, 0, 1, 1}}, {0xD1, {0, 1, 2, 2}}, {0xD2, {0, 2, 1, 1}},
        {0xD3, {2, 0, 0, 1}}, {0xD4, {1, 0, 0, 2}}, {0xD5, {0, 1, 0, 2}}, {0xD6, {0, 2, 0, 1}},
        {0xD7, {2, 2, 1, 1}}, {0xD8, {1, 1, 2, 2}}, {0xD9, {1, 0, 1, 0}}, {0xDA, {0, 1, 0, 1}},
    };
    const std::vector<bool> columns[3] = {none, edge(kH1, 0), edge(kH2, 0)};
    const std::vector<bool> rows[3] = {noneRow, edge(kV1, 2), edge(kV2, 2)};
    for (const Box& b : boxes) {
        EXPECT_EQ(edge(b.ch, 2), rows[b.arms[0]]) << "top edge of " << std::hex << +b.ch;
        EXPECT_EQ(edge(b.ch, 3), rows[b.arms[1]]) << "bottom edge of " << std::hex << +b.ch;
        EXPECT_EQ(edge(b.ch, 0), columns[b.arms[2]]) << "left edge of " << std::hex << +b.ch;
        EXPECT_EQ(edge(b.ch, 1), columns[b.arms[3]]) << "right edge of " << std::hex << +b.ch;
    }
    // The box lines ignore the style, so a bold frame still joins a plain one.
    EXPECT_EQ(mask(0xC9, kBold), mask(0xC9));
}

// Inside the cell the strokes meet where the lines join: the ink falls into as many
// separate pieces as the character has visibly separate strokes (╬ is four corners,
// ╦ a bar and two corners, ╒ one piece because the single line reaches both strokes).
TEST_P(AtlasPreset, BoxStrokesMeetInsideTheCell) {
    const std::pair<std::uint8_t, int> pieces[] = {
        {0xB3, 1}, {0xB4, 1}, {0xB5, 1}, {0xB6, 2}, {0xB7, 1}, {0xB8, 1}, {0xB9, 3}, {0xBA, 2},
        {0xBB, 2}, {0xBC, 2}, {0xBD, 1}, {0xBE, 1}, {0xBF, 1}, {0xC0, 1}, {0xC1, 1}, {0xC2, 1},
        {0xC3, 1}, {0xC4, 1}, {0xC5, 1}, {0xC6, 1}, {0xC7, 2}, {0xC8, 2}, {0xC9, 2}, {0xCA, 3},
        {0xCB, 3}, {0xCC, 3}, {0xCD, 2}, {0xCE, 4}, {0xCF, 2}, {0xD0, 1}, {0xD1, 2}, {0xD2, 1},
        {0xD3, 1}, {0xD4, 1}, {0xD5, 1}, {0xD6, 1}, {0xD7, 1}, {0xD8, 1}, {0xD9, 1}, {0xDA, 1},
    };
    for (const auto& [ch, expected] : pieces) {
        std::vector<int> seen(w() * h(), 0);
        int count = 0;
        for (int start = 0; start < w() * h(); ++start) {
            if (seen[start] || !ink(ch, start % w(), start / w())) continue;
            ++count;
            std::vector<int> stack = {start};
            seen[start] = 1;
            while (!stack.empty()) {
                const int p = stack.back();
                stack.pop_back();
                const int x = p % w(), y = p / w();
                const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& [nx, ny] : next) {
                    if (nx < 0 || ny < 0 || nx >= w() || ny >= h()) continue;
                    const int q = ny * w() + nx;
                    if (!seen[q] && ink(ch, nx, ny)) {
                        seen[q] = 1;
                        stack.push_back(q);
                    }
                }
            }
        }
        EXPECT_EQ(count, expected) << std::hex << +ch;
    }
}

TEST_P(AtlasPreset, BlocksAndShadesFillTheirShareOfTheCell) {
    EXPECT_EQ(inkCount(0xDB), w() * h());                   // █
    EXPECT_EQ(inkCount(0xDF) + inkCount(0xDC), w() * h());  // ▀ and ▄ together
    EXPECT_EQ(inkCount(0xDD) + inkCount(0xDE), w() * h());  // ▌ and ▐ together
    EXPECT_EQ(inkCount(0xDF), w() * (h() / 2));
    EXPECT_EQ(inkCount(0xDD), (w() / 2) * h());
    for (int x = 0; x < w(); ++x) {
        EXPECT_TRUE(ink(0xDF, x, 0) && !ink(0xDF, x, h() - 1));
        EXPECT_TRUE(ink(0xDC, x, h() - 1) && !ink(0xDC, x, 0));
    }
    for (int y = 0; y < h(); ++y) {
        EXPECT_TRUE(ink(0xDD, 0, y) && !ink(0xDD, w() - 1, y));
        EXPECT_TRUE(ink(0xDE, w() - 1, y) && !ink(0xDE, 0, y));
    }
    // ░ ▒ ▓: a quarter, a half and three quarters, continuing over the cell edges.
    EXPECT_EQ(inkCount(0xB0) * 4, w() * h());
    EXPECT_EQ(inkCount(0xB1) * 2, w() * h());
    EXPECT_EQ(inkCount(0xB2) * 4, w() * h() * 3);
    for (std::uint8_t shade : {0xB0, 0xB1, 0xB2}) {
        for (int y = 0; y < h(); ++y) {
            // The pattern has period two, so the column after the right edge (the next
            // cell's column 0) must look like column w - 2.
            EXPECT_EQ(ink(shade, 0, y), ink(shade, w() - 2, y)) << +shade;
        }
        for (int x = 0; x < w(); ++x) EXPECT_EQ(ink(shade, x, 0), ink(shade, x, h() - 2)) << +shade;
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, AtlasPreset,
                         ::testing::Values(PresetCase{9, 8, 12, 11}, PresetCase{12, 12, 16, 15},
                                           PresetCase{14, 10, 18, 16}),
                         [](const auto& p) { return "Size" + std::to_string(p.param.fontSize); });

TEST(GlyphAtlas, OnlyThePresetSizesHaveACell) {
    for (int size : {0, 8, 10, 11, 13, 15, -9}) {
        EXPECT_FALSE(GlyphAtlas::presetCell(size)) << size;
        EXPECT_EQ(GlyphAtlas::forPreset(size), nullptr) << size;
    }
}

// A font dialog names the face it gives by its style ("Book", "Oblique"); bold text in
// that font still comes from the family's bold face, in the same slant.
TEST(GlyphAtlas, AFontNamedByItsStyleStillDrawsBoldInTheBoldFace) {
    for (const char* style : {"Book", "Oblique"}) {
        SCOPED_TRACE(style);
        QFont font(GlyphAtlas::presetFamily());
        font.setPixelSize(16);
        font.setStyleName(QLatin1String(style));
        const std::unique_ptr<GlyphAtlas> named = GlyphAtlas::forWidth(font, 10, CharacterSet::Oem);
        QFont unnamed(GlyphAtlas::presetFamily());
        unnamed.setPixelSize(16);
        unnamed.setItalic(QFontInfo(font).italic());
        const std::unique_ptr<GlyphAtlas> plain =
            GlyphAtlas::forWidth(unnamed, 10, CharacterSet::Oem);
        ASSERT_NE(named, nullptr);
        ASSERT_EQ(named->cellHeight(), plain->cellHeight());
        const int cell = 10 * plain->cellHeight();
        for (const std::uint8_t ch : {'A', 'm', '0'}) {
            SCOPED_TRACE(ch);
            const std::uint32_t* boldNamed = named->glyph(ch, kBold);
            EXPECT_FALSE(std::equal(boldNamed, boldNamed + cell, named->glyph(ch, kPlain)));
            EXPECT_TRUE(std::equal(boldNamed, boldNamed + cell, plain->glyph(ch, kBold)));
        }
    }
}

TEST(GlyphAtlas, RendersAnyFontIntoTheCellItIsGiven) {
    QFont font(GlyphAtlas::presetFamily());
    font.setPixelSize(20);
    const std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::Render(font, 14, 24);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->cellWidth(), 14);
    EXPECT_EQ(atlas->cellHeight(), 24);
    const std::uint32_t* full = atlas->glyph(0xDB, 0);
    EXPECT_TRUE(std::all_of(full, full + 14 * 24, [](std::uint32_t v) { return v == kInk; }));
    EXPECT_EQ(GlyphAtlas::Render(font, 0, 12), nullptr);
}

}  // namespace
}  // namespace tarvik::testing
