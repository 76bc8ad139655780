#include "core/TextLayer.h"

#include <algorithm>

namespace tarvik {

TextLayer::TextLayer(int cellWidth, int cellHeight) {
    reset(cellWidth, cellHeight);
}

void TextLayer::reset(int cellWidth, int cellHeight, Pixel fill) {
    cellW_ = std::max(cellWidth, 1);
    cellH_ = std::max(cellHeight, 1);
    storage_.reset(cellW_ * kCols, cellH_ * kRows, fill);
    for (int r = 0; r < kRows; ++r) band_[r] = static_cast<std::uint8_t>(r);
    markRows(0, kRows - 1);
}

void TextLayer::markRows(int first, int last) {
    const std::uint32_t upto = last >= 31 ? ~0u : ((1u << (last + 1)) - 1);
    dirty_ |= upto & ~((1u << first) - 1);
}

namespace {

template <int W>
void blitFixed(Pixel* dst, int stride, const std::uint32_t* mask, int h, Pixel ink, Pixel back) {
    for (int y = 0; y < h; ++y, dst += stride, mask += W) {
        for (int x = 0; x < W; ++x) dst[x] = (ink & mask[x]) | (back & ~mask[x]);
    }
}

void blitAny(Pixel* dst, int stride, const std::uint32_t* mask, int w, int h, Pixel ink,
             Pixel back) {
    for (int y = 0; y < h; ++y, dst += stride, mask += w) {
        for (int x = 0; x < w; ++x) dst[x] = (ink & mask[x]) | (back & ~mask[x]);
    }
}

}  // namespace

void TextLayer::drawGlyph(int col, int row, const std::uint32_t* mask, Pixel ink, Pixel back) {
    if (col < 0 || col >= kCols || row < 0 || row >= kRows) return;
    Pixel* dst = bandLine(row, 0) + col * cellW_;
    const int stride = storage_.width();
    // The preset cell widths get loops the compiler can unroll and vectorise.
    switch (cellW_) {
        case 8:
            blitFixed<8>(dst, stride, mask, cellH_, ink, back);
            break;
        case 10:
            blitFixed<10>(dst, stride, mask, cellH_, ink, back);
            break;
        case 12:
            blitFixed<12>(dst, stride, mask, cellH_, ink, back);
            break;
        default:
            blitAny(dst, stride, mask, cellW_, cellH_, ink, back);
            break;
    }
    dirty_ |= 1u << row;
}

void TextLayer::fillCells(int col1, int row1, int col2, int row2, Pixel fill) {
    col1 = std::max(col1, 0);
    row1 = std::max(row1, 0);
    col2 = std::min(col2, kCols - 1);
    row2 = std::min(row2, kRows - 1);
    if (col1 > col2 || row1 > row2) return;
    const int x0 = col1 * cellW_;
    const int x1 = (col2 + 1) * cellW_;
    for (int r = row1; r <= row2; ++r) {
        for (int y = 0; y < cellH_; ++y) {
            Pixel* line = bandLine(r, y);
            std::fill(line + x0, line + x1, fill);
        }
    }
    markRows(row1, row2);
}

void TextLayer::scroll(int col1, int top, int col2, int bottom, bool up, Pixel fill) {
    col1 = std::max(col1, 0);
    top = std::max(top, 0);
    col2 = std::min(col2, kCols - 1);
    bottom = std::min(bottom, kRows - 1);
    if (col1 > col2 || top > bottom) return;
    if (col1 == 0 && col2 == kCols - 1) {
        // Full width: rotate the row references, then blank the band that came round.
        if (up) {
            std::rotate(band_.begin() + top, band_.begin() + top + 1, band_.begin() + bottom + 1);
            fillCells(0, bottom, kCols - 1, bottom, fill);
        } else {
            std::rotate(band_.begin() + top, band_.begin() + bottom, band_.begin() + bottom + 1);
            fillCells(0, top, kCols - 1, top, fill);
        }
    } else {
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
    return storage_.row(band_[row] * cellH_ + y % cellH_)[x];
}

void TextLayer::copyTo(Bitmap& out) const {
    out.reset(width(), height());
    for (int r = 0; r < kRows; ++r) {
        for (int y = 0; y < cellH_; ++y) {
            const Pixel* src = storage_.row(band_[r] * cellH_ + y);
            std::copy_n(src, width(), out.row(r * cellH_ + y));
        }
    }
}

}  // namespace tarvik
