// The program started with a port on its command line: one attempt as the typed-port box
// makes it, saved when it opens, reported and left offline when it does not.
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "WindowFixture.h"
#include "ui/app/CommandLine.h"

namespace tarvik::testing {
namespace {

class CommandLineStart : public WindowTest {
  protected:
    void SetUp() override {
        setSetting("CommPort", "ttyUSB7:9600");
        open();
    }

    void startWith(const std::string& arg) {
        const std::vector<std::string_view> args{arg};
        program->start(parseCommandLine(args).choice);
    }
};

TEST_F(CommandLineStart, PortAndSpeedConnectsAndIsSaved) {
    Pty pty;
    startWith(pty.path() + ":115200");
    ASSERT_EQ(link().linkState(), LinkState::Online);
    EXPECT_EQ(link().portBaud(), 115200u);
    EXPECT_EQ(setting("CommPort").toStdString(), pty.path() + ":115200");
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(services.queries.empty());
    EXPECT_EQ(services.dialogsShown, 0);
}

TEST_F(CommandLineStart, PortAloneConnectsAtTheDefaultSpeed) {
    Pty pty;
    startWith(pty.path());
    ASSERT_EQ(link().linkState(), LinkState::Online);
    EXPECT_EQ(link().portBaud(), 38400u);
    EXPECT_EQ(setting("CommPort").toStdString(), pty.path() + ":38400");
}

TEST_F(CommandLineStart, NameWithColonsIsTakenWhole) {
    Pty pty;
    const std::string dir = ::testing::TempDir() + "by-path-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string name = dir + "/pci-0000:00:14.0-usb-0:1:1.0-port0";
    std::filesystem::remove(name);
    std::filesystem::create_symlink(pty.path(), name);
    startWith(name + ":9600");
    EXPECT_EQ(link().linkState(), LinkState::Online);
    EXPECT_EQ(link().portBaud(), 9600u);
    EXPECT_EQ(setting("CommPort").toStdString(), name + ":9600");
    link().disconnect();
    startWith(name);
    EXPECT_EQ(link().linkState(), LinkState::Online) << "without a speed, too";
    EXPECT_EQ(link().portBaud(), 38400u);
    link().disconnect();
    std::filesystem::remove_all(dir);
}

// What follows the last colon of an existing port's name is its speed when it is digits,
// however many; what is not a number is a speed all the same when the whole text names no
// port. Either way the line settings say it is no speed.
TEST_F(CommandLineStart, ASpeedThatIsNoNumberInRangeIsReportedAsSuch) {
    for (const char* speed : {"4294967296", "99999999999", "abc", ""}) {
        SCOPED_TRACE(speed);
        Pty pty;
        services.messages.clear();
        startWith(pty.path() + ":" + speed);
        EXPECT_EQ(link().linkState(), LinkState::Offline);
        session().onDrainTick();
        EXPECT_EQ(services.messages,
                  std::vector<std::string>{
                      "Serial I/O error: BuildCommDCB failed\r(22)  \"Invalid argument\""});
        EXPECT_EQ(setting("CommPort"), "ttyUSB7:9600");
    }
}

TEST_F(CommandLineStart, FailureIsShownThenOfflineWithTheSavedChoiceKept) {
    startWith("/nonexistent/tty:9600");
    EXPECT_EQ(link().linkState(), LinkState::Offline);
    EXPECT_TRUE(services.queries.empty()) << "nothing is asked again";
    session().onDrainTick();
    EXPECT_EQ(services.messages,
              std::vector<std::string>{
                  "Serial I/O error: CreateFile failed\r(2)  \"No such file or directory\""});
    EXPECT_EQ(setting("CommPort"), "ttyUSB7:9600");
}

}  // namespace
}  // namespace tarvik::testing
