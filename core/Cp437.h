// Code page 437, the IBM PC character set: the Unicode character each byte shows.
#pragma once

#include <cstdint>

namespace tarvik {

// Bytes 0..127 stand for the same code points; 128..255 for the PC's own characters.
char32_t cp437ToUnicode(std::uint8_t b);

}  // namespace tarvik
