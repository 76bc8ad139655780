#include "core/TextLayer.h"

#include <algorithm>
#include <cstring>

#include "core/PixelOps.h"

namespace tarvik {

namespace {

// The preset shapes are built twice, for AVX2 and for the baseline; the layer picks one
// for the processor at hand when it takes its cell size (with AVX2 a row of 8 pixels is
// one operation). The choice is a plain run-time test rather than an ifunc resolver,
// which the thread sanitizer's runtime cannot load. Compilers without GCC's target
// attributes, and other processors, get the baseline only.
#if defined(__GNUC__) && defined(__x86_64__)
#define TARVIK_AVX2_PRESETS 1
#define TARVIK_BLIT_AVX2(W, H)                                                                    \
    __attribute__((target("avx2"))) void blit##W##x##H##Avx2(Pixel* dst, std::size_t stride,      \
                                                             const std::uint32_t* mask, int, int, \
                                                             Pixel ink, Pixel back) {             \
        pixelops::blit<W, H>(dst, stride, mask, ink, back);                                       \
    }
#else
#define TARVIK_AVX2_PRESETS 0
#define TARVIK_BLIT_AVX2(W, H)
#endif
#define TARVIK_BLIT_PRESET(W, H)                                                            \
    void blit##W##x##H(Pixel* dst, std::size_t stride, const std::uint32_t* mask, int, int, \
                       Pixel ink, Pixel back) {                                             \
        pixelops::blit<W, H>(dst, stride, mask, ink, back);                                 \
    }                                                                                       \
    TARVIK_BLIT_AVX2(W, H)
TARVIK_BLIT_PRESET(8, 12)
TARVIK_BLIT_PRESET(12, 16)
TARVIK_BLIT_PRESET(10, 18)
#undef TARVIK_BLIT_PRESET
#undef TARVIK_BLIT_AVX2

#if TARVIK_AVX2_PRESETS
bool haveAvx2() {
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}
#define TARVIK_PRESET(W, H) (avx2 ? blit##W##x##H##Avx2 : blit##W##x##H)
#else
bool haveAvx2() {
    return false;
}
#define TARVIK_PRESET(W, H) blit##W##x##H
#endif

void blitOther(Pixel* dst, std::size_t stride, const std::uint32_t* mask, int w, int h, Pixel ink,
               Pixel back) {
    pixelops::blitAny(dst, stride, mask, w, h, ink, back);
}

}  // namespace

TextLayer::TextLayer(int cellWidth, int cellHeight) {
    reset(cellWidth, cellHeight);
}

void TextLayer::reset(int cellWidth, int cellHeight, Pixel fill) {
    cellW_ = std::max(cellWidth, 1);
    cellH_ = std::max(cellHeight, 1);
    storage_.reset(cellW_ * kCols, cellH_ * kRows, fill);
    // The preset cell sizes get loops unrolled for their exact shape.
    [[maybe_unused]] const bool avx2 = haveAvx2();
    if (cellW_ == 8 && cellH_ == 12) {
        blit_ = TARVIK_PRESET(8, 12);
    } else if (cellW_ == 12 && cellH_ == 16) {
        blit_ = TARVIK_PRESET(12, 16);
    } else if (cellW_ == 10 && cellH_ == 18) {
        blit_ = TARVIK_PRESET(10, 18);
    } else {
        blit_ = blitOther;
    }
    for (int r = 0; r < kRows; ++r) band_[r] = static_cast<std::uint8_t>(r);
    pending_.fill(Owed{});
    pendingBands_ = 0;
    markRows(0, kRows - 1);
}

void TextLayer::markRows(int first, int last) {
    const std::uint32_t upto = last >= 31 ? ~0u : ((1u << (last + 1)) - 1);
    dirty_ |= upto & ~((1u << first) - 1);
}

void TextLayer::fillCells(int col1, int row1, int col2, int row2, Pixel fill) {
    col1 = std::max(col1, 0);
    row1 = std::max(row1, 0);
    col2 = std::min(col2, kCols - 1);
    row2 = std::min(row2, kRows - 1);
    if (col1 > col2 || row1 > row2) return;
    const Owed blank{kBlank, fill, fill};
    for (int r = row1; r <= row2; ++r) {
        owe(pending_.data() + band_[r] * kCols + col1, col2 - col1 + 1, blank);
        pendingBands_ |= 1u << band_[r];
    }
    markRows(row1, row2);
}

void TextLayer::owe(Owed* cells, int n, const Owed& what) {
#if defined(__GNUC__)
    // One 16-byte store a cell: left to itself, g++ stores the mask and the colours
    // separately.
    using Whole = std::uint64_t __attribute__((vector_size(16)));
    static_assert(sizeof(Owed) == sizeof(Whole));
    Whole v;
    std::memcpy(&v, &what, sizeof v);
#pragma GCC unroll 8
    for (int i = 0; i < n; ++i) std::memcpy(static_cast<void*>(cells + i), &v, sizeof v);
#else
    std::fill_n(cells, n, what);
#endif
}

const std::uint32_t TextLayer::kBlank[1] = {0};

void TextLayer::finishRow(int row) const {
    const int band = band_[row];
    if ((pendingBands_ & (1u << band)) == 0) return;
    pendingBands_ &= ~(1u << band);
    Owed* owed = pending_.data() + band * kCols;
    const std::size_t stride = static_cast<std::size_t>(storage_.width());
    for (int c = 0; c < kCols;) {
        const Owed cell = owed[c];
        if (cell.mask == nullptr) {
            ++c;
            continue;
        }
        if (cell.mask != kBlank) {
            blit_(bandLine(row, 0) + c * cellW_, stride, cell.mask, cellW_, cellH_, cell.ink,
                  cell.back);
            owed[c++] = Owed{};
            continue;
        }
        // Runs of blanks in one colour are painted as one span per pixel line.
        int end = c + 1;
        while (end < kCols && owed[end].mask == kBlank && owed[end].back == cell.back) ++end;
        for (int y = 0; y < cellH_; ++y)
            pixelops::fill(bandLine(row, y) + c * cellW_, (end - c) * cellW_, cell.back);
        std::fill(owed + c, owed + end, Owed{});
        c = end;
    }
}

void TextLayer::finishAll() const {
    if (pendingBands_ == 0) return;
    for (int r = 0; r < kRows; ++r) finishRow(r);
}

void TextLayer::scroll(int col1, int top, int col2, int bottom, bool up, Pixel fill) {
    col1 = std::max(col1, 0);
    top = std::max(top, 0);
    col2 = std::min(col2, kCols - 1);
    bottom = std::min(bottom, kRows - 1);
    if (col1 > col2 || top > bottom) return;
    if (col1 == 0 && col2 == kCols - 1) {
        // Full width: rotate the row references (blanks still owed travel with their
        // bands), then blank the row that came round.
        if (up) {
            std::rotate(band_.begin() + top, band_.begin() + top + 1, band_.begin() + bottom + 1);
            fillCells(0, bottom, kCols - 1, bottom, fill);
        } else {
            std::rotate(band_.begin() + top, band_.begin() + bottom, band_.begin() + bottom + 1);
            fillCells(0, top, kCols - 1, top, fill);
        }
    } else {
        // Part of the width: the pixels themselves move, so they must be finished first.
        for (int r = top; r <= bottom; ++r) finishRow(r);
        const int x0 = col1 * cellW_;
        const int n = (col2 - col1 + 1) * cellW_;
        if (up) {
            for (int r = top; r < bottom; ++r) {
                for (int y = 0; y < cellH_; ++y)
                    std::copy_n(bandLine(r + 1, y) + x0, n, bandLine(r, y) + x0);
            }
            fillCells(col1, bottom, col2, bottom, fill);
        } else {
            for (int r = bottom; r > top; --r) {
                for (int y = 0; y < cellH_; ++y)
                    std::copy_n(bandLine(r - 1, y) + x0, n, bandLine(r, y) + x0);
            }
            fillCells(col1, top, col2, top, fill);
        }
    }
    markRows(top, bottom);
}

Pixel TextLayer::pixel(int x, int y) const {
    const int row = y / cellH_;
    finishRow(row);
    return storage_.row(band_[row] * cellH_ + y % cellH_)[x];
}

void TextLayer::copyTo(Bitmap& out) const {
    finishAll();
    out.reset(width(), height());
    for (int r = 0; r < kRows; ++r) {
        for (int y = 0; y < cellH_; ++y) {
            const Pixel* src = storage_.row(band_[r] * cellH_ + y);
            std::copy_n(src, width(), out.row(r * cellH_ + y));
        }
    }
}

}  // namespace tarvik
