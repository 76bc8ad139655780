// Which bytes each key sends: the cursor and editing keys on key-down, the function keys
// with and without Shift, and the keys no table holds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "input/KeyEncoder.h"

namespace tarvik {
namespace {

// What one virtual key sends through each of the encoder's tables; empty where the table
// has no row for it.
struct KeyCase {
    const char* name;
    int key;
    std::string keyDown = {};   // keyDownText
    std::string function = {};  // functionKeyText without Shift
    std::string shifted = {};   // functionKeyText with Shift
};

const KeyCase kKeys[] = {
    {.name = "PageUp", .key = vk::Prior, .keyDown = "\x1b[5~"},
    {.name = "PageDown", .key = vk::Next, .keyDown = "\x1b[6~"},
    {.name = "End", .key = vk::End, .keyDown = "\x1b[4~"},
    {.name = "Home", .key = vk::Home, .keyDown = "\x1b[1~"},
    {.name = "Left", .key = vk::Left, .keyDown = "\x1b[D"},
    {.name = "Up", .key = vk::Up, .keyDown = "\x1b[A"},
    {.name = "Right", .key = vk::Right, .keyDown = "\x1b[C"},
    {.name = "Down", .key = vk::Down, .keyDown = "\x1b[B"},
    {.name = "Insert", .key = vk::Insert, .keyDown = "\x1b[2~"},
    {.name = "Delete", .key = vk::Delete, .keyDown = "\x7f"},
    {.name = "F1", .key = vk::F1, .function = "\x1b[11~"},
    {.name = "F2", .key = vk::F2, .function = "\x1b[12~"},
    {.name = "F3", .key = vk::F3, .function = "\x1b[13~", .shifted = "\x1b[25~"},
    {.name = "F4", .key = vk::F4, .function = "\x1b[14~", .shifted = "\x1b[26~"},
    {.name = "F5", .key = vk::F5, .function = "\x1b[15~", .shifted = "\x1b[28~"},
    {.name = "F6", .key = vk::F6, .function = "\x1b[17~", .shifted = "\x1b[29~"},
    {.name = "F7", .key = vk::F7, .function = "\x1b[18~", .shifted = "\x1b[31~"},
    {.name = "F8", .key = vk::F8, .function = "\x1b[19~", .shifted = "\x1b[32~"},
    {.name = "F9", .key = vk::F9, .function = "\x1b[20~", .shifted = "\x1b[33~"},
    {.name = "F10", .key = vk::F10, .function = "\x1b[21~", .shifted = "\x1b[34~"},
    {.name = "F11", .key = vk::F11, .function = "\x1b[23~"},
    {.name = "F12", .key = vk::F12, .function = "\x1b[24~"},
    // Keys no table holds: Tab is a typed character, letters and digits too.
    {.name = "Tab", .key = vk::Tab},
    {.name = "LetterA", .key = 'A'},
    {.name = "Digit0", .key = '0'},
    {.name = "NoKey", .key = 0},
    {.name = "GapAfterDelete", .key = vk::Delete + 1},
    {.name = "F13", .key = vk::F12 + 1},
    {.name = "NegativeKey", .key = -1},
};

// Failures name the key rather than dump its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyEncoderKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyEncoderKeys, SendTheirTableRows) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(keyDownText(c.key), c.keyDown);
    EXPECT_EQ(functionKeyText(c.key, false), c.function);
    EXPECT_EQ(functionKeyText(c.key, true), c.shifted);
}

INSTANTIATE_TEST_SUITE_P(KeyEncoder, KeyEncoderKeys, ::testing::ValuesIn(kKeys),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace tarvik
