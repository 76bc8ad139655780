// Port names are UTF-8 text, as the user typed them.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvik {

// The first `characters` characters (code points) of UTF-8 `text`, never ending inside one.
// A byte that does not start a well-formed sequence counts as a character of its own, so the
// result is never longer than 4 bytes a character.
std::string_view cutToCharacters(std::string_view text, std::size_t characters);

}  // namespace tarvik
