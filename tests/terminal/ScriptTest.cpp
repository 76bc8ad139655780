// Runs the scripts in tests/terminal/scripts/*.test: each case in them is one test, named
// "<Script>Script.<Case>" (escape.test, "!up zero is one" -> EscapeScript.UpZeroIsOne).
//
// A script is lines of:
//   # ...                 a comment
//   !name                 a new case, on a fresh terminal (command window shown, capture on)
//   SETUP "bytes"         bytes through the road unseen: the log hidden, the capture off
//   PUSH "bytes"          bytes received and drained, as the program takes them from the port
//   ?cursor = row,col     where the cursor is (col 81: the wrap after the last column)
//   ?margins = top,bottom the scroll region
//   ?log = PASS [3A       the lines logged since the last ?log (or the case's start),
//                         numbers left out, "<ESC>" shown as a blank, several joined by " | "
//   ?screen row N = "..." row N of the grid, trailing blanks left out
//   ?pen = fg,bg flags    the rendition: colours, then any of bold underline dim reverse
//   ?sent = "bytes"       everything sent to the device since the case's start
//   ?open = yes|no        whether an escape sequence is open
// A string is in double quotes, with \e, \r, \n, \t, \b, \xNN, \\ and \"; "text"*N repeats
// it. A value without quotes takes the same escapes.
//
// Every case runs once with each PUSH whole, and then once for every point each PUSH can be
// split at: its first part received and drained, then the rest. Every check must hold in
// every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/TerminalFixture.h"

namespace tarvik::testing {
namespace {

struct Step {
    enum class Kind { Setup, Push, Check } kind;
    std::string bytes = {};  // Setup and Push
    std::string what = {};   // Check: the text before " = "
    std::string want = {};   // Check: the value, escapes read
    int line = 0;
};

struct ScriptCase {
    std::string file;
    std::string name;
    int line = 0;
    std::vector<Step> steps = {};
    std::vector<std::string> errors = {};  // lines that are not script lines
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The escapes of a script string read; nullopt for a broken one.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case 'e':
                out.push_back('\x1b');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '"':
                out.push_back('"');
                break;
            case 'x': {
                if (i + 2 >= text.size()) return std::nullopt;
                const int hi = hexDigit(text[i + 1]);
                const int lo = hexDigit(text[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

// `"text"` or `"text"*N`, read; nullopt when it is neither.
std::optional<std::string> quoted(std::string_view text) {
    if (text.size() < 2 || text[0] != '"') return std::nullopt;
    std::size_t end = 1;
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    if (end >= text.size()) return std::nullopt;
    auto one = unescape(text.substr(1, end - 1));
    if (!one) return std::nullopt;
    const std::string_view rest = text.substr(end + 1);
    if (rest.empty()) return one;
    if (rest[0] != '*') return std::nullopt;
    const int times = std::stoi(std::string(rest.substr(1)));
    std::string out;
    for (int i = 0; i < times; ++i) out += *one;
    return out;
}

std::optional<Step> parseStep(const std::string& text, int line) {
    for (const auto& [word, kind] :
         {std::pair{"SETUP ", Step::Kind::Setup}, std::pair{"PUSH ", Step::Kind::Push}}) {
        if (text.starts_with(word)) {
            auto bytes = quoted(std::string_view(text).substr(std::string_view(word).size()));
            if (!bytes) return std::nullopt;
            return Step{.kind = kind, .bytes = *bytes, .line = line};
        }
    }
    const std::size_t eq = text.find(" = ");
    if (text[0] != '?' || eq == std::string::npos) return std::nullopt;
    const std::string_view value = std::string_view(text).substr(eq + 3);
    auto want = value.starts_with('"') ? quoted(value) : unescape(value);
    if (!want) return std::nullopt;
    return Step{
        .kind = Step::Kind::Check, .what = text.substr(1, eq - 1), .want = *want, .line = line};
}

std::vector<ScriptCase> readScript(const std::filesystem::path& path) {
    std::vector<ScriptCase> cases;
    std::ifstream in(path);
    std::string text;
    const std::string file = path.filename().string();
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') continue;
        if (text[0] == '!') {
            cases.push_back({.file = file, .name = text.substr(1), .line = line});
            continue;
        }
        // Anything before the first case is a case of its own, which only fails.
        if (cases.empty()) cases.push_back({.file = file, .name = "before any case", .line = line});
        if (auto step = parseStep(text, line)) {
            cases.back().steps.push_back(*step);
        } else {
            std::string error = file;
            error += ":" + std::to_string(line) + ": not a script line: ";
            error += text;
            cases.back().errors.push_back(std::move(error));
        }
    }
    return cases;
}

// A fresh terminal, fed as the program feeds it.
class Road {
  public:
    Road() : terminal_(std::make_unique<Terminal>(glyphs_, clock_, host_)) {
        terminal_->startUp();
        terminal_->log().setVisible(true);
        terminal_->setCapture(&host_);
    }
    void push(std::string_view bytes) {
        terminal_->receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        while (!terminal_->ring().empty()) terminal_->drain();
    }
    void setup(std::string_view bytes) {
        terminal_->log().setVisible(false);
        terminal_->setCapture(nullptr);
        push(bytes);
        terminal_->setCapture(&host_);
        terminal_->log().setVisible(true);
    }
    // What `what` is now, in the form of the script's value.
    std::string look(const std::string& what) {
        const TextScreen& s = terminal_->screen();
        if (what == "cursor") return pair(s.cursorRow(), s.cursorCol());
        if (what == "margins") return pair(s.marginTop(), s.marginBottom());
        if (what == "log") return newLogLines();
        if (what == "pen") return pen();
        if (what == "sent") return host_.sent;
        if (what == "open") return terminal_->inSequence() ? "yes" : "no";
        if (what.starts_with("screen row ")) return row(std::stoi(what.substr(11)));
        return "(no such check: " + what + ")";
    }

  private:
    static std::string pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
    std::string newLogLines() {
        const auto& lines = terminal_->log().lines();
        std::string out;
        for (; logSeen_ < lines.size(); ++logSeen_) {
            std::string entry = lines[logSeen_].substr(8);  // "000001  "
            for (const std::string_view label : {"PASS: <ESC>", "FAIL: <ESC>"}) {
                if (entry.starts_with(label)) entry = entry.substr(0, 4) + " " + entry.substr(11);
            }
            out += (out.empty() ? "" : " | ") + entry;
        }
        return out;
    }
    std::string pen() const {
        const Attributes& a = terminal_->attributes();
        std::string out = pair(a.currentFg, a.currentBg);
        if ((a.styleFlags & kStyleBold) != 0) out += " bold";
        if ((a.styleFlags & kStyleUnderline) != 0) out += " underline";
        if (a.dim) out += " dim";
        if (a.reverse) out += " reverse";
        return out;
    }
    std::string row(int r) const {
        std::string s;
        for (int c = 1; c <= kCols; ++c) {
            s.push_back(static_cast<char>(terminal_->screen().cell(r, c)));
        }
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    SyntheticGlyphs glyphs_;
    FakeClock clock_{1000};
    RecordingHost host_;
    std::unique_ptr<Terminal> terminal_;
    std::size_t logSeen_ = 0;
};

// Shows the bytes of a value as a script would write them.
std::string spelled(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1b) {
            out += "\\e";
        } else if (b < 32 || b >= 127) {
            static const char kHex[] = "0123456789abcdef";
            out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// One run of the case, the PUSH at step `split` (if any) cut after `at` bytes; the first
// check that fails, or nothing.
std::optional<std::string> runOnce(const ScriptCase& c, std::size_t split, std::size_t at) {
    Road road;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        const std::string where = c.file + ":" + std::to_string(step.line) + ": ";
        switch (step.kind) {
            case Step::Kind::Setup:
                road.setup(step.bytes);
                break;
            case Step::Kind::Push:
                if (i == split) {
                    road.push(std::string_view(step.bytes).substr(0, at));
                    road.push(std::string_view(step.bytes).substr(at));
                } else {
                    road.push(step.bytes);
                }
                break;
            case Step::Kind::Check:
                if (const std::string got = road.look(step.what); got != step.want) {
                    return where + "?" + step.what + " is \"" + spelled(got) + "\", not \"" +
                           spelled(step.want) + "\"";
                }
                break;
        }
    }
    return std::nullopt;
}

class Script : public ::testing::Test {
  public:
    explicit Script(ScriptCase c) : case_(std::move(c)) {}
    void TestBody() override {
        for (const std::string& e : case_.errors) ADD_FAILURE() << e;
        if (!case_.errors.empty()) return;
        if (const auto failed = runOnce(case_, SIZE_MAX, 0)) {
            ADD_FAILURE() << *failed << " (each PUSH whole)";
            return;
        }
        for (std::size_t i = 0; i < case_.steps.size(); ++i) {
            const Step& step = case_.steps[i];
            if (step.kind != Step::Kind::Push) continue;
            for (std::size_t at = 1; at < step.bytes.size(); ++at) {
                if (const auto failed = runOnce(case_, i, at)) {
                    ADD_FAILURE() << *failed << " (the PUSH of line " << step.line
                                  << " split after " << at << " bytes)";
                    return;
                }
            }
        }
    }

  private:
    ScriptCase case_;
};

// "escape.test" -> "EscapeScript".
std::string suiteName(const std::filesystem::path& path) {
    return caseName(path.stem().string()) + "Script";
}

const bool kRegistered = [] {
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(TARVIK_SCRIPTS_DIR)) {
        if (entry.path().extension() == ".test") scripts.push_back(entry.path());
    }
    std::ranges::sort(scripts);
    for (const auto& path : scripts) {
        for (ScriptCase& c : readScript(path)) {
            const std::string suite = suiteName(path);
            const std::string name = caseName(c.name);
            const std::string file = path.string();
            const int line = c.line;
            ::testing::RegisterTest(
                suite.c_str(), name.c_str(), nullptr, nullptr, file.c_str(), line,
                [c = std::move(c)]() -> ::testing::Test* { return new Script(c); });
        }
    }
    return true;
}();

}  // namespace
}  // namespace tarvik::testing
