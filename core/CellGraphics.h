// Box-drawing and block characters drawn as geometry rather than taken from a font: a
// font fitted into the cell rarely fills it exactly, and these characters have to meet
// the cell edges so that lines and blocks join across neighbouring cells.
#pragma once

#include <cstdint>

namespace tarvik {

// Draws `cp` into `mask`, `width` x `height` words row after row, each 0 or 0xFFFFFFFF.
// Returns false and leaves the mask alone for a character it has no drawing for; the
// mask is expected to be blank beforehand.
bool drawCellGraphic(char32_t cp, int width, int height, std::uint32_t* mask);

}  // namespace tarvik
