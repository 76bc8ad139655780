/*
 * Gathers an escape sequence byte by byte and, once its last byte arrives, carries it out on the
 * screen, the text attributes, the cursor save and the mouse settings. collect is the way in: it
 * buffers bytes and hands a complete sequence to dispatchEsc or dispatchCsi, whose result picks
 * accept or reject. Both of these log the sequence and empty the buffer, so the next byte starts
 * afresh. An empty span from collect means there is nothing to hand back; a refused sequence comes
 * back as its raw bytes. The dispatchers return false before changing any state, so a refused
 * sequence has had no effect.
 */
#include "escape/EscapeInterpreter.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tarvik {

namespace {

constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

bool isDigit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

// A run of decimal digits as a signed 32-bit value; nullopt when it does not fit.
std::optional<int> decimal(std::string_view digits) {
    // No digits at all give 0, which is how an omitted parameter gets its value.
    std::int64_t v = 0;
    for (char ch : digits) {
        if (!isDigit(static_cast<std::uint8_t>(ch))) return std::nullopt;
        v = v * 10 + (ch - '0');
        // Tested after each digit, so v stays far below the 64-bit limit however long the run is:
        // 2147483647 passes, 2147483648 does not.
        if (v > kIntMax) return std::nullopt;
    }
    return static_cast<int>(v);
}

// A computed row or column is brought onto the grid before it reaches setCursor, where
// -1 would otherwise read as "leave unchanged" (cursor up by 3 from row 2 lands on 1).
int onGrid(std::int64_t v, int last) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 1, last));
}

}  // namespace

// Separators are counted, not numbers: "" has 0 fields, "5" has 1, and both "5;" and ";" have 2.
// Any other character, such as the '?' in "?9", gives -1.
int paramCount(std::string_view text) {
    if (text.empty()) return 0;
    int fields = 1;
    for (char ch : text) {
        if (ch == ';') {
            ++fields;
        } else if (!isDigit(static_cast<std::uint8_t>(ch))) {
            return -1;
        }
    }
    return fields;
}

// Fields count from 1. A field that is empty, absent or too large for an int reads as 0, so the
// result is never negative: in "5;;7" field 2 is 0, field 3 is 7 and field 4 is 0.
int paramValue(std::string_view text, int n) {
    // Fields are a few characters long: a plain walk beats a library search per field.
    std::size_t start = 0;
    for (int field = 1; field < n; ++field) {
        while (start < text.size() && text[start] != ';') ++start;
        if (start == text.size()) return 0;
        ++start;
    }
    std::size_t end = start;
    while (end < text.size() && text[end] != ';') ++end;
    return decimal(text.substr(start, end - start)).value_or(0);
}

// A ';' is no digit, so "1;2" yields nullopt, while empty text yields 0.
std::optional<int> singleParam(std::string_view text) {
    return decimal(text);
}

std::span<const std::uint8_t> EscapeInterpreter::collect(std::uint8_t b) {
    inSequence = true;
    // The byte is stored before the length is tested, so buf_ needs room for kMaxSequence + 1
    // bytes.
    buf_[len_++] = b;
    if (len_ == 1) return {};
    if (len_ > kMaxSequence) return reject();

    bool ok;
    if (buf_[1] == '[') {
        if (len_ == 2) return {};
        if (isParamByte(b)) return {};
        // Leaves out the two leading bytes and the final one: for ESC [ 1 2 A, len_ is 5 and
        // params is the 2 characters "12".
        const std::string_view params(reinterpret_cast<const char*>(buf_.data()) + 2, len_ - 3);
        ok = dispatchCsi(b, params);
    } else {
        // Without a '[' the second byte completes the sequence, so this is reached only with len_
        // at 2.
        ok = dispatchEsc(b);
    }
    if (!ok) return reject();
    accept();
    return {};
}

bool EscapeInterpreter::dispatchEsc(std::uint8_t second) {
    TextScreen& s = screen_;
    switch (second) {
        case '7':
            savedCursor = {s.cursorCol,       s.cursorRow, attrs_.currentFg, attrs_.currentBg,
                           attrs_.styleFlags, attrs_.dim,  attrs_.reverse};
            return true;
        case '8':
            if (savedCursor.col > 0 && savedCursor.row > 0) {
                s.setCursor(savedCursor.col, savedCursor.row);
                attrs_.currentFg = savedCursor.fg;
                attrs_.currentBg = savedCursor.bg;
                attrs_.styleFlags = savedCursor.style;
                attrs_.dim = savedCursor.dim;
                attrs_.reverse = savedCursor.reverse;
                // Marks the save as used up: another ESC 8 without a new ESC 7 is still accepted
                // but moves nothing.
                savedCursor.col = -1;
                savedCursor.row = -1;
            }
            return true;
        case 'D':
            // Above the bottom margin only the cursor moves; on the margin the region's text moves
            // up a row instead and the cursor stays put.
            if (s.cursorRow < s.marginBottom) {
                s.setCursor(-1, s.cursorRow + 1);
            } else {
                s.scroll(1, s.marginTop, 80, s.marginBottom, 1);
            }
            return true;
        case 'E':
            if (s.cursorRow < s.marginBottom) {
                s.setCursor(1, s.cursorRow + 1);
            } else {
                s.scroll(1, s.marginTop, 80, s.marginBottom, 1);
                s.setCursor(1, -1);
            }
            return true;
        case 'M':
            if (s.cursorRow > s.marginTop) {
                s.setCursor(-1, s.cursorRow - 1);
            } else {
                s.scroll(1, s.marginTop, 80, s.marginBottom, -1);
            }
            return true;
        default:
            return false;
    }
}

bool EscapeInterpreter::dispatchCsi(std::uint8_t final, std::string_view params) {
    TextScreen& s = screen_;
    const int r = s.cursorRow;
    const int c = s.cursorCol;
    // The finals that take one number.
    auto single = [&]() { return singleParam(params); };

    switch (final) {
        case 'A': {
            auto n = single();
            if (!n) return false;
            // 64 bits wide, so that adding a count near the int limit to a row or column can't
            // overflow.
            const std::int64_t count = *n == 0 ? 1 : *n;
            const std::int64_t row =
                r >= s.marginTop ? std::max<std::int64_t>(r - count, s.marginTop) : r - count;
            s.setCursor(-1, onGrid(row, 24));
            return true;
        }
        case 'B': {
            auto n = single();
            if (!n) return false;
            const std::int64_t count = *n == 0 ? 1 : *n;
            const std::int64_t row =
                r <= s.marginBottom ? std::min<std::int64_t>(r + count, s.marginBottom) : r + count;
            s.setCursor(-1, onGrid(row, 24));
            return true;
        }
        case 'C':
        case 'D': {
            auto n = single();
            if (!n) return false;
            const std::int64_t count = *n == 0 ? 1 : *n;
            s.setCursor(onGrid(final == 'C' ? c + count : c - count, 80), -1);
            return true;
        }
        case 'H':
        case 'f': {
            const int k = paramCount(params);
            if (k < 0 || k >= 3) return false;
            int row = 1, col = 1;
            if (k >= 1) row = paramValue(params, 1);
            if (k == 2) col = paramValue(params, 2);
            // Needs no onGrid: paramValue never yields -1, and setCursor itself limits values that
            // are too large.
            s.setCursor(col == 0 ? 1 : col, row == 0 ? 1 : row);
            return true;
        }
        case 'J': {
            auto n = single();
            if (!n) return false;
            if (*n == 0) {
                s.erase(c, r, 80, r);
                // On the last row nothing lies below, and the call would start at row 25.
                if (r < 24) s.erase(1, r + 1, 80, 24);
            } else if (*n == 1) {
                if (r > 1) s.erase(1, 1, 80, r - 1);
                s.erase(1, r, c, r);
            } else if (*n == 2) {
                s.erase(1, 1, 80, 24);
            } else {
                return false;
            }
            return true;
        }
        case 'K': {
            auto n = single();
            if (!n) return false;
            if (*n == 0) {
                s.erase(c, r, 80, r);
            } else if (*n == 1) {
                s.erase(1, r, c, r);
            } else if (*n == 2) {
                s.erase(1, r, 80, r);
            } else {
                return false;
            }
            return true;
        }
        case 'h':
            // The whole text is compared, marker included, so a list such as "?9;1006" is refused.
            if (params == "?9") {
                mouseReporting = true;
            } else if (params == "?1006") {
                mouseMode = 1;
            } else if (params == "?1015") {
                mouseMode = 2;
            } else {
                return false;
            }
            return true;
        case 'l':
            if (params == "?9") {
                mouseReporting = false;
            } else if (params == "?1006" || params == "?1015") {
                mouseMode = 0;
            } else {
                return false;
            }
            return true;
        case 'm': {
            const std::string_view text = params.empty() ? std::string_view("0") : params;
            const int k = paramCount(text);
            // The list is checked before any code is applied, so a malformed one leaves the
            // attributes alone. Empty fields count as 0: "1;;4" applies 1, 0 and 4.
            if (k < 0) return false;
            for (int i = 1; i <= k; ++i) attrs_.applySgr(paramValue(text, i));
            return true;
        }
        case 'n': {
            auto n = single();
            if (!n || *n != 6) return false;
            char report[32];
            const int len = std::snprintf(report, sizeof report, "\x1b[%d;%dR", r, c);
            // report lives on the stack, so its bytes are valid only during this call.
            host_.sendToDevice(
                {reinterpret_cast<const std::uint8_t*>(report), static_cast<std::size_t>(len)});
            return true;
        }
        case 'r': {
            const int k = paramCount(params);
            if (k == 0) {
                s.marginTop = 1;
                s.marginBottom = 24;
            } else if (k == 2) {
                const int t = std::max(paramValue(params, 1), 1);
                const int bottom = std::min(paramValue(params, 2), 24);
                // "10;99" sets rows 10 to 24. "5;3" keeps the old margins, yet still counts as
                // carried out and sends the cursor to the top left.
                if (bottom > t) {
                    s.marginTop = t;
                    s.marginBottom = bottom;
                }
            } else {
                return false;
            }
            s.setCursor(1, 1);
            return true;
        }
        default:
            return false;
    }
}

void EscapeInterpreter::accept() {
    // The log entry leaves out the first byte, and must be made before len_ is cleared, as its
    // length comes from there.
    log_.add(CommandLog::kPassEsc, {buf_.data() + 1, len_ - 1});
    len_ = 0;
    inSequence = false;
    lastSyncTick_ = clock_.ticks();
}

std::span<const std::uint8_t> EscapeInterpreter::reject() {
    log_.add(CommandLog::kFailEsc, {buf_.data() + 1, len_ - 1});
    // Kept because len_ is reset before the return; the span covers the whole sequence, first byte
    // included.
    const std::size_t n = len_;
    len_ = 0;
    inSequence = false;
    // The bytes stay in the buffer until the next call overwrites them.
    return {buf_.data(), n};
}

}  // namespace tarvik
