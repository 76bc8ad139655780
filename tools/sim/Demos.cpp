// The demos that write to the line and, for the answers, read what comes back.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "tools/sim/Device.h"

namespace tarvik::sim {
namespace {

using std::chrono::milliseconds;

constexpr char kEnq = 5;
constexpr std::string_view kColourNames[] = {"black", "red",     "green", "yellow",
                                             "blue",  "magenta", "cyan",  "white"};

// Reads until `last` has come or `limit` has passed; what came, and whether it ended well.
std::pair<std::string, bool> collectReply(Line& line, char last, milliseconds limit) {
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        // Rounding down can leave 0 with a fraction of a millisecond to go, and the deadline may
        // pass after the loop's test; the read is still given at least 1.
        ReadResult r = line.read(std::max(left, milliseconds(1)));
        // Nothing more is expected from a line in these states, so the reply so far goes back at
        // once. Any other status goes round again until the deadline.
        if (r.status == ReadStatus::Closed || r.status == ReadStatus::Stopped) break;
        got += r.bytes;
        // The whole reply is searched, and bytes that came behind `last` in the same read are
        // returned with it.
        if (got.find(last) != got.npos) return {got, true};
    }
    return {got, false};
}

// Bytes below 32 go by the table and the others as hex: 5 gives "ENQ", 127 gives "<7f>" and 200
// gives "<c8>".
std::string controlName(unsigned char b) {
    static constexpr std::string_view kNames[] = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    if (b < 32) return std::string(kNames[b]);
    char hex[8];
    std::snprintf(hex, sizeof hex, "<%02x>", b);
    return hex;
}

bool colourRows(Line& line) {
    std::string text = "Foreground 30-37 on background 40-47:\r\n";
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 8; ++fg) {
            // Each label shows its own two colour digits: foreground 1 on background 4 sends ESC
            // [31;44m and then " 14 ".
            text += "\x1b[3" + std::to_string(fg) + ";4" + std::to_string(bg) + "m " +
                    std::to_string(fg) + std::to_string(bg) + " ";
        }
        // The reset comes before the name, so that the name and the line end do not carry the last
        // cell's colours.
        text += "\x1b[0m  " + std::string(kColourNames[bg]) + "\r\n";
    }
    return line.write(text);
}

bool attributeRows(Line& line) {
    // The literal is broken after \x1b where a 7 or 8 follows, because a hex escape takes in every
    // hex digit behind it. ESC 7 saves the cursor, the text goes to row 1, column 60, and ESC 8
    // brings the cursor back.
    return line.write(
        "\x1b[0mplain  \x1b[1mbold\x1b[0m  \x1b[2mdim\x1b[0m  \x1b[4munderline\x1b[0m  "
        "\x1b[7mreverse\x1b[0m  \x1b[1;4;33mbold underlined yellow\x1b[0m  "
        "\x1b[32mgreen\x1b[39m default\r\n"
        "\x1b[44mblue background, erased to the end of the line:\x1b[K\x1b[0m\r\n"
        "\x1b"
        "7\x1b[1;60H\x1b[7m saved and restored \x1b"
        "8\x1b[0mback where it was\r\n");
}

// The overlay's size from a reply such as "640, 288" CR.
std::pair<int, int> overlaySize(const std::string& reply) {
    int w = 0;
    int h = 0;
    const char* p = reply.data();
    const char* end = p + reply.size();
    while (p < end && (*p < '0' || *p > '9')) ++p;
    // Parsing stops at the first character that is no digit: in "640, 288" p is left on the comma,
    // and the next skip moves it to the 2.
    p = std::from_chars(p, end, w).ptr;
    while (p < end && (*p < '0' || *p > '9')) ++p;
    std::from_chars(p, end, h);
    // A number that is missing or too large for int leaves its 0, so an empty or garbled reply
    // ends here as well as a size too small to draw on.
    if (w < 64 || h < 64) return {640, 288};
    return {w, h};
}

std::string gfx(std::string_view command) {
    return "\x10" + std::string(command) + "\r\n";
}

std::string graphicsLines(int w, int h) {
    auto n = [](int v) { return std::to_string(v); };
    const int cx = w / 2;
    const int cy = h / 2;
    // Coordinates start at 0, so at 640 x 288 the first line ends at 639,287, and ARC gets
    // 220,64,420,224. The three DRAWTO commands close a triangle through 490,30, 610,30 and
    // 550,130 before the next command names 550,60, a point inside it.
    return gfx("CLEAR 0,0," + n(w - 1) + "," + n(h - 1)) + gfx("INK 0,255,0,2") +
           gfx("LINE 0,0," + n(w - 1) + "," + n(h - 1)) + gfx("INK 255,255,0,1") +
           gfx("ARC " + n(cx - 100) + "," + n(cy - 80) + "," + n(cx + 100) + "," + n(cy + 80) +
               ",0,0") +
           gfx("INK 255,0,255,3") + gfx("A 20,20,140,140,90,270") + gfx("INK 0,255,255,1") +
           gfx("MOVETO " + n(w - 150) + ",30") + gfx("DRAWTO " + n(w - 30) + ",30") +
           gfx("DRAWTO " + n(w - 90) + ",130") + gfx("DRAWTO " + n(w - 150) + ",30") +
           gfx("F " + n(w - 90) + ",60") + gfx("INK 255,0,0,1") + gfx("p 10;" + n(h - 10)) +
           gfx("PLOT 12," + n(h - 10)) + gfx("PLOT 14," + n(h - 10)) +
           gfx("SCROLL 0," + n(h - 60) + "," + n(w / 3) + "," + n(h - 1) + ",8,-4");
}

}  // namespace

// Makes a reply harmless to show on the same terminal: an ESC in it becomes a name instead of
// starting a sequence again. "640, 288" with its CR gives "640, 288 CR"; blanks at the end are
// dropped, the reply's own included.
std::string Visible(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b < 127) {
            out += c;
            continue;
        }
        // Names stand apart from the text around them: "ESC [3;12R".
        if (!out.empty() && out.back() != ' ') out += ' ';
        out += controlName(b) + " ";
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Attributes are reset before the screen is erased and the cursor sent home. The first failed
// write stops the rest and gives false.
bool ColourDemo(Line& line) {
    return line.write("\x1b[0m\x1b[2J\x1b[H") && colourRows(line) && attributeRows(line);
}

bool GraphicsDemo(Line& line) {
    if (!line.write("Asking the overlay's size: DLE ? CR\r\n") || !line.write(gfx("?"))) {
        return false;
    }
    const auto [reply, answered] = collectReply(line, '\r', milliseconds(1000));
    const auto [w, h] = overlaySize(reply);
    const std::string said = answered ? "the screen answered " + Visible(reply)
                                      : "no answer (" + Visible(reply) + "), drawing for 640 x 288";
    return line.write(said + "\r\n") && line.write(graphicsLines(w, h)) &&
           line.write("Drawn: CLEAR, INK, LINE, ARC, MOVETO, DRAWTO, FILL, PLOT, SCROLL.\r\n");
}

// Collects each answer, or waits out its second, before the next question is sent, so that a
// prompt reply stands beside its own question. A missing answer is shown and the check goes on;
// only a failed write gives false.
bool AnswersCheck(Line& line) {
    struct Question {
        std::string_view name;
        std::string_view sent;
        char last;
    };
    // `last` is the byte that ends the wait: ACK (6) for ENQ, the final R of the cursor report,
    // and CR for the size.
    constexpr Question kQuestions[] = {
        {"ENQ", "\x05", 6},
        {"cursor position report, ESC [6n", "\x1b[6n", 'R'},
        {"graphics size, DLE ? CR", "\x10?\r", '\r'},
    };
    static_assert(kQuestions[0].sent[0] == kEnq);
    for (const Question& q : kQuestions) {
        if (!line.write(std::string(q.name) + ": ") || !line.write(q.sent)) return false;
        const auto [reply, answered] = collectReply(line, q.last, milliseconds(1000));
        const std::string text = reply.empty() ? std::string("no answer") : Visible(reply);
        if (!line.write(text + (answered ? "" : " (incomplete)") + "\r\n")) return false;
    }
    return true;
}

}  // namespace tarvik::sim
