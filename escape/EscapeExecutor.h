// Carries out the escape sequences EscapeParser recognised: one named handler per
// sequence, found through a table by the final byte. A handler that does not know the
// sequence's parameters rejects it and changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/Attributes.h"
#include "core/MouseEncoding.h"
#include "core/TextScreen.h"
#include "escape/EscapeParser.h"

namespace tarvik {

// What ESC 7 keeps for ESC 8; a column or row of -1 means nothing is saved.
struct SavedCursorState {
    int col = -1;
    int row = -1;
    int fg = -1;
    int bg = -1;
    std::uint8_t style = 0;
    bool dim = false;
    bool reverse = false;
};

class EscapeExecutor {
  public:
    EscapeExecutor(TextScreen& screen, Attributes& attrs) : screen_(screen), attrs_(attrs) {}

    // Whether the sequence was carried out; what it answers the host with is reply().
    bool execute(const Csi& csi) {
        replyLen_ = 0;
        const CsiHandler handler = kCsiHandlers[csi.final];
        return handler != nullptr && handler(*this, csi);
    }
    bool execute(std::uint8_t escFinal) {
        replyLen_ = 0;
        const EscHandler handler = kEscHandlers[escFinal];
        return handler != nullptr && handler(*this);
    }
    // The answer of the sequence last executed, valid until the next call; mostly empty.
    std::span<const std::uint8_t> reply() const { return {reply_.data(), replyLen_}; }

    const SavedCursorState& savedCursor() const { return savedCursor_; }
    bool mouseReporting() const { return mouseReporting_; }
    MouseEncoding mouseEncoding() const { return mouseEncoding_; }
    // Mouse reporting off, in the first encoding: as the terminal starts.
    void resetMouse() {
        mouseReporting_ = false;
        mouseEncoding_ = MouseEncoding::X10;
    }

  private:
    // Plain function pointers, each a lambda that calls one handler: cheaper to call
    // than pointers to members. One slot for every byte, so a final byte needs no range
    // test.
    using CsiHandler = bool (*)(EscapeExecutor&, const Csi&);
    using EscHandler = bool (*)(EscapeExecutor&);
    static const std::array<CsiHandler, 256> kCsiHandlers;
    static const std::array<EscHandler, 256> kEscHandlers;

    // The CSI handlers.
    bool cursorUp(const Csi& csi);
    bool cursorDown(const Csi& csi);
    bool cursorForward(const Csi& csi);
    bool cursorBack(const Csi& csi);
    bool cursorPosition(const Csi& csi);
    bool eraseInDisplay(const Csi& csi);
    bool eraseInLine(const Csi& csi);
    bool privateMode(const Csi& csi, bool set);
    bool setGraphicRendition(const Csi& csi);
    bool deviceStatusReport(const Csi& csi);
    bool setScrollRegion(const Csi& csi);
    // The ESC handlers.
    bool saveCursor();
    bool restoreCursor();
    bool index();
    bool nextLine();
    bool reverseIndex();

    void reportCursorPosition();
    // A move's count: its one parameter, 0 and empty meaning 1; nullopt rejects.
    static std::optional<std::int64_t> count(const Csi& csi);
    // Its one parameter, empty meaning 0; nullopt rejects.
    static std::optional<int> mode(const Csi& csi);
    // The one clamping move: each coordinate that is given is brought onto the grid.
    void moveCursor(std::optional<std::int64_t> col, std::optional<std::int64_t> row);
    void scrollRegion(int dir);

    TextScreen& screen_;
    Attributes& attrs_;
    SavedCursorState savedCursor_;
    bool mouseReporting_ = false;
    MouseEncoding mouseEncoding_ = MouseEncoding::X10;
    std::array<std::uint8_t, 32> reply_{};
    std::size_t replyLen_ = 0;
};

}  // namespace tarvik
