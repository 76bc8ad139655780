// The speed a terminal line is set to, as the kernel keeps it (any speed, not only those
// with a code of their own).
#pragma once

#include <cstdint>

namespace tarvik::testing {

std::uint32_t LineSpeedOf(int fd);

}  // namespace tarvik::testing
