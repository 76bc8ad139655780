#include "ui/platform/KeyMap.h"

#include <algorithm>
#include <iterator>

#include "core/Cp437.h"
#include "input/KeyEncoder.h"

namespace tarvik {
namespace {

struct QtToVirtual {
    int qt;
    int vk;
};

constexpr QtToVirtual kKeys[] = {
    {Qt::Key_Tab, vk::Tab},       {Qt::Key_Backtab, vk::Tab},   {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next}, {Qt::Key_End, vk::End},       {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},     {Qt::Key_Up, vk::Up},         {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},     {Qt::Key_Insert, vk::Insert}, {Qt::Key_Delete, vk::Delete},
    {Qt::Key_F1, vk::F1},         {Qt::Key_F2, vk::F2},         {Qt::Key_F3, vk::F3},
    {Qt::Key_F4, vk::F4},         {Qt::Key_F5, vk::F5},         {Qt::Key_F6, vk::F6},
    {Qt::Key_F7, vk::F7},         {Qt::Key_F8, vk::F8},         {Qt::Key_F9, vk::F9},
    {Qt::Key_F10, vk::F10},       {Qt::Key_F11, vk::F11},       {Qt::Key_F12, vk::F12},
};

// Keys whose control character does not depend on the text the platform gives: Shift+Tab
// arrives as Backtab with no text on X11, and QTest gives Backtab the text VT.
std::optional<std::uint8_t> ControlKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Escape:
            return 27;
        default:
            return std::nullopt;
    }
}

// Ctrl chords: the letter decides, since X11 gives Ctrl+C the text ETX but the offscreen
// platform and QTest give it "c". For other chords only a control character counts, or a
// character of the row that Ctrl folds onto the controls (Ctrl+[ is ESC); Ctrl+1 types nothing.
std::optional<std::uint8_t> CtrlChord(int qtKey, const QString& text) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return std::uint8_t(qtKey - Qt::Key_A + 1);
    if (text.size() != 1) return std::nullopt;
    const char16_t c = text[0].unicode();
    if (c < 32) return std::uint8_t(c);
    if (c >= '@' && c <= '_') return std::uint8_t(c & 0x1f);
    return std::nullopt;
}

}  // namespace

int virtualKeyFromQt(int qtKey) {
    const auto it = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [qtKey](const QtToVirtual& k) { return k.qt == qtKey; });
    return it == std::end(kKeys) ? 0 : it->vk;
}

std::optional<std::uint8_t> typedByte(int qtKey, Qt::KeyboardModifiers modifiers,
                                      const QString& text) {
    if (modifiers & Qt::AltModifier) return std::nullopt;
    if (const auto control = ControlKey(qtKey)) return control;
    // The key-down table and the function keys send these; X11 still gives Delete the text DEL,
    // which must not go out a second time.
    if (virtualKeyFromQt(qtKey) != 0) return std::nullopt;
    if (modifiers & Qt::ControlModifier) return CtrlChord(qtKey, text);
    if (text.size() != 1) return std::nullopt;
    const char16_t c = text[0].unicode();
    if (c == 127 || (c >= 128 && c < 160)) return std::nullopt;
    // The byte the screen shows the character with, as pasted text goes out.
    return unicodeToCp437(c);
}

}  // namespace tarvik
