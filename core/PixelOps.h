// The two pixel loops the text layer lives on, written with four-pixel vectors so that
// every build vectorises them (the compiler cannot prove that a glyph mask and the
// bitmap never overlap, and leaves the plain loops scalar).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "core/Bitmap.h"

namespace tarvik::pixelops {

#if defined(__GNUC__)
using Quad = std::uint32_t __attribute__((vector_size(16)));
#else
// Compilers without GCC's vector extensions get the same four lanes as a plain struct.
struct Quad {
    std::uint32_t v[4];
    friend Quad operator^(Quad a, Quad b) {
        return {{a.v[0] ^ b.v[0], a.v[1] ^ b.v[1], a.v[2] ^ b.v[2], a.v[3] ^ b.v[3]}};
    }
    friend Quad operator&(Quad a, Quad b) {
        return {{a.v[0] & b.v[0], a.v[1] & b.v[1], a.v[2] & b.v[2], a.v[3] & b.v[3]}};
    }
};
#endif

inline Quad load(const std::uint32_t* p) {
    Quad q;
    std::memcpy(&q, p, sizeof q);
    return q;
}
inline void store(std::uint32_t* p, Quad q) {
    std::memcpy(p, &q, sizeof q);
}
inline Quad splat(std::uint32_t v) {
    Quad q;
    const std::uint32_t lanes[4] = {v, v, v, v};
    std::memcpy(&q, lanes, sizeof q);
    return q;
}

// n pixels of one colour. Where wchar_t has 32 bits, the C library's wide-character fill
// is a 32-bit pattern fill tuned for the processor it runs on; where it has 16 (Windows),
// a plain loop, which the compiler vectorises.
inline void fill(Pixel* dst, std::size_t n, Pixel colour) {
    if constexpr (sizeof(wchar_t) == sizeof(Pixel)) {
        std::wmemset(reinterpret_cast<wchar_t*>(dst), static_cast<wchar_t>(colour), n);
    } else {
        std::fill_n(dst, n, colour);
    }
}

// One glyph of W x H pixels: ink where the mask word is all ones, background elsewhere.
// back ^ ((ink ^ back) & m) picks ink or background with two operations per quad.
template <int W, int H>
inline void blit(Pixel* dst, std::size_t stride, const std::uint32_t* mask, Pixel ink, Pixel back) {
    const Quad vb = splat(back);
    const Quad vd = splat(ink ^ back);
    const std::uint32_t d = ink ^ back;
#pragma GCC unroll 18
    for (int y = 0; y < H; ++y) {
        int x = 0;
        for (; x + 4 <= W; x += 4) store(dst + x, vb ^ (vd & load(mask + x)));
        for (; x < W; ++x) dst[x] = back ^ (d & mask[x]);
        dst += stride;
        mask += W;
    }
}

inline void blitAny(Pixel* dst, std::size_t stride, const std::uint32_t* mask, int w, int h,
                    Pixel ink, Pixel back) {
    for (int y = 0; y < h; ++y, dst += stride, mask += w) {
        for (int x = 0; x < w; ++x) dst[x] = back ^ ((ink ^ back) & mask[x]);
    }
}

}  // namespace tarvik::pixelops
