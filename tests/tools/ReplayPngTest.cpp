// tarvik-replay --text-png / --gfx-png: 8-bit RGB files of the layer's size, with the
// palette colours exactly as the cell colour rule picks them.
#include <QColor>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "ReplayFixture.h"

namespace tarvik::testing {
namespace {

struct Preset {
    int fontSize, width, height, cellW, cellH;
};

const Preset kPresets[] = {
    {9, 640, 288, 8, 12},
    {12, 960, 384, 12, 16},
    {14, 800, 432, 10, 18},
};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb rgbAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

// The header as written: width, height, bit depth and colour type from IHDR.
struct PngHeader {
    std::uint32_t width = 0, height = 0;
    int bitDepth = -1, colourType = -1;
};

PngHeader readHeader(const std::string& file) {
    PngHeader h;
    if (file.size() < 33 || file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        file.compare(12, 4, "IHDR") != 0)
        return h;
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(file[at + i]);
        return v;
    };
    h.width = be32(16);
    h.height = be32(20);
    h.bitDepth = static_cast<std::uint8_t>(file[24]);
    h.colourType = static_cast<std::uint8_t>(file[25]);
    return h;
}

struct ColourCase {
    const char* name;
    std::vector<std::string> args;
    std::string sgr;
    Rgb ink, back;
};

const ColourCase kColourCases[] = {
    {"RedOnBlue", {}, "\x1b[31;44m", {255, 0, 0}, {0, 0, 128}},
    {"BrightBackgroundUnderDim2", {"--dim", "2"}, "\x1b[31;44m", {255, 0, 0}, {0, 0, 255}},
    {"DimTextUnderDim0", {}, "\x1b[2;31;44m", {128, 0, 0}, {0, 0, 128}},
    {"DimIgnoredUnderDim1", {"--dim", "1"}, "\x1b[2;31;44m", {255, 0, 0}, {0, 0, 128}},
    {"Reverse", {}, "\x1b[7;31;44m", {0, 0, 128}, {255, 0, 0}},
    {"DefaultColourGreen", {"--fg", "2"}, "", {0, 255, 0}, {0, 0, 0}},
};

// Cell (1, 1) holds 'A' drawn in the case's colours and nothing else on the screen is
// drawn: each of its pixels is one of the two colours, both appear, and every pixel
// outside it is the black of the cleared screen. The overlay stays black.
TEST_F(ReplayProgram, PicturesHaveTheLayerSizeAndExactCellColours) {
    for (const Preset& p : kPresets) {
        for (const ColourCase& c : kColourCases) {
            SCOPED_TRACE(std::string(c.name) + " at font size " + std::to_string(p.fontSize));
            const std::string text = path("text.png"), gfx = path("gfx.png");
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"--font-size", std::to_string(p.fontSize), "--text-png", text,
                                     "--gfx-png", gfx, writeInput(c.sgr + "A")});
            const ProgramResult r = run(args);
            ASSERT_EQ(r.status, 0) << r.err;

            for (const std::string& file : {text, gfx}) {
                const PngHeader h = readHeader(readWholeFile(file));
                EXPECT_EQ(h.width, static_cast<std::uint32_t>(p.width)) << file;
                EXPECT_EQ(h.height, static_cast<std::uint32_t>(p.height)) << file;
                EXPECT_EQ(h.bitDepth, 8) << file;
                EXPECT_EQ(h.colourType, 2) << file;  // RGB, no alpha, no palette
            }

            const QImage image(QString::fromStdString(text));
            ASSERT_EQ(image.size(), QSize(p.width, p.height));
            int ink = 0, back = 0, strays = 0;
            for (int y = 0; y < p.height; ++y) {
                for (int x = 0; x < p.width; ++x) {
                    const Rgb px = rgbAt(image, x, y);
                    if (x < p.cellW && y < p.cellH) {
                        ink += px == c.ink;
                        back += px == c.back;
                    } else if (!(px == Rgb{0, 0, 0})) {
                        ++strays;
                    }
                }
            }
            EXPECT_GT(ink, 0);
            EXPECT_GT(back, 0);
            EXPECT_EQ(ink + back, p.cellW * p.cellH) << "pixels of a third colour in the cell";
            EXPECT_EQ(strays, 0);

            const QImage overlay(QString::fromStdString(gfx));
            ASSERT_EQ(overlay.size(), QSize(p.width, p.height));
            bool allBlack = true;
            for (int y = 0; y < p.height && allBlack; ++y)
                for (int x = 0; x < p.width && allBlack; ++x)
                    allBlack = rgbAt(overlay, x, y) == Rgb{0, 0, 0};
            EXPECT_TRUE(allBlack);
        }
    }
}

// A whole coloured screen of mixed text: no cell anywhere carries a colour other than
// its own two, whatever glyph it shows.
TEST_F(ReplayProgram, EveryCellShowsOnlyItsTwoColours) {
    std::string input = "\x1b[33;45m";
    for (int b = 32; b < 256; ++b) input += static_cast<char>(b);
    for (const Preset& p : kPresets) {
        SCOPED_TRACE(p.fontSize);
        const std::string text = path("all.png");
        const ProgramResult r =
            run({"--font-size", std::to_string(p.fontSize), "--text-png", text, writeInput(input)});
        ASSERT_EQ(r.status, 0) << r.err;
        const QImage image(QString::fromStdString(text));
        ASSERT_EQ(image.size(), QSize(p.width, p.height));
        const Rgb ink{255, 255, 0}, back{128, 0, 128};
        int others = 0;
        for (int cell = 0; cell < 224; ++cell) {
            const int x0 = (cell % 80) * p.cellW, y0 = (cell / 80) * p.cellH;
            for (int y = y0; y < y0 + p.cellH; ++y)
                for (int x = x0; x < x0 + p.cellW; ++x) {
                    const Rgb px = rgbAt(image, x, y);
                    others += !(px == ink) && !(px == back);
                }
        }
        EXPECT_EQ(others, 0);
    }
}

}  // namespace
}  // namespace tarvik::testing
