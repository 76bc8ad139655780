// Counts every call of the global operator new in the benchmark program, so that a
// benchmark can tell whether the code it measures allocates.
#pragma once

#include <cstdint>

namespace tarvik::bench {

// Calls of any form of operator new since the program started.
std::uint64_t AllocationCount();

}  // namespace tarvik::bench
