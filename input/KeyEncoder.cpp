/*
 * Finds the text a key sends by searching fixed tables by key number, one for cursor and editing
 * keys and two for function keys, chosen by Shift. The views handed back point into string
 * literals, so they stay valid for the whole run and nobody frees them.
 */
#include "input/KeyEncoder.h"

#include <algorithm>
#include <iterator>

namespace tarvik {
namespace {

struct KeyText {
    int key;
    std::string_view text;
};

// Delete sends the single byte 0x7f where the others send an escape sequence.
constexpr KeyText kKeyDown[] = {
    {vk::Prior, "\x1b[5~"},  {vk::Next, "\x1b[6~"}, {vk::End, "\x1b[4~"},  {vk::Home, "\x1b[1~"},
    {vk::Left, "\x1b[D"},    {vk::Up, "\x1b[A"},    {vk::Right, "\x1b[C"}, {vk::Down, "\x1b[B"},
    {vk::Insert, "\x1b[2~"}, {vk::Delete, "\x7f"},
};

constexpr KeyText kFunction[] = {
    {vk::F1, "\x1b[11~"}, {vk::F2, "\x1b[12~"},  {vk::F3, "\x1b[13~"},  {vk::F4, "\x1b[14~"},
    {vk::F5, "\x1b[15~"}, {vk::F6, "\x1b[17~"},  {vk::F7, "\x1b[18~"},  {vk::F8, "\x1b[19~"},
    {vk::F9, "\x1b[20~"}, {vk::F10, "\x1b[21~"}, {vk::F11, "\x1b[23~"}, {vk::F12, "\x1b[24~"},
};

constexpr KeyText kShiftFunction[] = {
    {vk::F3, "\x1b[25~"}, {vk::F4, "\x1b[26~"}, {vk::F5, "\x1b[28~"}, {vk::F6, "\x1b[29~"},
    {vk::F7, "\x1b[31~"}, {vk::F8, "\x1b[32~"}, {vk::F9, "\x1b[33~"}, {vk::F10, "\x1b[34~"},
};

template <std::size_t N>
constexpr std::string_view Lookup(const KeyText (&table)[N], int key) {
    const auto it = std::find_if(std::begin(table), std::end(table),
                                 [key](const KeyText& k) { return k.key == key; });
    // An empty view means no match; if a key were listed twice, the first entry would win.
    return it == std::end(table) ? std::string_view{} : it->text;
}

}  // namespace

std::string_view keyDownText(int virtualKey) {
    return Lookup(kKeyDown, virtualKey);
}

std::string_view functionKeyText(int virtualKey, bool shift) {
    // A miss in the Shift table is final, with no second look in the plain one.
    return shift ? Lookup(kShiftFunction, virtualKey) : Lookup(kFunction, virtualKey);
}

}  // namespace tarvik
