#include "graphics/GraphicsExecutor.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "graphics/GraphicsNumber.h"
#include "graphics/GraphicsParser.h"

namespace tarvik {

namespace {

constexpr char kTab = '\t';

using Params = std::array<int, GraphicsExecutor::kMaxParams>;

struct Command {
    std::string_view word;  // the full word; a line may also give the letter alone
    char letter;
    int params;
    void (*run)(Overlay&, const Params&);
};

// "?" has no drawing of its own: the executor answers it with the overlay's size.
constexpr Command kCommands[] = {
    {"CLEAR", 'C', 4, [](Overlay& g, const Params& p) { g.clear(p[0], p[1], p[2], p[3]); }},
    {"INK", 'I', 4, [](Overlay& g, const Params& p) { g.ink(p[0], p[1], p[2], p[3]); }},
    {"LINE", 'L', 4, [](Overlay& g, const Params& p) { g.line(p[0], p[1], p[2], p[3]); }},
    {"PLOT", 'P', 2, [](Overlay& g, const Params& p) { g.plot(p[0], p[1]); }},
    {"ARC", 'A', 6, [](Overlay& g, const Params& p) { g.arc(p[0], p[1], p[2], p[3], p[4], p[5]); }},
    {"FILL", 'F', 2, [](Overlay& g, const Params& p) { g.fill(p[0], p[1]); }},
    {"MOVETO", 'M', 2, [](Overlay& g, const Params& p) { g.moveTo(p[0], p[1]); }},
    {"DRAWTO", 'D', 2, [](Overlay& g, const Params& p) { g.drawTo(p[0], p[1]); }},
    {"SCROLL", 'S', 6,
     [](Overlay& g, const Params& p) { g.scroll(p[0], p[1], p[2], p[3], p[4], p[5]); }},
    {"", '?', 0, nullptr},
};

const Command* byLetter(char letter) {
    for (const Command& c : kCommands) {
        if (c.letter == letter) return &c;
    }
    return nullptr;
}

const Command* byWord(std::string_view word) {
    if (word.size() == 1) return byLetter(word[0]);
    for (const Command& c : kCommands) {
        if (!c.word.empty() && c.word == word) return &c;
    }
    return nullptr;
}

// The line with every control byte, blank, "," and ";" made a single TAB between
// fields, and no TAB at either end.
std::size_t normalise(std::span<const std::uint8_t> line, char* out) {
    std::size_t n = 0;
    for (const std::uint8_t b : line) {
        const bool separator = b <= 32 || b == ',' || b == ';';
        if (separator) {
            if (n > 0 && out[n - 1] != kTab) out[n++] = kTab;
        } else {
            out[n++] = static_cast<char>(b);
        }
    }
    if (n > 0 && out[n - 1] == kTab) --n;
    return n;
}

// Up to and without the first TAB; `rest` loses that text and the TAB.
std::string_view nextField(std::string_view& rest) {
    const std::size_t tab = rest.find(kTab);
    const std::string_view field = rest.substr(0, tab);
    rest = tab == std::string_view::npos ? std::string_view{} : rest.substr(tab + 1);
    return field;
}

}  // namespace

GraphicsResult GraphicsExecutor::execute(std::span<const std::uint8_t> line) {
    constexpr std::size_t kMaxLine = GraphicsParser::kMaxLine;
    char work[kMaxLine + 1];
    if (line.size() > kMaxLine) return {};
    std::string_view rest(work, normalise(line, work));
    if (rest.empty()) return {};

    // The word ends at the first TAB, or at a sign, which then opens the first parameter.
    const std::size_t end = rest.find_first_of("\t-+");
    std::string_view wordText = rest.substr(0, end);
    if (end == std::string_view::npos) {
        rest = {};
    } else {
        rest = rest.substr(rest[end] == kTab ? end + 1 : end);
    }
    char word[kMaxLine + 1];
    for (std::size_t i = 0; i < wordText.size(); ++i) {
        const char c = wordText[i];
        word[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const Command* command = byWord({word, wordText.size()});
    if (command == nullptr) return {};

    Params params{};
    for (int i = 0; i < command->params; ++i) {
        const auto value = parseGraphicsNumber(nextField(rest));
        if (!value) return {};
        params[i] = *value;
    }
    // Whatever is left in `rest` is surplus and ignored.

    if (command->run != nullptr) {
        command->run(layer_, params);
        return {.accepted = true, .reply = {}};
    }
    char reply[32];
    const int n = std::snprintf(reply, sizeof reply, "%d, %d\r", layer_.width(), layer_.height());
    std::memcpy(reply_.data(), reply, static_cast<std::size_t>(n));
    return {.accepted = true, .reply = {reply_.data(), static_cast<std::size_t>(n)}};
}

}  // namespace tarvik
