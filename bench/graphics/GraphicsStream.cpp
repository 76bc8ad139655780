/*
 * Writes random drawing commands as text for a terminal to carry out. MakeGraphicsStream() draws a
 * number from 0 to 99 to choose each kind of command and takes the parameters from the same
 * generator, while Writer appends the lines and counts them. With one standard library, equal
 * arguments give equal bytes; adding, dropping or reordering a pick() shifts everything after it.
 */
#include "bench/graphics/GraphicsStream.h"

#include <initializer_list>
#include <random>
#include <string_view>

namespace tarvik::bench {

namespace {

class Writer {
  public:
    Writer(GraphicsStream& out) : out_(out) {}

    // One line: DLE, the word, the parameters separated by commas, CR LF.
    void line(std::string_view word, std::initializer_list<int> params) {
        out_.bytes.push_back('\x10');
        out_.bytes.append(word);
        char sep = ' ';
        for (const int p : params) {
            out_.bytes.push_back(sep);
            out_.bytes.append(std::to_string(p));
            sep = ',';
        }
        out_.bytes.append("\r\n");
        ++out_.commands;
    }

  private:
    GraphicsStream& out_;
};

}  // namespace

// Needs a width of at least 120 and a height of at least 80: the box branch picks up to width -
// 120 and height - 80, and a distribution's upper bound must not fall below its lower one.
GraphicsStream MakeGraphicsStream(std::uint32_t seed, int commands, int width, int height) {
    GraphicsStream out;
    Writer w(out);
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    // Tested only between draws, so a box, which writes six lines, can overshoot: started at 1999
    // of 2000, it ends at 2005.
    while (out.commands < commands) {
        const int kind = pick(0, 99);
        if (kind < 30) {
            // Braces evaluate their elements left to right, which fixes the order of the picks;
            // plain function arguments would not.
            w.line("LINE", {pick(0, width - 1), pick(0, height - 1), pick(0, width - 1),
                            pick(0, height - 1)});
        } else if (kind < 45) {
            w.line("DRAWTO", {pick(0, width - 1), pick(0, height - 1)});
        } else if (kind < 62) {
            const int x = pick(0, width - 40);
            const int y = pick(0, height - 40);
            // At width 640, x is at most 600, so the third parameter can reach 800, past the
            // overlay.
            w.line("ARC", {x, y, x + pick(10, 200), y + pick(10, 150), pick(0, 359), pick(0, 359)});
        } else if (kind < 74) {
            // Never black, so that outlines have a colour a fill can stop at.
            w.line("INK", {pick(1, 255), pick(0, 255), pick(0, 255), pick(0, 9) < 8 ? 1 : 3});
        } else if (kind < 82) {
            const int x = pick(0, width / 2);
            const int y = pick(0, height / 2);
            w.line("SCROLL", {x, y, x + pick(20, width / 2), y + pick(20, height / 2),
                              pick(-16, 16), pick(-16, 16)});
        } else if (kind < 88) {
            // A closed box in the pen colour, then a fill inside it.
            const int x = pick(0, width - 120);
            const int y = pick(0, height - 80);
            const int bw = pick(20, 120);
            const int bh = pick(20, 80);
            w.line("MOVETO", {x, y});
            w.line("DRAWTO", {x + bw, y});
            w.line("DRAWTO", {x + bw, y + bh});
            w.line("DRAWTO", {x, y + bh});
            w.line("DRAWTO", {x, y});
            w.line("FILL", {x + bw / 2, y + bh / 2});
        } else if (kind < 96) {
            w.line("PLOT", {pick(0, width - 1), pick(0, height - 1)});
        } else {
            const int x = pick(0, width - 1);
            const int y = pick(0, height - 1);
            w.line("CLEAR", {x, y, x + pick(0, 100), y + pick(0, 60)});
        }
    }
    return out;
}

}  // namespace tarvik::bench
