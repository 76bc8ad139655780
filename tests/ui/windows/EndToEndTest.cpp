// The whole program on a pseudo-terminal with its real timers and clock: the device
// clears the screen, writes coloured text, asks for an answer and for the cursor, and
// the user types.
#include <QTest>
#include <set>

#include "WindowFixture.h"
#include "core/Attributes.h"

namespace tarvik::testing {
namespace {

class EndToEnd : public WindowTest {
  protected:
    // Runs the event loop until the device has received `expected`, or a few seconds pass.
    std::string receiveUntil(Pty& pty, std::string_view expected) {
        std::string got;
        for (int i = 0; i < 1000 && got.find(expected) == std::string::npos; ++i) {
            QTest::qWait(10);
            got += pty.drain(std::chrono::milliseconds(0));
        }
        return got;
    }

    MonotonicClock realClock;
};

TEST_F(EndToEnd, DeviceAndUserTalkThroughThePort) {
    Pty pty;
    programClock = &realClock;
    open({.startTimers = true, .watchDevices = false});
    window().show();
    connectTo(pty);

    pty.send("\x1b[2J\x1b[31mHi\x1b[0m\x05\x1b[6n");
    EXPECT_EQ(receiveUntil(pty, "\x1b[1;3R"), "\x06\x1b[1;3R");
    EXPECT_EQ(row(1), "Hi");
    // The H is drawn in red on black: its cell holds those two colours and no other.
    const TextLayer& layer = terminal().textLayer();
    std::set<Pixel> colours;
    for (int y = 0; y < session().glyphs().cellHeight(); ++y) {
        for (int x = 0; x < session().glyphs().cellWidth(); ++x) colours.insert(layer.pixel(x, y));
    }
    const Pixel red = kPalette[9];  // text is bright unless the device dims it
    EXPECT_EQ(colours, (std::set<Pixel>{kPalette[0], red}));

    window().setFocus();
    QTest::keyClick(&window(), Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(receiveUntil(pty, "x"), "x");
}

TEST_F(EndToEnd, TheFarEndGoingAwayIsReportedOnceAndGoesOffline) {
    Pty pty;
    programClock = &realClock;
    open({.startTimers = true, .watchDevices = false});
    connectTo(pty);
    pty.closeMaster();
    for (int i = 0; i < 1000 && services.messages.empty(); ++i) QTest::qWait(10);
    QTest::qWait(100);
    EXPECT_EQ(link().linkState(), LinkState::Offline);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].rfind("Serial I/O error: ", 0), 0u) << services.messages[0];
    EXPECT_EQ(window().shortTitle(), "offline");
}

}  // namespace
}  // namespace tarvik::testing
