// The command line as read before the window system: the port, --reconnect, --help and
// --version, refusals, and the window system's own options passed over.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/app/CommandLine.h"

namespace tarvik {
namespace {

using Action = CommandLine::Action;

// One command line and what parsing it must give. The arguments leave out the program name, and
// the views point at string literals, which outlive the test run.
struct ParseCase {
    const char* name;
    std::vector<std::string_view> args;
    Action action;
    const char* choice;  // nullptr: none
    // Defaults to false, so just the rows that expect a reconnect name it.
    bool reconnect = false;
};

// `choice` is the port with its speed, not the raw argument: "/dev/ttyUSB0" must come out as
// "/dev/ttyUSB0:38400". The by-path row has colons inside the name, so the speed, 9600, is what
// follows the last one. In the "-platform offscreen" row the second word is the option's value and
// must not be taken for a port.
const ParseCase kParseCases[] = {
    {.name = "Nothing", .args = {}, .action = Action::Run, .choice = nullptr},
    {.name = "PortAndSpeed",
     .args = {"/dev/ttyUSB0:115200"},
     .action = Action::Run,
     .choice = "/dev/ttyUSB0:115200"},
    {.name = "PortAloneGetsTheDefaultSpeed",
     .args = {"/dev/ttyUSB0"},
     .action = Action::Run,
     .choice = "/dev/ttyUSB0:38400"},
    {.name = "ByPathName",
     .args = {"/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:9600"},
     .action = Action::Run,
     .choice = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:9600"},
    {.name = "QtOptionsWithTheirValues",
     .args = {"-platform", "offscreen", "/dev/ttyS0:9600", "-style=fusion", "-reverse"},
     .action = Action::Run,
     .choice = "/dev/ttyS0:9600"},
    {.name = "QtOptionWithTwoDashes",
     .args = {"--platform", "xcb", "--display", ":1"},
     .action = Action::Run,
     .choice = nullptr},
    {.name = "PortAfterDoubleDash",
     .args = {"--", "-odd-name"},
     .action = Action::Run,
     .choice = "-odd-name:38400"},
    {.name = "Reconnect",
     .args = {"--reconnect", "/dev/ttyUSB0:115200"},
     .action = Action::Run,
     .choice = "/dev/ttyUSB0:115200",
     .reconnect = true},
    {.name = "ReconnectAfterThePort",
     .args = {"ttyACM0", "--reconnect"},
     .action = Action::Run,
     .choice = "ttyACM0:38400",
     .reconnect = true},
    {.name = "Help", .args = {"--help"}, .action = Action::Help, .choice = nullptr},
    {.name = "ShortHelp", .args = {"-h"}, .action = Action::Help, .choice = nullptr},
    {.name = "Version", .args = {"--version"}, .action = Action::Version, .choice = nullptr},
    {.name = "UnknownOption", .args = {"--bogus"}, .action = Action::Error, .choice = nullptr},
    {.name = "ShortUnknownOption", .args = {"-x"}, .action = Action::Error, .choice = nullptr},
    {.name = "QtFlagWithValue", .args = {"-reverse=1"}, .action = Action::Error, .choice = nullptr},
    {.name = "TwoPorts",
     .args = {"/dev/ttyS0", "/dev/ttyS1"},
     .action = Action::Error,
     .choice = nullptr},
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// Runs once for each row of the table. The error text is looked at just for rows that expect
// Action::Error.
TEST_P(ParseTest, ReadsTheArguments) {
    const ParseCase& c = GetParam();
    const CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.reconnect, c.reconnect);
    // Compares presence first. EXPECT does not stop the test, so the next condition is needed to
    // keep a mismatch from dereferencing an empty optional or a null pointer.
    EXPECT_EQ(line.choice.has_value(), c.choice != nullptr);
    if (line.choice && c.choice) {
        EXPECT_EQ(*line.choice, c.choice);
    }
    // A refusal needs a reason, and the reason must fit on one line: no newline, not even at the
    // end.
    if (c.action == Action::Error) {
        EXPECT_FALSE(line.error.empty());
        EXPECT_EQ(line.error.find('\n'), std::string::npos) << line.error;
    }
}

// The generator names each test after its row, for example
// "CommandLine/ParseTest.ReadsTheArguments/TwoPorts". GoogleTest takes just letters, digits and
// underscores here, and the names must differ from one another.
INSTANTIATE_TEST_SUITE_P(CommandLine, ParseTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tarvik
