// The size of the character grid, named once for every layer.
#pragma once

namespace tarvik {

inline constexpr int kCols = 80;
inline constexpr int kRows = 24;

}  // namespace tarvik
