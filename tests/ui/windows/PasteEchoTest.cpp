// A paste from a file on the real timers and clock, into a host on a pseudo-terminal that
// echoes each byte and pauses after each line: the host gets the whole text, in order.
// A capture made in the window matches, byte for byte, what tarvik-replay --capture
// records from the same stream.
#include <QCoreApplication>
#include <filesystem>

#include "TransferFixture.h"
#include "support/EchoHost.h"

namespace tarvik::testing {
namespace {

class PasteEcho : public TransferTest {
  protected:
    void SetUp() override {
        programClock = &realClock;
        open({.startTimers = true, .watchDevices = false});
    }
    // The program goes while the clock it runs on is still there.
    void TearDown() override { program.reset(); }
    MonotonicClock realClock;
};

TEST_F(PasteEcho, TheHostReceivesTheWholeTextInOrder) {
    std::string text;
    for (int line = 10; line <= 200; line += 10) {
        text += std::to_string(line) + " PRINT \"LINE " + std::to_string(line) + "\"\r\n";
    }
    text += "210 REM " + std::string(300, 'r') + "\r\n";  // longer than one line-mode write
    writeWholeFile(file("prog.bas"), text);
    std::string expected = text;
    std::erase(expected, '\n');

    Pty pty;
    connectTo(pty);
    EchoHost host(pty.master(), {.pauseAfterCr = std::chrono::milliseconds(50), .redraw = false});
    services.openNames.push_back(qfile("prog.bas"));
    window().contextMenu()->pasteFileAction()->trigger();
    ASSERT_TRUE(session().pasting());
    // A generous limit for a slow machine; the paste takes about two seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((session().pasting() || host.receivedSize() < expected.size()) &&
           std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_FALSE(session().pasting());
    EXPECT_EQ(host.received(), expected);
}

using CaptureMatchesReplay = TransferTest;

std::vector<std::filesystem::path> exampleStreams() {
    std::vector<std::filesystem::path> streams;
    for (const auto& entry : std::filesystem::directory_iterator(TARVIK_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".vt") streams.push_back(entry.path());
    }
    streams.emplace_back(TARVIK_ROAD_STREAM);
    return streams;
}

TEST_F(CaptureMatchesReplay, ForEveryExampleStream) {
    const std::vector<std::filesystem::path> streams = exampleStreams();
    ASSERT_FALSE(streams.empty());
    for (const std::filesystem::path& stream : streams) {
        const std::string name = stream.stem().string();
        const ProgramResult replay = RunProgram(
            TARVIK_REPLAY_PROGRAM, {"--capture", file(name + ".replay"), stream.string()}, "",
            folder.path().string());
        ASSERT_EQ(replay.status, 0) << replay.err;

        open();
        Pty pty;
        connectTo(pty);
        captureTo(name + ".window");
        const std::string bytes = readWholeFile(stream.string());
        for (std::size_t at = 0; at < bytes.size(); at += 1024) {
            pty.send(std::string_view(bytes).substr(at, 1024));
            drainPort(pty);
            pty.drain(std::chrono::milliseconds(0));  // the terminal's answers
        }
        EXPECT_EQ(link().linkState(), LinkState::Online) << name;
        flow().stopCapture();
        const std::string recorded = readWholeFile(file(name + ".window"));
        EXPECT_FALSE(recorded.empty()) << name;
        EXPECT_EQ(recorded, readWholeFile(file(name + ".replay"))) << name;
    }
}

}  // namespace
}  // namespace tarvik::testing
