/*
 * Turns the arguments into a CommandLine in one pass from left to right, returning at the first
 * help, version or error it meets. Qt's options are matched against a table only to step over them
 * and their values, which would otherwise be taken for a port or an unknown option. The port text
 * is set aside during the loop and resolved after it by commandLineChoice, which is given a test
 * for whether a device name exists.
 */
#include "ui/app/CommandLine.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "serial/ConnectRules.h"
#include "serial/SerialLink.h"
#include "serial/SystemDevice.h"

namespace tarvik {

const std::string kUsage =
    std::string(
        "Usage: tarvik [OPTION]... [PORT[:BAUD]]\n"
        "A serial terminal. With PORT it connects to that port at start, at BAUD bits a\n"
        "second (default 38400); a port that opens is remembered for the next CONNECT.\n"
        "PORT may hold colons (the names under /dev/serial/by-path/): the text after the\n"
        "last colon is the speed when it is a number.\n"
        "  --reconnect  when the port is lost (adapter pulled out, board reset), open it\n"
        "               again as soon as the same device is back, at the same speed\n"
        "  --help       print this text and exit\n"
        "  --version    print the program's name and version and exit\n"
        "Qt's own options (-platform NAME, -display DISPLAY, ...) are understood too.\n"
        "Example: tarvik --reconnect ") +
    std::string(kExamplePortChoice) + "\n";

namespace {

// The options Qt's application object takes for itself, and whether each takes a value.
struct QtOption {
    std::string_view name;
    bool takesValue;
};
// The names stand without dashes, because qtOption strips those before it searches. A wrong
// takesValue shifts the parse: with false for "style", the "fusion" of "-style fusion" would be
// read as the port.
constexpr std::array<QtOption, 18> kQtOptions = {{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"name", true},
    {"style", true},
    {"stylesheet", true},
    {"session", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
}};

// Qt's option named by `arg` ("-platform", "--platform", "-style=fusion"), if any.
const QtOption* qtOption(std::string_view arg) {
    // Both spellings are brought to one form: "--platform" becomes "-platform" here and "platform"
    // two steps on.
    if (arg.starts_with("--")) arg.remove_prefix(1);
    if (!arg.starts_with("-")) return nullptr;
    arg.remove_prefix(1);
    // Noted before the next line cuts the value off: "-style=fusion" leaves "style", with
    // inlineValue true.
    const bool inlineValue = arg.find('=') != std::string_view::npos;
    arg = arg.substr(0, arg.find('='));
    // Static, because the caller receives its address.
    static constexpr QtOption kDebugger{"qmljsdebugger", false};  // always with "=value"
    if (arg == kDebugger.name && inlineValue) return &kDebugger;
    const auto it = std::find_if(kQtOptions.begin(), kQtOptions.end(),
                                 [&](const QtOption& o) { return o.name == arg; });
    // A plain flag given a value, such as "-reverse=1", is not accepted as Qt's and ends up as an
    // unknown option.
    if (it == kQtOptions.end() || (inlineValue && !it->takesValue)) return nullptr;
    return &*it;
}

// The result starts from a fresh CommandLine, so a port or --reconnect read before the help,
// version or error is dropped.
CommandLine only(CommandLine::Action action, std::string error = {}) {
    CommandLine line;
    line.action = action;
    line.error = std::move(error);
    return line;
}

CommandLine failure(std::string text) {
    return only(CommandLine::Action::Error, std::move(text));
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> args) {
    std::optional<std::string_view> port;
    bool reconnect = false;
    bool optionsEnded = false;  // after "--" every argument is a port
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" and an empty argument are not options; they count as the port.
        const bool option = !optionsEnded && arg.size() > 1 && arg.starts_with("-");
        // The first decisive argument wins: "a b --help" fails at b, while "--help a b" has
        // returned before a is read.
        if (!option && port) {
            return failure("one port at most, not '" + std::string(arg) + "' as well");
        }
        if (!option) {
            port = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            return only(CommandLine::Action::Help);
        } else if (arg == "--version") {
            return only(CommandLine::Action::Version);
        } else if (arg == "--reconnect") {
            reconnect = true;
        } else if (const QtOption* qt = qtOption(arg)) {
            // With "-platform xcb COM3", i moves past xcb and COM3 becomes the port. If the value
            // is absent at the end, the extra step merely ends the loop.
            if (qt->takesValue && arg.find('=') == std::string_view::npos) ++i;
        } else {
            return failure("unknown option '" + std::string(arg) + "' (try --help)");
        }
    }
    CommandLine line;
    if (port) {
        line.choice = commandLineChoice(*port, [](const std::string& name) {
            std::error_code error;
            // The error_code form reports a path that cannot be examined as false instead of
            // throwing out of the parse.
            return std::filesystem::exists(devicePath(name), error);
        });
    }
    line.reconnect = reconnect;
    return line;
}

std::string versionText() {
    return std::string("tarvik ") + TARVIK_VERSION;
}

}  // namespace tarvik
