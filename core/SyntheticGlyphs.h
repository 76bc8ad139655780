// A font made up in code: every byte gets a distinct, deterministic shape. For tests,
// benchmarks and anything else that runs without a real font.
#pragma once

#include <cstdint>
#include <vector>

#include "core/GlyphSource.h"

namespace tarvik {

class SyntheticGlyphs final : public GlyphSource {
  public:
    explicit SyntheticGlyphs(int width = 8, int height = 12) : w_(width), h_(height) {
        masks_.resize(static_cast<std::size_t>(4) * 256 * w_ * h_);
        for (int style = 0; style < 4; ++style) {
            for (int ch = 0; ch < 256; ++ch) {
                std::uint32_t* m = slot(ch, style);
                for (int y = 0; y < h_; ++y) {
                    for (int x = 0; x < w_; ++x) {
                        // Blank (32) stays empty so erased and blank cells look alike.
                        bool ink = ch != 32 && ((ch * 7 + x * 3 + y * 5) % 11) < 4;
                        if ((style & 1) && x + 1 < w_ && ((ch * 7 + (x + 1) * 3 + y * 5) % 11) < 4)
                            ink = ch != 32;
                        if ((style & 2) && y == h_ - 1) ink = true;
                        // The top-left pixel is always background, so a test can read a
                        // cell's background colour there.
                        if (x == 0 && y == 0) ink = false;
                        m[y * w_ + x] = ink ? 0xFFFFFFFFu : 0u;
                    }
                }
            }
        }
    }

    int cellWidth() const override { return w_; }
    int cellHeight() const override { return h_; }
    const std::uint32_t* glyph(std::uint8_t ch, std::uint8_t style) const override {
        const int s = glyphVariant(style);
        return masks_.data() + (static_cast<std::size_t>(s) * 256 + ch) * w_ * h_;
    }

  private:
    std::uint32_t* slot(int ch, int style) {
        return masks_.data() + (static_cast<std::size_t>(style) * 256 + ch) * w_ * h_;
    }
    int w_, h_;
    std::vector<std::uint32_t> masks_;
};

}  // namespace tarvik
