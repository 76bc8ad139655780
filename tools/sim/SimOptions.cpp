/*
 * Turns the arguments into a SimOptions, or into an error text for the first argument that is
 * wrong. The parser splits off a value written after "=", checks that the option is known and has
 * a value, and leaves conversion and range checks to applyValue. Options may come in any order,
 * and a repeated one overwrites the earlier value. Rules between options are checked once all are
 * read.
 */
#include "tools/sim/SimOptions.h"

#include <charconv>
#include <cmath>

namespace tarvik::sim {

const std::string_view kSimUsage =
    "Usage: tarvik-sim [--link PATH] [--log FILE] [--pause MS]\n"
    "                  [--flood MB | --script FILE [--rate BPS]]\n"
    "A pretend device on a pseudo-terminal. Prints the path of the terminal's end on\n"
    "standard output; open it in Tarvik (Shift + CONNECT, PATH:115200).\n"
    "Without --flood or --script it shows a menu on the line: colours, graphics, mouse,\n"
    "a BASIC-like line editor and a check of the terminal's answers.\n"
    "  --link PATH     also make a symlink PATH to it (removed at exit)\n"
    "  --log FILE      append every byte the terminal sends to FILE, as it comes\n"
    "  --pause MS      the line editor's pause after each CR; default 50\n"
    "  --flood MB      write MB mebibytes (fractions allowed) of mixed text and\n"
    "                  sequences as fast as the line takes them, then stay idle\n"
    "  --script FILE   replay the bytes of FILE instead, then stay idle\n"
    "  --rate BPS      bytes a second for --script; 0 sends it at once; default 11520\n"
    "  --help          print this text\n"
    "When the terminal closes the line, the menu device waits for it to open the line\n"
    "again; with --flood or --script tarvik-sim ends instead. Ctrl+C ends it at any time.\n";

namespace {

// The whole text must be digits: from_chars takes no sign for an unsigned type, the end check
// refuses "50ms", and a value beyond 64 bits is an error.
std::optional<std::uint64_t> wholeNumber(std::string_view text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

std::optional<std::uint64_t> mebibytes(std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // Written as !(v > 0) so that NaN is refused along with zero and negatives. The upper bound
    // refuses infinity and keeps the product well inside the range of llround.
    if (text.empty() || ec != std::errc() || ptr != end || !(v > 0) || v > 1e6) {
        return std::nullopt;
    }
    // Fractions are rounded to whole bytes: "0.5" gives 524288.
    return static_cast<std::uint64_t>(std::llround(v * 1024.0 * 1024.0));
}

// Applies one option that takes a value; an error text when the value is bad.
std::string applyValue(SimOptions& o, std::string_view name, std::string_view value) {
    if (name == "--link") {
        o.link = std::string(value);
    } else if (name == "--log") {
        o.log = std::string(value);
    } else if (name == "--script") {
        o.script = std::string(value);
    } else if (name == "--flood") {
        o.floodBytes = mebibytes(value);
        if (!o.floodBytes)
            return "--flood wants a size in MB above 0, not '" + std::string(value) + "'";
    } else if (name == "--pause") {
        const auto ms = wholeNumber(value);
        // The limit is tested on the unsigned 64-bit value, before it is converted to
        // milliseconds.
        if (!ms || *ms > 60'000)
            return "--pause wants 0..60000 ms, not '" + std::string(value) + "'";
        o.pause = std::chrono::milliseconds(*ms);
    } else {
        // Whatever is not named above is treated as --rate, so an option added to takesValue needs
        // its own branch here.
        const auto bps = wholeNumber(value);
        if (!bps) return "--rate wants bytes a second, not '" + std::string(value) + "'";
        o.rate = *bps;
    }
    return {};
}

bool takesValue(std::string_view name) {
    return name == "--link" || name == "--log" || name == "--script" || name == "--flood" ||
           name == "--pause" || name == "--rate";
}

}  // namespace

ParsedSimOptions ParseSimOptions(std::span<const std::string_view> args) {
    ParsedSimOptions parsed;
    // The loop ends at the first error, so a later argument cannot overwrite its text.
    for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
        std::string_view name = args[i];
        // Being optional, it tells "--log=" with an empty value from "--log" with none.
        std::optional<std::string_view> value;
        // The split is at the first "=", so "--log=a=b" names the file "a=b".
        if (const std::size_t eq = name.find('='); name.starts_with("--") && eq != name.npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--help" || name == "-h") {
            parsed.options.help = true;
        } else if (!takesValue(name)) {
            parsed.error = "unknown option '" + std::string(args[i]) + "'";
        } else if (!value && i + 1 >= args.size()) {
            parsed.error = std::string(name) + " needs a value";
        } else {
            // The next argument is consumed only when no value came after "=". It is taken as it
            // stands, even if it begins with dashes.
            parsed.error = applyValue(parsed.options, name, value ? *value : args[++i]);
        }
    }
    // Checked after the loop, since either option may come first. An empty script name counts as
    // no script.
    if (parsed.error.empty() && parsed.options.floodBytes && !parsed.options.script.empty()) {
        parsed.error = "--flood and --script cannot be used together";
    }
    return parsed;
}

}  // namespace tarvik::sim
