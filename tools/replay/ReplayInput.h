// Reading the recorded host output: a whole file, or standard input.
#pragma once

#include <string>

namespace tarvik::replay {

struct InputBytes {
    std::string bytes;
    std::string error;  // empty when everything was read
};

// `path` empty or "-" reads standard input to its end.
InputBytes readInput(const std::string& path);

}  // namespace tarvik::replay
