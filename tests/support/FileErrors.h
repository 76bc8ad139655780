// FileError as test failures show it.
#pragma once

#include <ostream>

#include "transfer/FileAccess.h"

namespace tarvik {

inline void PrintTo(const FileError& e, std::ostream* os) {
    *os << '(' << e.number << ") \"" << e.text << '"';
}

}  // namespace tarvik
