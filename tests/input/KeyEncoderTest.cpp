#include <gtest/gtest.h>

#include <string>

#include "input/KeyEncoder.h"

namespace tarvik {
namespace {

struct KeyCase {
    int key;
    std::string keyDown;   // keyDownText
    std::string function;  // functionKeyText without Shift
    std::string shifted;   // functionKeyText with Shift
};

const KeyCase kKeys[] = {
    {vk::Prior, "\x1b[5~", "", ""},
    {vk::Next, "\x1b[6~", "", ""},
    {vk::End, "\x1b[4~", "", ""},
    {vk::Home, "\x1b[1~", "", ""},
    {vk::Left, "\x1b[D", "", ""},
    {vk::Up, "\x1b[A", "", ""},
    {vk::Right, "\x1b[C", "", ""},
    {vk::Down, "\x1b[B", "", ""},
    {vk::Insert, "\x1b[2~", "", ""},
    {vk::Delete, "\x7f", "", ""},
    {vk::F1, "", "\x1b[11~", ""},
    {vk::F2, "", "\x1b[12~", ""},
    {vk::F3, "", "\x1b[13~", "\x1b[25~"},
    {vk::F4, "", "\x1b[14~", "\x1b[26~"},
    {vk::F5, "", "\x1b[15~", "\x1b[28~"},
    {vk::F6, "", "\x1b[17~", "\x1b[29~"},
    {vk::F7, "", "\x1b[18~", "\x1b[31~"},
    {vk::F8, "", "\x1b[19~", "\x1b[32~"},
    {vk::F9, "", "\x1b[20~", "\x1b[33~"},
    {vk::F10, "", "\x1b[21~", "\x1b[34~"},
    {vk::F11, "", "\x1b[23~", ""},
    {vk::F12, "", "\x1b[24~", ""},
    // Keys no table holds: Tab is a typed character, letters and digits too.
    {vk::Tab, "", "", ""},
    {'A', "", "", ""},
    {'0', "", "", ""},
    {0, "", "", ""},
    {vk::Delete + 1, "", "", ""},  // the gap after Delete
    {vk::F12 + 1, "", "", ""},     // F13
    {-1, "", "", ""},
};

TEST(KeyEncoder, EveryTableRowAndKeysThatSendNothing) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(::testing::Message() << "virtual key " << c.key);
        EXPECT_EQ(keyDownText(c.key), c.keyDown);
        EXPECT_EQ(functionKeyText(c.key, false), c.function);
        EXPECT_EQ(functionKeyText(c.key, true), c.shifted);
    }
}

}  // namespace
}  // namespace tarvik
