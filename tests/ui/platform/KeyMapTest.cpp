/*
 * Checks the two ways a Qt key press is translated: virtualKeyFromQt gives a virtual key number,
 * or 0 for none, and typedByte gives the byte typed, or an empty optional. Keys such as the
 * arrows, Delete and F1 to F12 have a virtual key and type nothing, while letters and Return are
 * the other way round; Tab has both. Tables feed the functions directly with the forms an event
 * can take on different platforms. A small window then receives simulated key clicks, so that
 * typedByte is also tried on what Qt really puts into an event.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <vector>

#include "input/KeyEncoder.h"
#include "ui/platform/KeyMap.h"

namespace tarvik {
namespace {

// Tab and Backtab must give the same virtual key, since Shift is not part of the number. F1 to F12
// run from 112 to 123 without a gap, and F13 is already outside the range. The character rows at
// the end guard against passing a Qt code straight through: 'p' is 112, the number wanted for F1,
// yet it must give 0.
TEST(virtualKeyFromQt, EveryKeyTheTablesNameAndOthers) {
    const struct {
        int qt;
        int want;
    } cases[] = {
        {Qt::Key_Tab, vk::Tab},
        {Qt::Key_Backtab, vk::Tab},
        {Qt::Key_PageUp, vk::Prior},
        {Qt::Key_PageDown, vk::Next},
        {Qt::Key_End, vk::End},
        {Qt::Key_Home, vk::Home},
        {Qt::Key_Left, vk::Left},
        {Qt::Key_Up, vk::Up},
        {Qt::Key_Right, vk::Right},
        {Qt::Key_Down, vk::Down},
        {Qt::Key_Insert, vk::Insert},
        {Qt::Key_Delete, vk::Delete},
        {Qt::Key_F1, 112},
        {Qt::Key_F2, 113},
        {Qt::Key_F3, 114},
        {Qt::Key_F4, 115},
        {Qt::Key_F5, 116},
        {Qt::Key_F6, 117},
        {Qt::Key_F7, 118},
        {Qt::Key_F8, 119},
        {Qt::Key_F9, 120},
        {Qt::Key_F10, 121},
        {Qt::Key_F11, 122},
        {Qt::Key_F12, 123},
        {Qt::Key_F13, 0},
        {Qt::Key_A, 0},
        {Qt::Key_Return, 0},
        {Qt::Key_Escape, 0},
        {Qt::Key_Shift, 0},
        {Qt::Key_Clear, 0},
        // Qt's Latin-1 key codes overlap the virtual key numbers: they must not pass as them.
        {'!', 0},
        {'&', 0},
        {'(', 0},
        {'.', 0},
        {'p', 0},
    };
    for (const auto& c : cases) {
        // Prints the Qt code in hex, as Qt's own key values are usually written, because these
        // rows have no name to show.
        SCOPED_TRACE(::testing::Message() << "Qt key 0x" << std::hex << c.qt);
        EXPECT_EQ(virtualKeyFromQt(c.qt), c.want);
    }
}

// Typed as the flag set rather than the single enum value, so that combinations such as `kCtrl |
// kShift` and single modifiers fit the same table field.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

// The three parts of a key event that typedByte looks at, with the byte they must give. They are
// kept apart because the same key can arrive with different text: Ctrl+C brings "\x03" on X11 and
// "c" from QTest, and both must give 3.
struct TypedCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    QString text;
    // An int rather than a byte, so that -1 stays apart from all 256 byte values. 0 is a real
    // result: Ctrl+2 with a NUL as its text types byte 0.
    int want;  // -1: nothing typed
};

// Events as the X11 platform and as the offscreen platform with QTest deliver them.
const TypedCase kTyped[] = {
    {"letter", Qt::Key_A, kNone, "a", 'a'},
    {"capital", Qt::Key_A, kShift, "A", 'A'},
    {"QTest's Shift+A keeps the text it was given", Qt::Key_A, kShift, "a", 'a'},
    {"digit", Qt::Key_1, kNone, "1", '1'},
    {"space", Qt::Key_Space, kNone, " ", ' '},
    {"tilde", Qt::Key_AsciiTilde, kShift, "~", '~'},
    {"keypad digit", Qt::Key_5, kPad, "5", '5'},
    // Characters above ASCII as the code page 437 bytes the screen shows them with.
    {"e acute", Qt::Key_Eacute, kNone, QString(QChar(0xe9)), 0x82},
    {"u diaeresis", Qt::Key_Udiaeresis, kNone, QString(QChar(0xfc)), 0x81},
    {"capital A ring", Qt::Key_Aring, kShift, QString(QChar(0xc5)), 0x8f},
    {"pound sign", Qt::Key_sterling, kShift, QString(QChar(0xa3)), 0x9c},
    {"no-break space", Qt::Key_nobreakspace, kNone, QString(QChar(0xa0)), 0xff},
    {"sharp s", Qt::Key_ssharp, kNone, QString(QChar(0xdf)), 0xe1},
    {"Greek alpha, above Latin-1", Qt::Key_unknown, kNone, QString(QChar(0x3b1)), 0xe0},
    {"Latin-1 without a code page 437 form", Qt::Key_Agrave, kShift, QString(QChar(0xc0)), -1},
    {"euro sign", 0x20ac, kNone, QString(QChar(0x20ac)), -1},
    {"C1 control", Qt::Key_unknown, kNone, QString(QChar(0x85)), -1},
    {"two characters at once", Qt::Key_unknown, kNone, "ab", -1},
    {"Return", Qt::Key_Return, kNone, "\r", 13},
    {"keypad Enter", Qt::Key_Enter, kPad, "\r", 13},
    {"Return without text", Qt::Key_Return, kNone, "", 13},
    {"Backspace", Qt::Key_Backspace, kNone, "\b", 8},
    {"Ctrl+Backspace", Qt::Key_Backspace, kCtrl, "\b", 8},
    {"Tab", Qt::Key_Tab, kNone, "\t", 9},
    {"Shift+Tab on X11", Qt::Key_Backtab, kShift, "", 9},
    {"Shift+Tab from QTest", Qt::Key_Backtab, kShift, "\x0b", 9},
    {"Escape", Qt::Key_Escape, kNone, "\x1b", 27},
    {"Ctrl+C on X11", Qt::Key_C, kCtrl, "\x03", 3},
    {"Ctrl+C from QTest", Qt::Key_C, kCtrl, "c", 3},
    {"Ctrl+Shift+C", Qt::Key_C, kCtrl | kShift, "\x03", 3},
    {"Ctrl+A", Qt::Key_A, kCtrl, "", 1},
    {"Ctrl+Z", Qt::Key_Z, kCtrl, "\x1a", 26},
    {"Ctrl+[ on X11", Qt::Key_BracketLeft, kCtrl, "\x1b", 27},
    {"Ctrl+[ from QTest", Qt::Key_BracketLeft, kCtrl, "[", 27},
    {"Ctrl+\\ on X11", Qt::Key_Backslash, kCtrl, "\x1c", 28},
    {"Ctrl+2 on X11", Qt::Key_2, kCtrl, QString(QChar(0)), 0},
    {"Ctrl+@ from QTest", Qt::Key_At, kCtrl | kShift, "@", 0},
    {"Ctrl+_", Qt::Key_Underscore, kCtrl | kShift, "_", 31},
    {"Ctrl+1 types nothing", Qt::Key_1, kCtrl, "1", -1},
    {"Ctrl alone", Qt::Key_Control, kCtrl, "", -1},
    {"Shift alone", Qt::Key_Shift, kShift, "", -1},
    {"Alt alone", Qt::Key_Alt, kAlt, "", -1},
    {"Alt+a", Qt::Key_A, kAlt, "a", -1},
    {"Ctrl+Alt+C", Qt::Key_C, kCtrl | kAlt, "\x03", -1},
    {"Alt+Return", Qt::Key_Return, kAlt, "\r", -1},
    // The key tables own these, whatever text comes with them.
    {"Delete on X11", Qt::Key_Delete, kNone, "\x7f", -1},
    {"keypad Delete", Qt::Key_Delete, kPad, "", -1},
    {"Up", Qt::Key_Up, kNone, "", -1},
    {"Home", Qt::Key_Home, kNone, "", -1},
    {"Page Down", Qt::Key_PageDown, kNone, "", -1},
    {"Insert", Qt::Key_Insert, kNone, "", -1},
    {"Ctrl+Left", Qt::Key_Left, kCtrl, "", -1},
    {"F1", Qt::Key_F1, kNone, "", -1},
    {"Shift+F5", Qt::Key_F5, kShift, "", -1},
};

// Calls typedByte without a window or an event, which lets the table hold X11 forms that the
// offscreen platform would not deliver.
TEST(typedByte, Table) {
    for (const TypedCase& c : kTyped) {
        SCOPED_TRACE(c.name);
        const std::optional<std::uint8_t> got = typedByte(c.key, c.mods, c.text);
        // Tests the optional itself, not its value. A typed 0 must show as 0 and not as -1, or
        // Ctrl+@ would look like a key that types nothing.
        EXPECT_EQ(got ? int(*got) : -1, c.want);
    }
}

// A window that turns its key presses into typed bytes, the way the main window will.
class TypingWindow : public QWindow {
  public:
    std::vector<int> typed;  // -1 for a press that types nothing

  protected:
    // Records one entry for each press, with -1 where typedByte is empty, so the list also shows
    // how many presses arrived. Releases are not recorded, so a plain click adds one entry.
    void keyPressEvent(QKeyEvent* e) override {
        const auto b = typedByte(e->key(), e->modifiers(), e->text());
        typed.push_back(b ? int(*b) : -1);
    }
};

// The expected lists hold a leading -1 wherever a modifier is used: QTest first presses the
// modifier key itself, and that press types nothing. Ctrl+C is therefore {-1, 3}, and Alt+X is
// {-1, -1} because Alt keeps the letter from typing.
TEST(typedByte, KeyClicksOnTheOffscreenPlatform) {
    TypingWindow w;
    w.resize(64, 64);
    w.show();
    // Key events are sent only once the window is up. The ASSERT ends the test here if it never
    // is, instead of failing in every row below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::vector<int> want;  // one per press QTest makes, the modifier presses first
    } cases[] = {
        {"a", Qt::Key_A, kNone, {'a'}},
        {"Return", Qt::Key_Return, kNone, {13}},
        {"Backspace", Qt::Key_Backspace, kNone, {8}},
        {"Tab", Qt::Key_Tab, kNone, {9}},
        {"Escape", Qt::Key_Escape, kNone, {27}},
        {"Delete", Qt::Key_Delete, kNone, {-1}},
        {"Up", Qt::Key_Up, kNone, {-1}},
        {"F10", Qt::Key_F10, kNone, {-1}},
        {"Ctrl+C", Qt::Key_C, kCtrl, {-1, 3}},
        {"Shift+Tab", Qt::Key_Backtab, kShift, {-1, 9}},
        {"Alt+X", Qt::Key_X, kAlt, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row with an empty list; otherwise the presses of the rows before would be
        // compared too.
        w.typed.clear();
        QTest::keyClick(&w, c.key, c.mods);
        EXPECT_EQ(w.typed, c.want);
    }
    // The same path through QTest's overload that takes a character instead of a Qt::Key. The two
    // clicks share one list, which gives three entries in order: 'x', the Ctrl press as -1, then 3
    // for Ctrl+C.
    w.typed.clear();
    QTest::keyClick(&w, 'x');
    QTest::keyClick(&w, 'c', kCtrl);
    EXPECT_EQ(w.typed, (std::vector<int>{'x', -1, 3}));
}

}  // namespace
}  // namespace tarvik
