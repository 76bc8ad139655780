/*
 * Turns the argument list into a ReplayOptions, or into the text of the first mistake. One reader
 * walks the arguments from left to right, takes each as a flag, an option with a value or the
 * input file, and writes straight into the options it was given. A repeated option therefore
 * replaces its earlier value, and what was read before a mistake stays set, so the error has to be
 * looked at before the options are used.
 */
#include "tools/replay/ReplayOptions.h"

#include <charconv>
#include <optional>

namespace tarvik::replay {

const std::string_view kReplayUsage =
    "Usage: tarvik-replay [--json] [--font-size 9|12|14] [--fg 1..7] [--dim 0..2]\n"
    "                     [--offline] [--no-log] [--text-png FILE] [--gfx-png FILE]\n"
    "                     [--capture FILE] [FILE]\n"
    "Feeds FILE (standard input when absent or '-') to a terminal as bytes received\n"
    "from the host and prints the screen it ends with.\n"
    "  --json           print the final state as one JSON object\n"
    "  --font-size N    preset cell font: 9 (8x12), 12 (12x16) or 14 (10x18); default 9\n"
    "  --fg N           default text colour 1..7; default 7\n"
    "  --dim N          dimmable text option 0..2; default 0\n"
    "  --offline        the link is down: nothing reaches the host\n"
    "  --no-log         the command window is hidden, so nothing is logged\n"
    "  --text-png FILE  write the text layer as a PNG\n"
    "  --gfx-png FILE   write the graphics overlay as a PNG\n"
    "  --capture FILE   write the bytes a capture to file would record\n"
    "  --help           print this text\n";

namespace {

// Decimal, with the whole text used up: "12" gives 12, while "12x", "+9", " 9" and a number too
// large for int give nothing.
std::optional<int> wholeNumber(std::string_view text) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return v;
}

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// The options that take no value.
bool* flagFor(std::string_view name, ReplayOptions& o) {
    if (name == "--json") return &o.json;
    if (name == "--offline") return &o.offline;
    if (name == "--no-log") return &o.noLog;
    if (name == "--help" || name == "-h") return &o.help;
    return nullptr;
}

bool takesValue(std::string_view name) {
    return name == "--font-size" || name == "--fg" || name == "--dim" || name == "--text-png" ||
           name == "--gfx-png" || name == "--capture";
}

// One option's value into the options; the error text, or "" when it was taken.
std::string applyValue(std::string_view name, std::string_view value, ReplayOptions& o) {
    if (name == "--text-png" || name == "--gfx-png" || name == "--capture") {
        if (value.empty()) return std::string(name) + " needs a file name";
        (name == "--text-png"  ? o.textPng
         : name == "--gfx-png" ? o.gfxPng
                               : o.capture) = std::string(value);
        return {};
    }
    const std::optional<int> n = wholeNumber(value);
    if (name == "--font-size") {
        if (!n || (*n != 9 && *n != 12 && *n != 14))
            return "--font-size must be 9, 12 or 14, not " + quoted(value);
        o.fontSize = *n;
    } else if (name == "--fg") {
        if (!n || *n < 1 || *n > 7) return "--fg must be 1 to 7, not " + quoted(value);
        o.fg = *n;
    } else {
        // This is --dim by elimination, since readOne() passes on only names that takesValue()
        // accepts. Another numeric option needs its own branch above, or it would be stored as
        // dim.
        if (!n || *n < 0 || *n > 2) return "--dim must be 0, 1 or 2, not " + quoted(value);
        o.dim = *n;
    }
    return {};
}

// The walk over the arguments; `i` is the argument being read, and moves past an
// option's value when that is the next argument.
class ArgumentReader {
  public:
    ArgumentReader(std::span<const std::string_view> args, ReplayOptions& o) : args_(args), o_(o) {}

    // The error text, or "" when the whole command line was good.
    std::string readAll() {
        for (i_ = 0; i_ < args_.size(); ++i_) {
            std::string error = readOne(args_[i_]);
            if (!error.empty()) return error;
        }
        return {};
    }

  private:
    std::string readOne(std::string_view arg) {
        // A lone "-" is too short to be an option and goes on as the file, where it means standard
        // input.
        const bool isOption = !onlyFiles_ && arg.size() > 1 && arg[0] == '-';
        if (!isOption) return takeFile(arg);
        // From here on a leading '-' means nothing: after "--", the argument "--json" is a file
        // name.
        if (arg == "--") {
            onlyFiles_ = true;
            return {};
        }
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // The split is at the first '=', so "--capture=a=b" names the file "a=b". Only arguments
        // with two dashes are split; "-h=1" stays whole and is refused as unknown.
        if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != arg.npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        if (bool* flag = flagFor(name, o_)) {
            if (inlineValue) return std::string(name) + " takes no value";
            *flag = true;
            return {};
        }
        if (!takesValue(name)) return "unknown option " + quoted(name) + " (see --help)";
        if (inlineValue) return applyValue(name, *inlineValue, o_);
        // The next argument is the value whatever it looks like: "--capture --json" captures to a
        // file called "--json" and leaves the flag unset. Moving i_ here keeps readAll() from
        // reading the value again as an argument.
        if (i_ + 1 < args_.size()) return applyValue(name, args_[++i_], o_);
        return std::string(name) + " needs a value";
    }

    std::string takeFile(std::string_view arg) {
        // A flag of its own, because an empty argument is a file too: "" followed by "a" is
        // refused, which a test for an empty o_.file would let pass.
        if (haveFile_)
            return "more than one input file: " + quoted(o_.file) + " and " + quoted(arg);
        o_.file = std::string(arg);
        haveFile_ = true;
        return {};
    }

    std::span<const std::string_view> args_;
    ReplayOptions& o_;
    std::size_t i_ = 0;
    bool haveFile_ = false;
    bool onlyFiles_ = false;
};

}  // namespace

ParsedOptions parseReplayOptions(std::span<const std::string_view> args) {
    ParsedOptions parsed;
    parsed.error = ArgumentReader(args, parsed.options).readAll();
    return parsed;
}

}  // namespace tarvik::replay
