// The paste queue's position, which the keyboard, the mouse and the status line look at:
// pastePos is the 1-based index of the next byte to send, and 0 exactly while no paste
// runs.
#pragma once

#include <cstdint>

namespace tarvik {

class PasteSender {
  public:
    std::int32_t pastePos = 0;
    std::int32_t pasteSize = 0;
};

}  // namespace tarvik
