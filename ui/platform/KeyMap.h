// Qt's key events in the terms the key encoders use: the virtual key of the key tables, and the
// byte a key press types.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <optional>

namespace tarvik {

// Qt::Key_PageUp -> vk::Prior, ... Key_F1..Key_F12 -> vk::F1..vk::F12, Key_Tab and Key_Backtab
// -> vk::Tab; 0 for keys the tables do not name.
int virtualKeyFromQt(int qtKey);

// The byte a key press types, for the key-press handler: a printable character as the code
// page 437 byte the screen shows it with (the mapping pasted text goes through, so é is 0x82),
// and the control characters (CR for Return and Enter, BS for Backspace, HT for Tab and
// Shift+Tab, ESC for Escape, 1..26 for Ctrl with a letter, 0..31 for other Ctrl chords).
// Nothing for a character the code page lacks, for the keys the key-down table or the function
// keys own, for modifiers alone and for Alt chords.
std::optional<std::uint8_t> typedByte(int qtKey, Qt::KeyboardModifiers modifiers,
                                      const QString& text);

}  // namespace tarvik
