// What every fuzz target shares: a broken invariant stops the run as a crash would, so
// that libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace tarvik::fuzz {

inline void check(bool ok) {
    if (!ok) std::abort();
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tarvik::fuzz
