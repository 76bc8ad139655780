// The choice text taken apart: for the typed box, the saved choice's pre-selection and the
// command line alike.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "serial/ConnectRules.h"

namespace tarvik {
namespace {

// Checks how a choice text of the form port:speed is taken apart by three functions that have to
// agree on where the port ends. One table gives each text with the result expected from all three,
// and a single parameterized test runs every row. A separate test feeds the command line's result
// back into the splitter, to show that the speed added there can be found again.
struct SplitCase {
    const char* name;
    const char* choice;
    // Empty when the text has no colon; a colon with nothing after it still splits, into an empty
    // speed.
    std::optional<PortAndSpeed> split;  // splitChoice
    // Always has a speed to select: 38400 stands in when the split gives none or one that is not a
    // number.
    PortAndSpeed preselected;           // dialogPreselection
    const char* commandLine;            // commandLineChoice
};

// Contains colons of its own, so neither the first nor the last colon alone can tell where the
// port ends.
constexpr const char* kByPath = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0";

// The rows expect a split at the last colon when a number follows it, otherwise at the first.
// "COM3:9600:x" ends in "x", so it splits into "COM3" and "9600:x". A by-path name ending in
// ":115200" keeps its inner colons in the port, but without a speed it breaks after "pci-0000".
const SplitCase kSplitCases[] = {
    {.name = "PortAndSpeed",
     .choice = "/dev/ttyUSB0:115200",
     .split = PortAndSpeed{"/dev/ttyUSB0", "115200"},
     .preselected = {"/dev/ttyUSB0", "115200"},
     .commandLine = "/dev/ttyUSB0:115200"},
    {.name = "NoColon",
     .choice = "/dev/ttyUSB0",
     .split = std::nullopt,
     .preselected = {"/dev/ttyUSB0", "38400"},
     .commandLine = "/dev/ttyUSB0:38400"},
    {.name = "SpeedNotANumberSplitsAtTheFirstColon",
     .choice = "COM3:fast",
     .split = PortAndSpeed{"COM3", "fast"},
     .preselected = {"COM3", "38400"},
     .commandLine = "COM3:fast"},
    {.name = "EmptySpeed",
     .choice = "COM3:",
     .split = PortAndSpeed{"COM3", ""},
     .preselected = {"COM3", "38400"},
     .commandLine = "COM3:"},
    {.name = "ColonsInTheSpeedStayWithIt",
     .choice = "COM3:9600:x",
     .split = PortAndSpeed{"COM3", "9600:x"},
     .preselected = {"COM3", "38400"},
     .commandLine = "COM3:9600:x"},
    {.name = "ByPathNameWithSpeedIsTakenWhole",
     .choice = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:115200",
     .split = PortAndSpeed{kByPath, "115200"},
     .preselected = {kByPath, "115200"},
     .commandLine = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:115200"},
    {.name = "ByPathNameWithoutSpeed",
     .choice = kByPath,
     .split = PortAndSpeed{"/dev/serial/by-path/pci-0000", "00:14.0-usb-0:1:1.0-port0"},
     .preselected = {"/dev/serial/by-path/pci-0000", "38400"},
     .commandLine = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:38400"},
    {.name = "SpeedNotInTheListIsStillTheSpeed",
     .choice = "COM3:12345",
     .split = PortAndSpeed{"COM3", "12345"},
     .preselected = {"COM3", "12345"},
     .commandLine = "COM3:12345"},
    // Digits are the speed whatever their number: the line settings say it is out of range.
    {.name = "SpeedPastThirtyTwoBitsIsStillTheSpeed",
     .choice = "COM3:4294967296",
     .split = PortAndSpeed{"COM3", "4294967296"},
     .preselected = {"COM3", "4294967296"},
     .commandLine = "COM3:4294967296"},
    {.name = "ByPathNameWithAnElevenDigitSpeed",
     .choice = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:99999999999",
     .split = PortAndSpeed{kByPath, "99999999999"},
     .preselected = {kByPath, "99999999999"},
     .commandLine = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0:99999999999"},
    {.name = "NegativeSpeed",
     .choice = "COM3:-5",
     .split = PortAndSpeed{"COM3", "-5"},
     .preselected = {"COM3", "-5"},
     .commandLine = "COM3:-5"},
};

// The ports the command line's cases find on the system.
bool isKnownPort(const std::string& name) {
    // Matches the bare name alone; with a speed appended the text is no known port, and the
    // command line leaves it as it is.
    return name == kByPath;
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, TakesTheChoiceApart) {
    const SplitCase& c = GetParam();
    const auto split = splitChoice(c.choice);
    // Stops the test on a mismatch, so both optionals hold a value wherever they are dereferenced
    // below.
    ASSERT_EQ(split.has_value(), c.split.has_value());
    if (split) {
        EXPECT_EQ(split->port, c.split->port);
        EXPECT_EQ(split->speed, c.split->speed);
    }
    const PortAndSpeed pre = dialogPreselection(c.choice);
    EXPECT_EQ(pre.port, c.preselected.port);
    EXPECT_EQ(pre.speed, c.preselected.speed);
    EXPECT_EQ(commandLineChoice(c.choice, isKnownPort), c.commandLine);
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Choices, SplitTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Splitting the bare name would cut it at its first colon; with ":38400" added, the last colon is
// followed by a number and the port stays whole.
TEST(CommandLineChoice, SplitsBackIntoTheWholePortAndTheDefaultSpeed) {
    const auto split = splitChoice(commandLineChoice(kByPath, isKnownPort));
    ASSERT_TRUE(split);
    EXPECT_EQ(split->port, kByPath);
    EXPECT_EQ(split->speed, "38400");
}

}  // namespace
}  // namespace tarvik
