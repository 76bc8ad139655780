// What the cursor, editing and function keys send to the host. The keys are numbered the
// way the key tables are written, so the window maps its toolkit's key codes onto these.
#pragma once

#include <string_view>

namespace tarvik {

namespace vk {  // the virtual key numbering the key tables use
constexpr int Tab = 9, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39,
              Down = 40, Insert = 45, Delete = 46, F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116,
              F6 = 117, F7 = 118, F8 = 119, F9 = 120, F10 = 121, F11 = 122, F12 = 123;
}  // namespace vk

// Sent when the key goes down, so auto-repeat repeats it; modifiers make no difference.
// "" for keys the table does not hold.
std::string_view keyDownText(int virtualKey);

// Sent when a function key comes up. Shift has its own table, in which F1, F2, F11 and F12
// send nothing. "" for keys that are not function keys.
std::string_view functionKeyText(int virtualKey, bool shift);

}  // namespace tarvik
