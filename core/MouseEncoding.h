// How a mouse report is encoded; the host picks it with ESC [?1006h / ESC [?1015h.
#pragma once

namespace tarvik {

// The numbers are those of the command window's status text.
enum class MouseEncoding { X10 = 0, Sgr = 1, Urxvt = 2 };

}  // namespace tarvik
