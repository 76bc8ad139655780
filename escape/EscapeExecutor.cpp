#include "escape/EscapeExecutor.h"

#include <algorithm>
#include <cstdio>

namespace tarvik {

namespace {

template <typename Handler, std::size_t N>
constexpr std::array<Handler, 256> byFinal(const std::pair<char, Handler> (&entries)[N]) {
    std::array<Handler, 256> table{};
    for (const auto& [final, handler] : entries) table[static_cast<unsigned char>(final)] = handler;
    return table;
}

}  // namespace

using E = EscapeExecutor;

const std::array<E::CsiHandler, 256> E::kCsiHandlers = byFinal<E::CsiHandler>({
    {'A', [](E& e, const Csi& c) { return e.cursorUp(c); }},             // CUU
    {'B', [](E& e, const Csi& c) { return e.cursorDown(c); }},           // CUD
    {'C', [](E& e, const Csi& c) { return e.cursorForward(c); }},        // CUF
    {'D', [](E& e, const Csi& c) { return e.cursorBack(c); }},           // CUB
    {'H', [](E& e, const Csi& c) { return e.cursorPosition(c); }},       // CUP
    {'f', [](E& e, const Csi& c) { return e.cursorPosition(c); }},       // HVP
    {'J', [](E& e, const Csi& c) { return e.eraseInDisplay(c); }},       // ED
    {'K', [](E& e, const Csi& c) { return e.eraseInLine(c); }},          // EL
    {'h', [](E& e, const Csi& c) { return e.privateMode(c, true); }},    // DECSET
    {'l', [](E& e, const Csi& c) { return e.privateMode(c, false); }},   // DECRST
    {'m', [](E& e, const Csi& c) { return e.setGraphicRendition(c); }},  // SGR
    {'n', [](E& e, const Csi& c) { return e.deviceStatusReport(c); }},   // DSR
    {'r', [](E& e, const Csi& c) { return e.setScrollRegion(c); }},      // DECSTBM
});

const std::array<E::EscHandler, 256> E::kEscHandlers = byFinal<E::EscHandler>({
    {'7', [](E& e) { return e.saveCursor(); }},     // DECSC
    {'8', [](E& e) { return e.restoreCursor(); }},  // DECRC
    {'D', [](E& e) { return e.index(); }},          // IND
    {'E', [](E& e) { return e.nextLine(); }},       // NEL
    {'M', [](E& e) { return e.reverseIndex(); }},   // RI
});

std::optional<std::int64_t> EscapeExecutor::count(const Csi& csi) {
    if (csi.marker != 0) return std::nullopt;
    const std::optional<int> n = csi.params.single();
    if (!n) return std::nullopt;
    return *n == 0 ? 1 : *n;
}

std::optional<int> EscapeExecutor::mode(const Csi& csi) {
    if (csi.marker != 0) return std::nullopt;
    return csi.params.single();
}

void EscapeExecutor::moveCursor(std::optional<std::int64_t> col, std::optional<std::int64_t> row) {
    // Computed coordinates may lie anywhere (cursor up by 3 from row 2); setCursor would
    // read -1 as "leave unchanged", so they are brought onto the grid here first.
    const auto onGrid = [](std::optional<std::int64_t> v, int last) {
        return v ? static_cast<int>(std::clamp<std::int64_t>(*v, 1, last)) : TextScreen::kKeep;
    };
    screen_.setCursor(onGrid(col, kCols), onGrid(row, kRows));
}

// CUU: cursor up, CSI Pn A.
bool EscapeExecutor::cursorUp(const Csi& csi) {
    const auto n = count(csi);
    if (!n) return false;
    const int r = screen_.cursorRow();
    const int top = screen_.marginTop();
    // Inside the region the move stops at its top margin; above it, at the screen's edge.
    moveCursor(std::nullopt, r >= top ? std::max<std::int64_t>(r - *n, top) : r - *n);
    return true;
}

// CUD: cursor down, CSI Pn B.
bool EscapeExecutor::cursorDown(const Csi& csi) {
    const auto n = count(csi);
    if (!n) return false;
    const int r = screen_.cursorRow();
    const int bottom = screen_.marginBottom();
    moveCursor(std::nullopt, r <= bottom ? std::min<std::int64_t>(r + *n, bottom) : r + *n);
    return true;
}

// CUF: cursor forward (right), CSI Pn C.
bool EscapeExecutor::cursorForward(const Csi& csi) {
    const auto n = count(csi);
    if (!n) return false;
    moveCursor(screen_.cursorCol() + *n, std::nullopt);
    return true;
}

// CUB: cursor back (left), CSI Pn D.
bool EscapeExecutor::cursorBack(const Csi& csi) {
    const auto n = count(csi);
    if (!n) return false;
    moveCursor(screen_.cursorCol() - *n, std::nullopt);
    return true;
}

// CUP and HVP: cursor position, CSI Pr ; Pc H and CSI Pr ; Pc f.
bool EscapeExecutor::cursorPosition(const Csi& csi) {
    const int fields = csi.marker != 0 ? -1 : csi.params.count();
    if (fields < 0 || fields >= 3) return false;
    const int row = fields >= 1 ? csi.params.value(1) : 1;
    const int col = fields == 2 ? csi.params.value(2) : 1;
    moveCursor(col == 0 ? 1 : col, row == 0 ? 1 : row);
    return true;
}

// ED: erase in display, CSI Ps J (0 below, 1 above, 2 all).
bool EscapeExecutor::eraseInDisplay(const Csi& csi) {
    const auto m = mode(csi);
    const int r = screen_.cursorRow();
    const int c = screen_.cursorCol();
    if (m == 0) {
        screen_.erase(c, r, kCols, r);
        if (r < kRows) screen_.erase(1, r + 1, kCols, kRows);
    } else if (m == 1) {
        if (r > 1) screen_.erase(1, 1, kCols, r - 1);
        screen_.erase(1, r, c, r);
    } else if (m == 2) {
        screen_.erase(1, 1, kCols, kRows);
    } else {
        return false;
    }
    return true;
}

// EL: erase in line, CSI Ps K (0 right, 1 left, 2 all).
bool EscapeExecutor::eraseInLine(const Csi& csi) {
    const auto m = mode(csi);
    const int r = screen_.cursorRow();
    const int c = screen_.cursorCol();
    if (m == 0) {
        screen_.erase(c, r, kCols, r);
    } else if (m == 1) {
        screen_.erase(1, r, c, r);
    } else if (m == 2) {
        screen_.erase(1, r, kCols, r);
    } else {
        return false;
    }
    return true;
}

// DECSET and DECRST: set and reset a private mode, CSI ? Pm h and CSI ? Pm l. Mode 9 is
// mouse reporting; 1006 (SGR) and 1015 (urxvt) pick its encoding, and resetting either
// goes back to the first one (X10).
bool EscapeExecutor::privateMode(const Csi& csi, bool set) {
    if (csi.marker != '?') return false;
    if (csi.text == "9") {
        mouseReporting_ = set;
    } else if (csi.text == "1006") {
        mouseEncoding_ = set ? MouseEncoding::Sgr : MouseEncoding::X10;
    } else if (csi.text == "1015") {
        mouseEncoding_ = set ? MouseEncoding::Urxvt : MouseEncoding::X10;
    } else {
        return false;
    }
    return true;
}

// SGR: select graphic rendition, CSI Pm m.
bool EscapeExecutor::setGraphicRendition(const Csi& csi) {
    if (csi.marker != 0) return false;
    const int fields = csi.params.count();
    if (fields < 0) return false;
    // No parameters at all mean 0.
    if (fields == 0) attrs_.applySgr(0);
    for (int i = 1; i <= fields; ++i) attrs_.applySgr(csi.params.value(i));
    return true;
}

// DSR: device status report, CSI 6 n; answered with CPR, CSI Pr ; Pc R.
bool EscapeExecutor::deviceStatusReport(const Csi& csi) {
    if (mode(csi) != 6) return false;
    reportCursorPosition();
    return true;
}

void EscapeExecutor::reportCursorPosition() {
    char* out = reinterpret_cast<char*>(reply_.data());
    const int len =
        std::snprintf(out, reply_.size(), "\x1b[%d;%dR", screen_.cursorRow(), screen_.cursorCol());
    replyLen_ = static_cast<std::size_t>(len);
}

// DECSTBM: set top and bottom margins, CSI Pt ; Pb r.
bool EscapeExecutor::setScrollRegion(const Csi& csi) {
    const int fields = csi.marker != 0 ? -1 : csi.params.count();
    if (fields == 0) {
        screen_.setMargins(1, kRows);
    } else if (fields == 2) {
        const int top = std::max(csi.params.value(1), 1);
        const int bottom = std::min(csi.params.value(2), kRows);
        // A region of no rows, or upside down, leaves the margins as they were.
        if (bottom > top) screen_.setMargins(top, bottom);
    } else {
        return false;
    }
    screen_.setCursor(1, 1);
    return true;
}

// DECSC: save cursor, ESC 7.
bool EscapeExecutor::saveCursor() {
    savedCursor_ = {screen_.cursorCol(), screen_.cursorRow(), attrs_.currentFg, attrs_.currentBg,
                    attrs_.styleFlags,   attrs_.dim,          attrs_.reverse};
    return true;
}

// DECRC: restore cursor, ESC 8.
bool EscapeExecutor::restoreCursor() {
    // A save is restored once; a restore with nothing saved changes nothing.
    if (savedCursor_.col <= 0 || savedCursor_.row <= 0) return true;
    screen_.setCursor(savedCursor_.col, savedCursor_.row);
    attrs_.currentFg = savedCursor_.fg;
    attrs_.currentBg = savedCursor_.bg;
    attrs_.styleFlags = savedCursor_.style;
    attrs_.dim = savedCursor_.dim;
    attrs_.reverse = savedCursor_.reverse;
    savedCursor_.col = -1;
    savedCursor_.row = -1;
    return true;
}

void EscapeExecutor::scrollRegion(int dir) {
    screen_.scroll(1, screen_.marginTop(), kCols, screen_.marginBottom(), dir);
}

// IND: index, ESC D.
bool EscapeExecutor::index() {
    if (screen_.cursorRow() < screen_.marginBottom()) {
        screen_.setCursor(TextScreen::kKeep, screen_.cursorRow() + 1);
    } else {
        scrollRegion(1);
    }
    return true;
}

// NEL: next line, ESC E.
bool EscapeExecutor::nextLine() {
    if (screen_.cursorRow() < screen_.marginBottom()) {
        screen_.setCursor(1, screen_.cursorRow() + 1);
    } else {
        scrollRegion(1);
        screen_.setCursor(1, TextScreen::kKeep);
    }
    return true;
}

// RI: reverse index, ESC M.
bool EscapeExecutor::reverseIndex() {
    if (screen_.cursorRow() > screen_.marginTop()) {
        screen_.setCursor(TextScreen::kKeep, screen_.cursorRow() - 1);
    } else {
        scrollRegion(-1);
    }
    return true;
}

}  // namespace tarvik
