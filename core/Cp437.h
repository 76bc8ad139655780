// Code page 437, the IBM PC character set: the Unicode character each byte shows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tarvik {

// Bytes 0..127 stand for the same code points; 128..255 for the PC's own characters.
char32_t cp437ToUnicode(std::uint8_t b);

// The byte that shows `c`, the inverse of cp437ToUnicode; none for a character the code
// page lacks.
std::optional<std::uint8_t> unicodeToCp437(char32_t c);

// Text as the bytes that show it, so that text copied off the screen gives back the bytes
// that drew it; a character the code page lacks becomes '?'.
std::string cp437Bytes(std::span<const char32_t> text);

}  // namespace tarvik
