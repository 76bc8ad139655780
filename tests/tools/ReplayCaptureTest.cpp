// tarvik-replay --capture: the file gets what a capture to file records from the stream,
// and a file that cannot be written fails the run.
#include <string>

#include "ReplayFixture.h"

namespace tarvik::testing {
namespace {

std::string upperHalf() {
    std::string s;
    for (int b = 127; b <= 255; ++b) s.push_back(static_cast<char>(b));
    return s;
}

// Escape sequences and a carried-out graphics line (with the LF it swallows) leave no
// trace; a rejected line is recorded without its DLE; BEL and NUL are not recorded. The
// stream is longer than one buffer of the capture, so its end comes from the close.
TEST_F(ReplayProgram, CaptureRecordsTheShownBytesOnly) {
    using namespace std::string_literals;
    const std::string filler(300, 'f');
    const std::string stream = "Hi\r\n" + esc("[2J") + esc("[31m") + "\x10PLOT 3,4\r\n" +
                               "a\x07\0\tb\r\n"s + "\x10nope 1\r" + upperHalf() + filler;
    const std::string file = path("capture.txt");
    const ProgramResult r = run({"--capture", file, writeInput(stream)});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readWholeFile(file), "Hi\r\na\tb\r\nnope 1\r" + upperHalf() + filler);
}

TEST_F(ReplayProgram, CaptureEmptiesAnExistingFile) {
    const std::string file = path("capture.txt");
    writeWholeFile(file, "an older and longer capture");
    const ProgramResult r = run({"--capture=" + file, writeInput("new")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readWholeFile(file), "new");
}

TEST_F(ReplayProgram, ACaptureThatCannotBeWrittenFailsTheRun) {
    for (const std::string& file : {path("no-such-dir/capture.txt"), std::string("/dev/full")}) {
        const ProgramResult r = run({"--capture", file, writeInput("text")});
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_EQ(r.out, "") << file;
        EXPECT_EQ(r.err.rfind("tarvik-replay: cannot write '" + file + "': ", 0), 0u) << r.err;
    }
}

}  // namespace
}  // namespace tarvik::testing
