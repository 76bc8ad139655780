/*
 * Compares the text layer with a simple model that paints straight into a bitmap. Both get the
 * same random erases, scrolls and glyphs from one generator, and their pictures are compared now
 * and then, at single pixels and as a whole. This is repeated for several cell sizes, since the
 * arithmetic from cells to pixels depends on them. A last test looks at the set of changed rows
 * that the layer hands out.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/SyntheticGlyphs.h"
#include "core/TextLayer.h"

namespace tarvik {
namespace {

// The same operations done the plain way, on a flat bitmap, with every pixel painted at
// once: what the text layer's row index and deferred blanks must be indistinguishable from.
class PlainLayer {
  public:
    PlainLayer(int w, int h) : w_(w), h_(h), bitmap_(w * kCols, h * kRows) {}

    void drawGlyph(int col, int row, const std::uint32_t* mask, Pixel ink, Pixel back) {
        // A glyph outside the grid is dropped whole; the random steps ask for column -1 and column
        // kCols too.
        if (col < 0 || col >= kCols || row < 0 || row >= kRows) return;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                bitmap_.row(row * h_ + y)[col * w_ + x] = mask[y * w_ + x] ? ink : back;
    }
    void fillCells(int c1, int r1, int c2, int r2, Pixel fill) {
        // The cell bounds are inclusive and the pixel bounds end one past, hence the + 1. A
        // rectangle wholly outside the grid ends up with its right or bottom edge at or before the
        // opposite one, as with c1 = c2 = kCols.
        bitmap_.fillRect(std::max(c1, 0) * w_, std::max(r1, 0) * h_,
                         (std::min(c2, kCols - 1) + 1) * w_, (std::min(r2, kRows - 1) + 1) * h_,
                         fill);
    }
    void scroll(int c1, int top, int c2, int bottom, bool up, Pixel fill) {
        const int x = c1 * w_, n = (c2 - c1 + 1) * w_;
        if (up) {
            // Scrolling rows 2 to 4 up copies rows 3 and 4 onto 2 and 3, then fills row 4. With
            // top equal to bottom the copy has no height and the row is just filled.
            bitmap_.copyRect(x, top * h_, x, (top + 1) * h_, n, (bottom - top) * h_);
            fillCells(c1, bottom, c2, bottom, fill);
        } else {
            bitmap_.copyRect(x, (top + 1) * h_, x, top * h_, n, (bottom - top) * h_);
            fillCells(c1, top, c2, top, fill);
        }
    }
    const Bitmap& bitmap() const { return bitmap_; }

  private:
    int w_, h_;
    Bitmap bitmap_;
};

// The text layer and its plain model side by side, given the same random operations.
class TextLayerModel : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // One random operation on both; a read in between finishes part of the picture early.
    void randomStep(int step) {
        const Pixel a = kColours[pick(0, 3)];
        const Pixel b = kColours[pick(0, 3)];
        // Half of the draws, 5 to 9, fall to the glyph case, so there is text for the erases and
        // scrolls to work on.
        switch (pick(0, 9)) {
            case 0:
            case 1: {  // erase a rectangle, sometimes reaching past the screen
                // The second corner is picked from the first one upwards, so the corners are
                // always in order, though both may lie off the grid.
                const int c1 = pick(-2, kCols + 1), c2 = pick(c1, kCols + 2), r1 = pick(-1, kRows),
                          r2 = pick(r1, kRows + 1);
                layer.fillCells(c1, r1, c2, r2, a);
                plain.fillCells(c1, r1, c2, r2, a);
                break;
            }
            case 2:  // scroll a full-width region
                scroll(0, kCols - 1, a);
                break;
            case 3: {  // scroll only some columns
                const int c1 = pick(0, kCols - 1);
                scroll(c1, pick(c1, kCols - 1), a);
                break;
            }
            case 4: {
                const int x = pick(0, kCols * w - 1), y = pick(0, kRows * h - 1);
                ASSERT_EQ(layer.pixel(x, y), plain.bitmap().at(x, y)) << "step " << step;
                break;
            }
            default: {
                const int col = pick(-1, kCols), row = pick(-1, kRows);
                const std::uint32_t* mask =
                    glyphs.glyph(static_cast<std::uint8_t>(pick(0, 255)), 0);
                layer.drawGlyph(col, row, mask, a, b);
                plain.drawGlyph(col, row, mask, a, b);
                break;
            }
        }
    }
    void scroll(int c1, int c2, Pixel fill) {
        // The bottom may equal the top, which tests a region of a single row.
        const int top = pick(0, kRows - 2), bottom = pick(top, kRows - 1);
        const bool up = pick(0, 1) == 1;
        layer.scroll(c1, top, c2, bottom, up, fill);
        plain.scroll(c1, top, c2, bottom, up, fill);
    }
    bool samePicture() const {
        Bitmap picture;
        layer.copyTo(picture);
        return std::equal(picture.data(), picture.data() + picture.width() * picture.height(),
                          plain.bitmap().data());
    }

    static constexpr Pixel kColours[] = {kBlackPixel, makePixel(0, 0, 128),
                                         makePixel(255, 255, 255), makePixel(0, 128, 0)};
    // The cell size must stay declared before the members below, which are initialised from it in
    // this order.
    const int w = GetParam().first;
    const int h = GetParam().second;
    SyntheticGlyphs glyphs{w, h};
    TextLayer layer{w, h};
    PlainLayer plain{w, h};
    // A fixed seed makes a failing step number come up again on the next run.
    std::mt19937 rng{12345};
};

TEST_P(TextLayerModel, RandomOperationsGiveThePlainPicture) {
    for (int step = 0; step < 4000; ++step) {
        randomStep(step);
        // An ASSERT inside randomStep leaves that function alone, so the loop has to stop by
        // itself.
        if (HasFatalFailure()) return;
        // Reading the whole picture finishes the deferred blanks. Comparing after every step would
        // leave them no chance to pile up under later operations.
        if (step % 250 == 0) {
            ASSERT_TRUE(samePicture()) << "step " << step;
        }
    }
    EXPECT_TRUE(samePicture());
    // Row by row, as the window paints it.
    for (int r = 0; r < kRows; ++r) {
        for (int y = 0; y < h; ++y) {
            // Lines of a row are stride() pixels apart, and just the kCols * w pixels of the
            // picture are compared.
            const Pixel* line = layer.rowPixels(r) + y * layer.stride();
            ASSERT_TRUE(std::equal(line, line + kCols * w, plain.bitmap().row(r * h + y))) << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PresetCells, TextLayerModel,
                         ::testing::Values(std::pair{8, 12}, std::pair{12, 16}, std::pair{10, 18},
                                           std::pair{7, 9}),
                         [](const auto& tp) {
                             // Test names may hold letters and digits but no blanks or commas, so
                             // the pair {8, 12} becomes Cell8x12.
                             return "Cell" + std::to_string(tp.param.first) + "x" +
                                    std::to_string(tp.param.second);
                         });

TEST(TextLayer, ReportsTheRowsThatChanged) {
    TextLayer layer(8, 12);
    // Clears what a new layer reports, so the next answer is about the glyph alone.
    layer.takeDirtyRows();
    SyntheticGlyphs glyphs;
    layer.drawGlyph(3, 5, glyphs.glyph('a', 0), kBlackPixel, kBlackPixel);
    EXPECT_EQ(layer.takeDirtyRows(), 1u << 5);
    layer.scroll(0, 2, 79, 4, true, kBlackPixel);
    // Bits count rows from 0: a scroll of rows 2 to 4 sets bits 2, 3 and 4. Taking the set also
    // clears it, as the next call shows.
    EXPECT_EQ(layer.takeDirtyRows(), 0b11100u);
    EXPECT_EQ(layer.takeDirtyRows(), 0u);
}

}  // namespace
}  // namespace tarvik
