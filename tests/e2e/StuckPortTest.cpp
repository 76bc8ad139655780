// The real program on a line whose far end has stopped reading, at 1 baud: it goes on
// reading its port while its answers wait, and SIGTERM ends it at once, also once the
// write has failed and its message is up. The window system is Qt's offscreen one.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/Pty.h"

namespace tarvik::testing {
namespace {

using namespace std::chrono_literals;

class StuckPort : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::string(TARVIK_E2E_WORK) + "/" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        tarvik_ = std::make_unique<ChildProcess>(
            TARVIK_PROGRAM, ChildProcess::Setup{.args = {pty_.path() + ":1"},
                                                .set = {"QT_QPA_PLATFORM=offscreen",
                                                        "XDG_CONFIG_HOME=" + dir_, "HOME=" + dir_},
                                                .unset = {},
                                                .outPath = "/dev/null",
                                                .errPath = dir_ + "/tarvik.err"});
        // Connected once the line is raw.
        ASSERT_TRUE(waitUntilLine([](const termios& t) { return (t.c_lflag & ICANON) == 0; }))
            << readFile(dir_ + "/tarvik.err");
        // Filled once raw: a line filled while cooked takes a few bytes more afterwards.
        pty_.fillTowardsFarEnd();
    }

    template <class Condition>
    bool waitUntilLine(Condition holds) {
        return Pty::eventually(
            [&] {
                termios t{};
                return tcgetattr(pty_.slave(), &t) == 0 && holds(t);
            },
            10s);
    }

    // The far end sends; true once the program has read it.
    bool sendAndSeeItRead(std::string_view bytes) {
        if (::write(pty_.master(), bytes.data(), bytes.size()) !=
            static_cast<ssize_t>(bytes.size()))
            return false;
        return Pty::eventually([&] { return pty_.waitingAtPort() == 0; });
    }

    // SIGTERM, and how the program ended.
    void expectSigtermEndsIt() {
        const auto start = std::chrono::steady_clock::now();
        tarvik_->terminate();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        RecordProperty("sigterm_ms", static_cast<int>(took.count()));
        EXPECT_EQ(tarvik_->status(), 0)
            << tarvik_->exitDescription() << " after " << took.count() << " ms\n"
            << readFile(dir_ + "/tarvik.err");
    }

    Pty pty_;
    std::string dir_;
    std::unique_ptr<ChildProcess> tarvik_;
};

TEST_F(StuckPort, TheProgramReadsOnWhileItsAnswerWaitsAndEndsOnSigterm) {
    // A cursor report asked for: the answer cannot go out.
    ASSERT_TRUE(sendAndSeeItRead("\x1b[6n"));
    // A second of the device's output after it, a piece every 100 ms, is all read.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(sendAndSeeItRead("y")) << "the program stopped reading at piece " << i;
        std::this_thread::sleep_for(100ms);
    }
    expectSigtermEndsIt();
}

TEST_F(StuckPort, SigtermEndsTheProgramWhileTheFailedWritesMessageIsUp) {
    ASSERT_TRUE(sendAndSeeItRead("\x1b[6n"));
    // The port takes nothing for five seconds: the write fails and the port closes, which
    // puts the line's own settings back.
    ASSERT_TRUE(waitUntilLine([](const termios& t) { return (t.c_lflag & ICANON) != 0; }));
    expectSigtermEndsIt();
}

}  // namespace
}  // namespace tarvik::testing
