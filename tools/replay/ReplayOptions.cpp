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

}  // namespace

ParsedOptions ParseReplayOptions(std::span<const std::string_view> args) {
    ParsedOptions parsed;
    ReplayOptions& o = parsed.options;
    bool haveFile = false;
    bool onlyFiles = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        const bool isOption = !onlyFiles && arg.size() > 1 && arg[0] == '-';
        if (!isOption) {
            if (haveFile) {
                parsed.error =
                    "more than one input file: " + quoted(o.file) + " and " + quoted(arg);
                return parsed;
            }
            o.file = std::string(arg);
            haveFile = true;
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }

        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != arg.npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }

        // Flags take no value.
        bool* flag = name == "--json"                   ? &o.json
                     : name == "--offline"              ? &o.offline
                     : name == "--no-log"               ? &o.noLog
                     : name == "--help" || name == "-h" ? &o.help
                                                        : nullptr;
        if (flag) {
            if (inlineValue) {
                parsed.error = std::string(name) + " takes no value";
                return parsed;
            }
            *flag = true;
            continue;
        }

        const bool known = name == "--font-size" || name == "--fg" || name == "--dim" ||
                           name == "--text-png" || name == "--gfx-png" || name == "--capture";
        if (!known) {
            parsed.error = "unknown option " + quoted(name) + " (see --help)";
            return parsed;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            parsed.error = std::string(name) + " needs a value";
            return parsed;
        }

        if (name == "--text-png" || name == "--gfx-png" || name == "--capture") {
            if (value.empty()) {
                parsed.error = std::string(name) + " needs a file name";
                return parsed;
            }
            (name == "--text-png"  ? o.textPng
             : name == "--gfx-png" ? o.gfxPng
                                   : o.capture) = std::string(value);
            continue;
        }
        const std::optional<int> n = wholeNumber(value);
        if (name == "--font-size") {
            if (!n || (*n != 9 && *n != 12 && *n != 14)) {
                parsed.error = "--font-size must be 9, 12 or 14, not " + quoted(value);
                return parsed;
            }
            o.fontSize = *n;
        } else if (name == "--fg") {
            if (!n || *n < 1 || *n > 7) {
                parsed.error = "--fg must be 1 to 7, not " + quoted(value);
                return parsed;
            }
            o.fg = *n;
        } else {
            if (!n || *n < 0 || *n > 2) {
                parsed.error = "--dim must be 0, 1 or 2, not " + quoted(value);
                return parsed;
            }
            o.dim = *n;
        }
    }
    return parsed;
}

}  // namespace tarvik::replay
