// tarvik-replay's command line: readable output, help, refusals and the platform it
// chooses for itself.
#include <cstring>
#include <string>
#include <vector>

#include "ReplayFixture.h"

extern char** environ;

namespace tarvik::testing {
namespace {

// Splits at each LF and drops it. A final LF adds no empty row, while an empty line inside the
// text stays: "a\n\nb\n" gives "a", "" and "b". The row count in the screen test relies on this.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST_F(ReplayProgram, ReadableScreenShowsCodePage437AndMarksControlBytes) {
    // The literal is split after \xb3 and \x7f because a hex escape takes in every hex digit that
    // follows, and 'a' and 'b' are such digits.
    const std::string input =
        "\xda\xc4\xc4\xbf\r\n"
        "\xb3"
        "a\x7f"
        "b\xb3   \r\n"
        "\xc0\xc4\xc4\xd9 \x8e\xe1\xff!";
    const ProgramResult r = run({writeInput(input)});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out);
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[0], "┌──┐");
    // The three spaces sent after the right-hand bar are not expected here: readable rows end at
    // their last non-blank character, and untouched rows are empty.
    EXPECT_EQ(rows[1], "│a.b│");  // DEL is stored as a character and shown as '.'
    EXPECT_EQ(rows[2], "└──┘ Äß\u00a0!");
    for (std::size_t i = 3; i < rows.size(); ++i) EXPECT_EQ(rows[i], "") << i;
}

TEST_F(ReplayProgram, HelpPrintsUsage) {
    const ProgramResult r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: tarvik-replay", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;  // "@missing" and "@dir" stand for paths made here
};

class ReplayRefusals : public ReplayProgram, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ReplayRefusals, OneLineOnStandardErrorAndStatus2) {
    // The parameter is const, so the placeholders are replaced in a copy. They exist because the
    // scratch folder is made in SetUp, after the parameter values are written down.
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args) {
        if (a == "@missing") a = path("no-such-file.vt");
        if (a == "@dir") a = path("");
    }
    const ProgramResult r = run(args, "x");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Must stop the test when empty, since size() - 1 below would wrap round.
    ASSERT_FALSE(r.err.empty());
    // The first LF being the last character proves that there is exactly one line and that it is
    // terminated.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.err.rfind("tarvik-replay: ", 0), 0u) << r.err;
}

// Each name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ReplayRefusals,
    ::testing::Values(
        Refusal{"UnknownOption", {"--bogus"}}, Refusal{"ShortUnknownOption", {"-x"}},
        Refusal{"FontSizeNotAPreset", {"--font-size", "10"}},
        Refusal{"FontSizeMissing", {"--font-size"}},
        Refusal{"FontSizeNotANumber", {"--font-size=nine"}}, Refusal{"FgZero", {"--fg", "0"}},
        Refusal{"FgEight", {"--fg", "8"}}, Refusal{"FgTrailingJunk", {"--fg", "7x"}},
        Refusal{"DimThree", {"--dim", "3"}}, Refusal{"DimNegative", {"--dim", "-1"}},
        Refusal{"FlagWithValue", {"--json=yes"}}, Refusal{"PngWithoutName", {"--text-png"}},
        Refusal{"CaptureWithoutName", {"--capture="}}, Refusal{"TwoFiles", {"a.vt", "b.vt"}},
        Refusal{"MissingFile", {"--json", "@missing"}}, Refusal{"DirectoryAsFile", {"@dir"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ReplayProgram, UnwritablePictureFailsWithAMessage) {
    const ProgramResult r = run({"--text-png", path("no-such-dir/t.png"), writeInput("x")});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

// Without a platform named, the program must not go looking for a display.
TEST_F(ReplayProgram, RunsHeadlessWhenNoPlatformIsNamed) {
    std::vector<std::string> env;
    // `environ` ends with a null pointer. The '=' in each prefix limits the match to that very
    // variable, so a longer name starting with DISPLAY would be kept.
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        if (var.rfind("QT_QPA_PLATFORM=", 0) == 0 || var.rfind("DISPLAY=", 0) == 0 ||
            var.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        env.push_back(var);
    }
    const ProgramResult r = run({writeInput("headless")}, "", env);
    EXPECT_EQ(r.status, 0) << r.err;
    // at(0) throws on empty output, which fails the test, where [0] would be undefined behaviour.
    EXPECT_EQ(lines(r.out).at(0), "headless");
}

}  // namespace
}  // namespace tarvik::testing
