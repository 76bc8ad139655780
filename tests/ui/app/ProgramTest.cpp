// The built tarvik run as a shell runs it: --help and --version with no window system at
// all, refusals, and a start on Qt's offscreen platform with a port on the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "serial/LineSpeed.h"
#include "serial/PortLock.h"
#include "support/ChildProcess.h"
#include "support/Pty.h"

namespace tarvik::testing {
namespace {

using namespace std::chrono_literals;

class TarvikProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Settings in a folder of the run's own; no display, so that anything needing one fails.
    ChildProcess::Setup setup(std::vector<std::string> args) const {
        return {.args = std::move(args),
                .set = {"XDG_CONFIG_HOME=" + dir_, "HOME=" + dir_},
                .unset = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
                .outPath = dir_ + "/out",
                .errPath = dir_ + "/err"};
    }

    struct Result {
        int status;
        std::string out, err;
    };
    Result run(std::vector<std::string> args) {
        ChildProcess p(TARVIK_PROGRAM, setup(std::move(args)));
        EXPECT_TRUE(p.waitForExit(10s)) << "tarvik did not end";
        return {p.status(), readFile(dir_ + "/out"), readFile(dir_ + "/err")};
    }

    // Whether the settings file has `line` as one of its lines.
    bool settingsHold(const std::string& line) const {
        return ("\n" + readFile(dir_ + "/Olbrek/Tarvik.conf") + "\n").find("\n" + line + "\n") !=
               std::string::npos;
    }

    std::string dir_;
};

TEST_F(TarvikProgram, HelpAndVersionNeedNoDisplay) {
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("Usage: tarvik [OPTION]... [PORT[:BAUD]]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    const Result version = run({"--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, "tarvik " TARVIK_VERSION "\n");
}

TEST_F(TarvikProgram, NoDisplayIsOneLineThatSaysWhatToDoAndStatus1) {
    // A display number no X server holds: its lock file is missing.
    int free = 700;
    while (::access(("/tmp/.X" + std::to_string(free) + "-lock").c_str(), F_OK) == 0) ++free;
    const struct {
        const char* name;
        std::vector<std::string> set;
    } cases[] = {
        {"DISPLAY not set", {}},
        {"DISPLAY that cannot be opened", {"DISPLAY=:" + std::to_string(free)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess::Setup s = setup({});
        s.set.insert(s.set.end(), c.set.begin(), c.set.end());
        ChildProcess tarvik(TARVIK_PROGRAM, s);
        ASSERT_TRUE(tarvik.waitForExit(10s)) << "tarvik did not end";
        EXPECT_EQ(tarvik.status(), 1) << tarvik.exitDescription();
        const std::string err = readFile(dir_ + "/err");
        EXPECT_EQ(err,
                  "tarvik: no display to open the window on: DISPLAY is not set or cannot be "
                  "opened (xvfb-run tarvik runs it on a virtual display)\n");
        EXPECT_EQ(readFile(dir_ + "/out"), "");
    }
}

TEST_F(TarvikProgram, RefusalsAreOneLineAndStatus2) {
    const std::vector<std::vector<std::string>> refused = {
        {"--bogus"}, {"-x"}, {"/dev/ttyS0", "/dev/ttyS1"}, {"-platform", "offscreen", "-q"}};
    for (const auto& args : refused) {
        const Result r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("tarvik: ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

TEST_F(TarvikProgram, PortOnTheCommandLineConnectsAtStart) {
    Pty pty;
    ChildProcess::Setup s = setup({"-platform", "offscreen", pty.path() + ":115200"});
    ChildProcess tarvik(TARVIK_PROGRAM, s);
    ASSERT_TRUE(tarvik.started()) << tarvik.startError();
    // The line is set up as a connect sets it, at the speed given; then the choice is saved.
    const std::string saved = "CommPort=" + pty.path() + ":115200";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while ((LineSpeedOf(pty.master()) != 115200 || !settingsHold(saved)) && tarvik.running() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(LineSpeedOf(pty.master()), 115200u) << readFile(dir_ + "/err");
    EXPECT_TRUE(settingsHold(saved)) << readFile(dir_ + "/Olbrek/Tarvik.conf");
    ASSERT_TRUE(tarvik.running()) << tarvik.exitDescription();

    // A stop signal ends it as closing the window does: the port's lock file goes too.
    const std::string lock = defaultLockFolder() + "/" + lockFileName(pty.path());
    const bool locked = ::access(lock.c_str(), F_OK) == 0;
    tarvik.terminate();
    EXPECT_EQ(tarvik.status(), 0) << tarvik.exitDescription();
    EXPECT_FALSE(locked && ::access(lock.c_str(), F_OK) == 0) << lock << " is left behind";
}

}  // namespace
}  // namespace tarvik::testing
