// Reconnecting: a port lost while connected is opened again when its device is back, the
// screen, the capture and the paste going on as they were; and nothing of the kind without
// the option or once the user has chosen CONNECT. The device is a pseudo-terminal behind a
// symlink, as the simulator makes it, on the fake clock.
#include <QElapsedTimer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "WindowFixture.h"
#include "serial/TempFolder.h"

namespace tarvik::testing {
namespace {

namespace fs = std::filesystem;

class Reconnect : public WindowTest {
  protected:
    void SetUp() override {
        open();
        fs::create_directory(stable());
        session().setReconnect(true, stable().string());
    }
    fs::path stable() const { return folder.path() / "by-id"; }
    std::string simLink() const { return (folder.path() / "sim").string(); }
    // The simulator's --link, made afresh for its new line.
    static void pointLink(const std::string& link, const std::string& target) {
        std::error_code ignored;
        fs::remove(link, ignored);
        fs::create_symlink(target, link);
    }
    void connectToChoice(const std::string& choice) {
        services.shift = true;
        services.answers.push_back({true, QString::fromStdString(choice)});
        toggleConnection();
        services.shift = false;
        ASSERT_EQ(link().linkState(), LinkState::Online);
    }
    // The port hung up, noticed by a failed read or by the check after a device change.
    void lose(Pty& pty, bool byCheck) {
        pty.closeMaster();
        if (byCheck) {
            session().onDevicesSettled();
            QElapsedTimer waited;
            waited.start();
            while (link().linkState() != LinkState::Offline && waited.elapsed() < 5000) {
                QTest::qWait(10);
            }
        } else {
            session().onPollTick();
        }
        ASSERT_EQ(link().linkState(), LinkState::Offline);
    }
    // Poll ticks 15 ms apart on the fake clock until the link is Online or `ms` have passed;
    // the time it took.
    std::uint32_t pollUntilOnline(std::uint32_t ms) {
        const std::uint32_t start = clock.ticks();
        while (link().linkState() != LinkState::Online && clock.ticksSince(start) < ms) {
            clock.advance(15);
            session().onPollTick();
        }
        return clock.ticksSince(start);
    }
    std::string file(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempFolder folder;
};

TEST_F(Reconnect, ALostPortIsOpenedAgainWhenItsDeviceIsBackAndEverythingGoesOn) {
    const struct {
        const char* name;
        bool byCheck;
        const char* message;
    } cases[] = {
        {"lost on a read", false, "Serial I/O error: ClearCommError failed"},
        {"lost in the check after a device change", true, "Serial I/O error: USB port unplugged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        session().setReconnect(true, stable().string());
        commandWindow().show();
        auto first = std::make_unique<Pty>();
        pointLink(simLink(), first->path());
        connectToChoice(simLink() + ":115200");
        const fs::path capture = folder.path() / (std::string(c.name) + ".cap");
        ASSERT_FALSE(session().startCapture(capture.string()));
        first->send("before\r\n");
        session().onPollTick();
        session().onDrainTick();
        ASSERT_TRUE(session().paste().start("one\rtwo\r"));

        services.messages.clear();
        lose(*first, c.byCheck);
        session().onDrainTick();
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].rfind(c.message, 0), 0u) << services.messages[0];
        session().onPollTick();
        EXPECT_EQ(window().shortTitle(), "offline");
        EXPECT_TRUE(session().awaitingPort());
        // The simulator's link is gone with it, or leads to a line that has gone.
        EXPECT_GE(pollUntilOnline(2000), 2000u);
        first.reset();
        EXPECT_EQ(link().linkState(), LinkState::Offline);

        // Started again behind the same link: connected within a look's period.
        Pty second;
        pointLink(simLink(), second.path());
        EXPECT_LE(pollUntilOnline(1000), Session::kReconnectLookMs);
        EXPECT_EQ(link().linkState(), LinkState::Online);
        EXPECT_FALSE(session().awaitingPort());
        EXPECT_EQ(link().portBaud(), 115200u);
        session().onPollTick();  // the status line shows what was there before the tick's work
        EXPECT_NE(window().shortTitle(), "offline");
        const auto& lines = terminal().log().lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("RECONNECTED: " + simLink() + " at 115200"), std::string::npos)
            << lines.back();
        EXPECT_TRUE(services.messages.size() == 1u) << "trying quietly";

        // The paste goes out whole on the new line, the screen and the capture go on.
        for (int i = 0; i < 200 && session().pasting(); ++i) {
            clock.advance(400);
            session().onPasteTick();
        }
        EXPECT_EQ(second.receive(8), "one\rtwo\r");
        second.send("after");
        session().onPollTick();
        session().onDrainTick();
        EXPECT_EQ(row(1), "before");
        EXPECT_EQ(row(2), "after");
        session().stopCapture();
        EXPECT_EQ(file(capture), "before\r\nafter");
        commandWindow().hide();
    }
}

TEST_F(Reconnect, AnAdapterComesBackByItsStableLinkUnderAnotherName) {
    auto first = std::make_unique<Pty>();
    const std::string byId = (stable() / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0").string();
    pointLink(byId, first->path());
    connectToChoice(first->path() + ":9600");
    lose(*first, false);
    session().onDrainTick();
    fs::remove(byId);
    EXPECT_GE(pollUntilOnline(1000), 1000u);

    // A device under the old name that is not the adapter is left alone.
    Pty other;
    Pty second;
    pointLink(byId, second.path());
    EXPECT_LE(pollUntilOnline(1000), Session::kReconnectLookMs);
    EXPECT_EQ(link().portName(), second.path());
    EXPECT_EQ(link().portBaud(), 9600u);
    second.send("here");
    session().onPollTick();
    session().onDrainTick();
    EXPECT_EQ(row(1), "here");
}

TEST_F(Reconnect, NothingReconnectsWithoutTheOptionOrAfterTheUsersConnect) {
    const struct {
        const char* name;
        bool option;
        bool userConnects;  // the user chooses CONNECT, and cancels, while the port is away
    } cases[] = {
        {"without the option", false, false},
        {"CONNECT chosen and cancelled", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        session().setReconnect(c.option, stable().string());
        auto first = std::make_unique<Pty>();
        pointLink(simLink(), first->path());
        connectToChoice(simLink() + ":38400");
        lose(*first, false);
        session().onDrainTick();
        session().onPollTick();
        EXPECT_EQ(session().awaitingPort(), c.option);
        if (c.userConnects) {
            services.ports = {"ttyS0"};
            services.onDialog = [](QDialog&) { return false; };
            window().contextMenu()->connectAction()->trigger();
        }
        EXPECT_FALSE(session().awaitingPort());
        Pty second;
        pointLink(simLink(), second.path());
        EXPECT_GE(pollUntilOnline(1000), 1000u);
        EXPECT_EQ(link().linkState(), LinkState::Offline);
    }
}

}  // namespace
}  // namespace tarvik::testing
