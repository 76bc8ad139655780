// tarvik-sim run for real: the test holds the terminal's end of its line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SimProcess.h"
#include "tools/sim/MouseDecoder.h"
#include "tools/sim/PtyLine.h"

namespace tarvik::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The tests wait for this text to know that the menu is ready for a key.
constexpr std::string_view kMenuPrompt = "Choose 1-5: ";

// A device with its menu on the line.
class SimMenu : public ::testing::Test {
  protected:
    // An empty path means that the program did not start or printed nothing in time. Forgetting
    // the first menu lets a later wait for the prompt match only a new one.
    void SetUp() override {
        ASSERT_FALSE(sim_.path().empty()) << "no path printed";
        sim_.openLine();
        ASSERT_TRUE(sim_.waitFor(kMenuPrompt)) << sim_.received();
        sim_.forget();
    }

    // A new program for each test, as the fixture is built anew. The line editor test measures
    // against these 300 ms.
    SimProcess sim_{{"--pause", "300"}};
};

TEST_F(SimMenu, LineEditorEchoesAndTakesItsPauseAfterEachLine) {
    sim_.send("4");
    ASSERT_TRUE(sim_.waitFor("> "));
    sim_.forget();
    sim_.send("10 PRINT \"HI\"");
    EXPECT_TRUE(sim_.waitFor("10 PRINT \"HI\"")) << sim_.received();

    // The answer to a line comes only after the editor's pause (300 ms here).
    const auto sent = Clock::now();
    // The clock was read before this send, so a slow machine can only lengthen the measured time,
    // never fail the check.
    sim_.send("\r");
    ASSERT_TRUE(sim_.waitFor("\r\n> ")) << sim_.received();
    EXPECT_GE(Clock::now() - sent, 300ms);

    // Typed ahead while the editor is busy: nothing is lost, every line is taken in turn.
    sim_.forget();
    sim_.send("20 GOTO 10\r30 END\rLIST\r");
    ASSERT_TRUE(sim_.waitFor("(3 lines)")) << sim_.received();
    EXPECT_NE(sim_.received().find("10 PRINT \"HI\"\r\n20 GOTO 10\r\n30 END\r\n"),
              std::string::npos)
        << sim_.received();

    sim_.forget();
    sim_.send("BYE\r");
    EXPECT_TRUE(sim_.waitFor(kMenuPrompt));
}

TEST_F(SimMenu, LineEditorRubsOutWithBackspace) {
    sim_.send("4");
    ASSERT_TRUE(sim_.waitFor("> "));
    // Backspace takes the X and DEL the A, so "10 AX" becomes "10 B". The literal is split because
    // \x7fB would be read as one longer hex escape.
    sim_.send(
        "10 AX\b\x7f"
        "B\rLIST\r");
    ASSERT_TRUE(sim_.waitFor("(1 line)")) << sim_.received();
    // Each rubbed-out character is echoed as back, space, back: the pair after X wipes X and then
    // A.
    EXPECT_NE(sim_.received().find("X\b \b\b \bB"), std::string::npos) << sim_.received();
    EXPECT_NE(sim_.received().find("\r\n10 B\r\n"), std::string::npos) << sim_.received();
}

// Each answer is sent only after its question has been seen, and the device must show it with its
// control characters spelled out, ESC and CR among them.
TEST_F(SimMenu, AnswersCheckShowsWhatCameBack) {
    sim_.send("5");
    ASSERT_TRUE(sim_.waitFor("ENQ: \x05"));
    sim_.send("\x06");
    EXPECT_TRUE(sim_.waitFor("ACK\r\n")) << sim_.received();
    ASSERT_TRUE(sim_.waitFor("\x1b[6n"));
    sim_.send("\x1b[7;33R");
    EXPECT_TRUE(sim_.waitFor("ESC [7;33R\r\n")) << sim_.received();
    ASSERT_TRUE(sim_.waitFor("\x10?\r"));
    sim_.send("640, 288\r");
    EXPECT_TRUE(sim_.waitFor("640, 288 CR\r\n")) << sim_.received();
    EXPECT_TRUE(sim_.waitFor(kMenuPrompt));
}

TEST_F(SimMenu, AnswersCheckSaysWhenNothingCameBack) {
    sim_.send("5");
    ASSERT_TRUE(sim_.waitFor("ENQ: \x05"));
    // Nothing is sent, so the device has to give up by itself within the default limit of
    // waitFor().
    EXPECT_TRUE(sim_.waitFor("no answer (incomplete)\r\n")) << sim_.received();
}

TEST_F(SimMenu, MouseDemoTurnsReportsOnAndDecodesEachForm) {
    sim_.send("3");
    // The SGR form is chosen before reports are turned on; leaving with q undoes the two in
    // reverse order.
    ASSERT_TRUE(sim_.waitFor("\x1b[?1006h\x1b[?9h")) << sim_.received();
    struct Case {
        std::string_view name;
        std::string_view report;
        std::string_view shown;
    };
    // X10 adds 32 to each value: a space is button 0, '!' (33) is column 1 and '8' (56) is row 24.
    // URXVT adds 32 to the button only, and SGR adds nothing.
    const Case cases[] = {
        {.name = "SGR", .report = "\x1b[<0;12;5M", .shown = "click at column 12, row 5 (SGR"},
        {.name = "X10", .report = "\x1b[M !8", .shown = "click at column 1, row 24 (X10"},
        {.name = "URXVT", .report = "\x1b[32;80;1M", .shown = "click at column 80, row 1 (URXVT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim_.forget();
        sim_.send(c.report);
        EXPECT_TRUE(sim_.waitFor(c.shown)) << sim_.received();
    }
    sim_.forget();
    sim_.send("q");
    EXPECT_TRUE(sim_.waitFor("\x1b[?9l\x1b[?1006l")) << sim_.received();
    EXPECT_TRUE(sim_.waitFor(kMenuPrompt));
}

TEST_F(SimMenu, GraphicsDemoAsksTheSizeAndDrawsWithEveryCommand) {
    sim_.send("2");
    ASSERT_TRUE(sim_.waitFor("\x10?\r"));
    sim_.send("800, 384\r");
    ASSERT_TRUE(sim_.waitFor(kMenuPrompt)) << sim_.received();
    const std::string& got = sim_.received();
    // The corners are inclusive, so an answer of 800, 384 must lead to a CLEAR up to 799,383. The
    // literal is split there because C is a hex digit and would extend \x10.
    EXPECT_NE(got.find("the screen answered 800, 384 CR"), std::string::npos);
    EXPECT_NE(got.find("\x10"
                       "CLEAR 0,0,799,383\r"),
              std::string::npos)
        << got;
    // Checks that each command appears, not its order or arguments. The space after F keeps a
    // longer word starting with F from matching.
    for (const std::string_view word :
         {"INK", "LINE", "PLOT", "ARC", "F ", "MOVETO", "DRAWTO", "SCROLL"}) {
        EXPECT_NE(got.find("\x10" + std::string(word)), std::string::npos) << word;
    }
}

TEST_F(SimMenu, GreetsTheTerminalAgainWhenItReopensTheLine) {
    sim_.closeLine();
    // The device must have noticed the close before the line is opened again, or it might see no
    // break and send no new menu.
    ASSERT_TRUE(sim_.waitForError("the terminal closed the line")) << sim_.errors();
    sim_.forget();
    sim_.openLine();
    EXPECT_TRUE(sim_.waitFor(kMenuPrompt)) << sim_.received();
}

TEST(SimLine, IsClosedUntilTheTerminalOpensIt) {
    sim::PtyLine line;
    ASSERT_EQ(line.open(), "");
    EXPECT_FALSE(line.peerOpen()) << "nothing has opened " << line.path();
    // The second round shows that a hang-up is not final: the state follows the next open and
    // close too.
    for (int round = 0; round < 2; ++round) {
        const int terminal = ::open(line.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(terminal, 0);
        EXPECT_TRUE(line.peerOpen());
        ::close(terminal);
        EXPECT_FALSE(line.peerOpen());
    }
}

TEST(SimStream, FloodWritesExactlyTheBytesAskedFor) {
    SimProcess sim({"--flood", "0.5"});
    sim.openLine();
    // Half a MiB: 0.5 * 1,048,576 = 524,288 bytes, the number the program reports at its end.
    constexpr std::size_t kBytes = 512 * 1024;
    ASSERT_TRUE(sim.waitForCount(kBytes)) << sim.received().size();
    // waitForCount() is content with more than it asked for, so the silence and the exact size are
    // checked separately.
    EXPECT_EQ(sim.drain(300ms), "");
    EXPECT_EQ(sim.received().size(), kBytes);
    EXPECT_NE(sim.received().find("\x1b[31;46m"), std::string::npos);
    // Ends on plain text, so no sequence is left open in the terminal.
    EXPECT_EQ(sim.received().substr(kBytes - 16).find_first_of("\x1b\x10"), std::string::npos);
    sim.closeLine();
    EXPECT_EQ(sim.waitForExit(), 0);
    EXPECT_NE(sim.errors().find("wrote 524288 bytes"), std::string::npos) << sim.errors();
}

TEST(SimStream, ScriptReplaysTheFileByteForByte) {
    const fs::path file = fs::temp_directory_path() / ("sim-script-" + std::to_string(::getpid()));
    std::string bytes;
    // 37 is odd, so any 256 bytes in a row hold every value once, including the NUL, CR and flow
    // control bytes that a line not in raw mode would act on.
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 37) % 256);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program opens it.
    std::ofstream(file, std::ios::binary) << bytes;

    for (const std::string rate : {"0", "40000"}) {
        SCOPED_TRACE("rate " + rate);
        SimProcess sim({"--script", file.string(), "--rate", rate});
        sim.openLine();
        ASSERT_TRUE(sim.waitForCount(bytes.size()));
        EXPECT_EQ(sim.drain(300ms), "");
        EXPECT_EQ(sim.received(), bytes);
    }
    fs::remove(file);
}

TEST(SimCommandLine, LinkIsMadeAndRemovedAtExit) {
    const fs::path link = fs::temp_directory_path() / ("sim-link-" + std::to_string(::getpid()));
    SimProcess sim({"--link", link.string()});
    // No wait is needed: the constructor returned after the path was printed, and the link has to
    // exist by then.
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link).string(), sim.path());
    EXPECT_EQ(sim.stop(), 0);
    // symlink_status() looks at the link itself; following it would report a dangling link that
    // was left behind as gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
}

TEST(SimCommandLine, LogRecordsEveryByteTheTerminalSent) {
    const fs::path log = fs::temp_directory_path() / ("sim-log-" + std::to_string(::getpid()));
    fs::remove(log);
    SimProcess sim({"--log", log.string(), "--pause", "0"});
    sim.openLine();
    ASSERT_TRUE(sim.waitFor(kMenuPrompt)) << sim.received();
    // The menu key and a line with a key sequence the editor drops: all of it is logged.
    sim.send("4");
    ASSERT_TRUE(sim.waitFor("> "));
    sim.send("10 PRINT\x1b[A\r");
    // The prompt shown on entering the editor is still in received(), so only one after the echoed
    // PRINT proves that the line was taken.
    ASSERT_TRUE(sim.waitForAfter("PRINT", "\r\n> ")) << sim.received();
    EXPECT_EQ(sim.stop(), 0);
    std::ifstream in(log, std::ios::binary);
    const std::string logged{std::istreambuf_iterator<char>(in), {}};
    // The leading 4 is the menu key, followed by the line "10 PRINT".
    EXPECT_EQ(logged, "410 PRINT\x1b[A\r");
    fs::remove(log);
}

TEST(SimCommandLine, BadOptionsEndWithStatus2) {
    // In turn: a zero value, a value that is no number, an unknown option and an option without
    // its value.
    for (const std::string bad : {"--flood=0", "--pause=x", "--bogus", "--log"}) {
        SimProcess sim({bad});
        EXPECT_EQ(sim.waitForExit(), 2) << bad;
        EXPECT_NE(sim.errors().find("tarvik-sim: "), std::string::npos) << bad;
    }
}

TEST(MouseDecoder, PassesOnWhatIsNoReport) {
    sim::MouseDecoder decoder;
    std::optional<sim::MouseClick> click;
    for (const char c : std::string_view("a\x1b[A\x1b[<0;3;4mz")) {
        // feed() yields a click only on the byte that completes a report, so the result is kept
        // while the later bytes go in.
        if (auto got = decoder.feed(c)) click = got;
    }
    ASSERT_TRUE(click);
    EXPECT_TRUE(click->release);
    EXPECT_EQ(click->col, 3);
    EXPECT_EQ(click->row, 4);
    // The cursor key sequence passes whole, while the report, whose final m marks a release, is
    // taken out from between A and z.
    EXPECT_EQ(decoder.takePassed(), "a\x1b[Az");
}

}  // namespace
}  // namespace tarvik::testing
