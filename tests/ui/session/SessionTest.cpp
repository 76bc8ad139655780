// The session between the link and the terminal: what the link reports reaches the
// terminal's message, the moments the status line and the paste go by are read from the
// link, the terminal and the paste, and what the terminal asks for reaches the link and
// the desktop.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>

#include "core/Clock.h"
#include "core/StatusText.h"
#include "support/FileSizeLimit.h"
#include "support/Pty.h"
#include "support/RecordingSink.h"
#include "support/ScriptedServices.h"
#include "ui/session/Session.h"

namespace tarvik::testing {
namespace {

class SessionTest : public ::testing::Test {
  protected:
    void receive(std::string_view bytes) {
        session.terminal().receive(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        session.onDrainTick();
    }

    ScriptedServices services;
    FakeClock clock{5000};
    Session session{StartupSettings{}, services, clock,
                    Session::Options{.startTimers = false, .watchDevices = false}};
};

TEST_F(SessionTest, AConnectSetsAllThreeTickCountersFromOneReading) {
    Pty pty;
    clock.set(8000);
    clock.setStep(1);  // every reading moves the clock on
    session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    ASSERT_EQ(session.link().linkState(), LinkState::Online);
    const SerialLink& link = session.link();
    EXPECT_EQ(link.lastReceivedTick(), link.lastSentTick());
    EXPECT_EQ(link.lastSentTick(), link.connectedTick());
    EXPECT_GE(link.connectedTick(), 8000u);
    EXPECT_EQ(session.lastSyncTick(), link.connectedTick()) << "a connect is a sign of sync";
}

TEST_F(SessionTest, ReadsAndWritesMoveTheirOwnCounterOnly) {
    Pty pty;
    session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    clock.set(6000);
    pty.send("x");
    session.onPollTick();
    const SerialLink& link = session.link();
    EXPECT_EQ(link.lastReceivedTick(), 6000u);
    clock.set(7000);
    session.typeByte('y');
    EXPECT_EQ(pty.receive(1), "y");
    EXPECT_EQ(link.lastSentTick(), 7000u);
    EXPECT_EQ(link.lastReceivedTick(), 6000u);
    EXPECT_EQ(session.lastSyncTick(), 5000u);
}

// A connect, an accepted escape sequence and the start of a paste are each kept by whoever
// makes them; the paste and the status line go by whichever came last.
TEST_F(SessionTest, TheLatestSignOfSyncIsWhicheverCameLast) {
    Pty pty;
    EXPECT_EQ(session.lastSyncTick(), 5000u) << "the start";
    clock.set(6000);
    session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    ASSERT_EQ(session.link().linkState(), LinkState::Online);
    EXPECT_EQ(session.lastSyncTick(), 6000u) << "the connect";
    clock.set(7000);
    receive("\x1b[m");
    EXPECT_EQ(session.lastSyncTick(), 7000u) << "an accepted sequence";
    clock.set(7500);
    receive("\x1b[q");
    EXPECT_EQ(session.lastSyncTick(), 7000u) << "a refused one is none";
    clock.set(8000);
    ASSERT_TRUE(session.startPaste("pasted\r"));
    EXPECT_EQ(session.lastSyncTick(), 7000u) << "a paste starts at its first step";
    session.onPasteTick();
    EXPECT_EQ(session.lastSyncTick(), 8000u) << "the paste's first byte";
    clock.set(9000);
    session.onPasteTick();
    EXPECT_EQ(session.lastSyncTick(), 8000u) << "its later bytes are none";
    EXPECT_EQ(pty.receive(2), "pa");
}

TEST_F(SessionTest, AFailureFromAnyThreadIsShownByTheNextDrainNewestOnly) {
    Pty pty;
    // The failed open's message waits unshown; the one the check finds replaces it.
    session.link().open("tarvik-no-such-port", "baud=9600 parity=n data=8 stop=1");
    session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    ASSERT_EQ(session.link().linkState(), LinkState::Online);
    session.link().beginCheck();
    pty.closeMaster();
    std::thread([&] { session.link().checkStep(); }).join();
    EXPECT_EQ(session.link().linkState(), LinkState::Offline);
    receive("later");
    EXPECT_EQ(services.messages, std::vector<std::string>{"Serial I/O error: USB port unplugged"});
}

TEST_F(SessionTest, TheBellAndTheEnquiryAnswerGoWhereTheyBelong) {
    Pty pty;
    session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    receive("\x07\x05");
    EXPECT_EQ(services.bells, 1);
    EXPECT_EQ(pty.receive(1), "\x06");
}

// A far end that has stopped reading holds nothing up: what is typed, answered and pasted
// waits in the link and reaches the far end in the order it was sent once it reads again.
TEST_F(SessionTest, AFarEndThatStopsReadingGetsEverythingInOrderWhenItReadsAgain) {
    Pty pty;
    session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    ASSERT_EQ(session.link().linkState(), LinkState::Online);
    pty.fillTowardsFarEnd();

    session.typeByte('a');
    session.typeByte('b');
    pty.send("\x1b[6n\x05");  // a cursor report and an enquiry, both answered
    session.onPollTick();
    session.onDrainTick();
    ASSERT_TRUE(session.paste().start("line1\r\nline2\r\n"));
    for (int i = 0; i < 20; ++i) {
        clock.advance(20);
        session.onPasteTick();
        session.onPollTick();
    }
    EXPECT_EQ(session.link().linkState(), LinkState::Online);
    EXPECT_EQ(session.paste().position(), 1u) << "the paste waits for the port";

    const std::string expected = "ab\x1b[1;1R\x06line1\rline2\r";
    std::string got;
    ASSERT_TRUE(Pty::eventually([&] {
        got += pty.drain(std::chrono::milliseconds(0));
        clock.advance(20);
        session.onPasteTick();
        session.onPollTick();
        const std::size_t at = got.find_first_not_of('f');
        return at != std::string::npos && got.size() - at >= expected.size();
    })) << got.size();
    EXPECT_EQ(got.substr(got.find_first_not_of('f')), expected);
    EXPECT_FALSE(session.pasting());
    EXPECT_EQ(services.messages, std::vector<std::string>{});
}

// The reset stops a running capture, leaving in the file what was shown and nothing of
// what waited undrained, drops what waited and cancels the paste before the terminal's own
// part; a write that fails as the capture stops is reported by the next drain, as STOP
// logging's is.
TEST_F(SessionTest, TheResetStopsTheCaptureDropsWhatWaitsAndCancelsThePaste) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* name;
        const char* file;
        std::size_t limit;  // the disk's room, 0 for no limit
        const char* said;   // the message of the next drain, empty for none
        std::string kept;
    } cases[] = {
        {.name = "the file closes",
         .file = "closes.txt",
         .limit = 0,
         .said = "",
         .kept = std::string(129, 'x') + "y"},
        {.name = "the disk is full",
         .file = "full.txt",
         .limit = 128,
         .said = "(27)  \"File too large\"",
         .kept = std::string(128, 'x')},
    };
    for (const auto& c : cases) {
        services = {};
        const std::string path = dir.filePath(QString::fromUtf8(c.file)).toStdString();
        ASSERT_EQ(session.startCapture(path), std::nullopt) << c.name;
        receive(std::string(129, 'x'));  // the first 128 reach the disk
        std::optional<FileSizeLimit> disk;
        if (c.limit > 0) disk.emplace(c.limit);
        receive("\x1b[31;44m\x1b[5;10r\x1b[?9hy");
        ASSERT_TRUE(session.terminal().mouseReporting()) << c.name;
        const std::string_view waiting = "not yet drained";
        session.terminal().receive(
            {reinterpret_cast<const std::uint8_t*>(waiting.data()), waiting.size()});
        ASSERT_TRUE(session.paste().start("a long paste\r")) << c.name;

        session.reset();
        disk.reset();

        EXPECT_FALSE(session.logging()) << c.name;
        EXPECT_TRUE(session.terminal().ring().empty()) << c.name;
        EXPECT_FALSE(session.pasting()) << c.name;
        EXPECT_EQ(session.terminal().attributes().currentFg, 7) << c.name;
        EXPECT_EQ(session.terminal().screen().marginBottom(), 24) << c.name;
        EXPECT_FALSE(session.terminal().mouseReporting()) << c.name;
        EXPECT_EQ(session.terminal().screen().cursorCol(), 1) << c.name;
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.kept) << c.name;
        EXPECT_TRUE(services.messages.empty()) << c.name;
        receive("");
        if (c.said[0] == '\0') {
            EXPECT_TRUE(services.messages.empty()) << c.name;
        } else {
            EXPECT_EQ(services.messages, std::vector<std::string>{"File I/O error: logging to " +
                                                                  path + " stopped\r" + c.said})
                << c.name;
        }
    }
}

// The running program's drain under a flood: a drain that ran out of budget is followed by
// the next one as soon as the event loop has served what came in meanwhile, and never by
// two at once.
class SessionFloodDrainTest : public ::testing::Test {
  protected:
    SessionFloodDrainTest() { session.terminal().setCapture(&sink); }
    ~SessionFloodDrainTest() override { session.terminal().setCapture(nullptr); }
    std::size_t waiting() const { return session.terminal().ring().waiting(); }

    ScriptedServices services;
    FakeClock clock{5000};
    Session session{StartupSettings{}, services, clock,
                    Session::Options{.startTimers = true, .watchDevices = false}};
    RecordingSink sink;
};

TEST_F(SessionFloodDrainTest, ADrainOutOfBudgetGoesOnRightAfterTheEventLoopsTurn) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>('a' + i % 26);
    session.terminal().receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), 1000});
    // Every reading 10 ms after the one before: two pieces of 64 bytes, then out of time.
    clock.setStep(10);
    session.onDrainTick();
    EXPECT_EQ(waiting(), 1000u - 128u);
    EXPECT_TRUE(session.drainAgainTimer().isActive());
    session.onDrainTick();
    EXPECT_EQ(waiting(), 1000u - 128u) << "a drain tick meanwhile leaves it to the one due";

    // Whatever the event loop holds (a repaint, a key) is served before the next drain.
    std::size_t seenByEvent = 0;
    QMetaObject::invokeMethod(
        &session, [&] { seenByEvent = waiting(); }, Qt::QueuedConnection);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (session.terminal().ring().empty()) loop.quit();
    });
    check.start(1);
    QTimer::singleShot(std::chrono::seconds(20), &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(seenByEvent, 1000u - 128u);
    EXPECT_EQ(sink.shown, bytes) << "all of it, in order";
    EXPECT_FALSE(session.drainAgainTimer().isActive()) << "a drain that ran dry waits for its tick";
}

TEST_F(SessionFloodDrainTest, ADrainThatRunsDryOrIsHeldBackWaitsForTheNextTick) {
    const struct {
        const char* name;
        std::size_t bytes;
        std::size_t heldBackTo;
    } cases[] = {
        {.name = "ran dry", .bytes = 100, .heldBackTo = 0},
        {.name = "held back", .bytes = 100, .heldBackTo = 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.terminal().holdBackDrain(c.heldBackTo);
        const std::string bytes(c.bytes, 'x');
        session.terminal().receive(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        session.onDrainTick();
        EXPECT_FALSE(session.drainAgainTimer().isActive());
        session.terminal().discardReceived();
    }
}

TEST_F(SessionFloodDrainTest, AReadThatFillsTheRingBringsTheNextDrainForward) {
    Pty pty;
    session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    ASSERT_EQ(session.link().linkState(), LinkState::Online);
    const std::string filler(ReceiveRing::kSize - 1 - 10, '.');
    session.terminal().receive(
        {reinterpret_cast<const std::uint8_t*>(filler.data()), filler.size()});
    pty.send("12345");
    session.onPollTick();
    EXPECT_EQ(waiting(), filler.size() + 5);
    EXPECT_FALSE(session.drainAgainTimer().isActive()) << "room left: the tick will do";
    pty.send("67890abc");
    session.onPollTick();
    EXPECT_TRUE(session.terminal().ring().full());
    EXPECT_TRUE(session.drainAgainTimer().isActive()) << "the device is ahead of the drain";
}

// Bytes that come while the ring is empty and no drain is due are shown at once: a key's
// echo waits for no tick. The running program's timers, on a fake clock.
class SessionArrivalTest : public ::testing::Test {
  protected:
    SessionArrivalTest() {
        session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
        session.terminal().setCapture(&sink);
        QObject::connect(&session, &Session::statusDue, &session,
                         [this] { colAtStatus = session.terminal().screen().cursorCol(); });
    }
    ~SessionArrivalTest() override { session.terminal().setCapture(nullptr); }
    std::size_t waiting() const { return session.terminal().ring().waiting(); }
    // Runs the event loop until `done` holds; the limit only keeps a broken build from
    // hanging.
    bool runUntil(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        check.start(1);
        QTimer::singleShot(std::chrono::seconds(20), &loop, &QEventLoop::quit);
        loop.exec();
        return done();
    }

    Pty pty;
    ScriptedServices services;
    FakeClock clock{5000};
    Session session{StartupSettings{}, services, clock,
                    Session::Options{.startTimers = true, .watchDevices = false}};
    RecordingSink sink;
    int colAtStatus = 0;
};

TEST_F(SessionArrivalTest, AByteOnAnEmptyRingIsOnTheScreenAtOnceWithTheStatusLine) {
    const struct {
        const char* name;
        void (Session::*read)();
    } roads[] = {
        {.name = "the port's signal", .read = &Session::onPortReadable},
        {.name = "the poll tick", .read = &Session::onPollTick},
    };
    std::string shown;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        clock.advance(1000);
        pty.send("k");
        shown += "k";
        (session.*road.read)();
        EXPECT_EQ(sink.shown, shown) << "no drain tick came";
        EXPECT_TRUE(session.terminal().ring().empty());
        EXPECT_EQ(colAtStatus, static_cast<int>(shown.size()) + 1)
            << "the status line and the cursor block follow in the same turn";
        EXPECT_FALSE(session.drainAgainTimer().isActive());
        EXPECT_FALSE(session.drainTimer().isActive()) << "nothing waits: the drain tick sleeps";
        ASSERT_NE(session.portWatch(), nullptr);
        EXPECT_TRUE(session.portWatch()->isEnabled()) << "a short read leaves the watch on";
    }
}

TEST_F(SessionArrivalTest, BytesSoonAfterADrainWaitForTheRestOfTheSpacingNoLonger) {
    pty.send("a");
    session.onPortReadable();
    ASSERT_EQ(sink.shown, "a");
    clock.advance(4);
    pty.send("b");
    session.onPortReadable();
    EXPECT_EQ(sink.shown, "a") << "4 ms after a drain: not yet";
    EXPECT_EQ(waiting(), 1u);
    ASSERT_TRUE(session.drainAgainTimer().isActive());
    EXPECT_EQ(session.drainAgainTimer().interval(), 11);
    EXPECT_FALSE(session.portWatch()->isEnabled()) << "the drain due reads what comes meanwhile";
    pty.send("c");
    clock.advance(11);
    ASSERT_TRUE(runUntil([&] { return sink.shown.size() == 3; })) << sink.shown;
    EXPECT_EQ(sink.shown, "abc");
    EXPECT_TRUE(session.portWatch()->isEnabled());
    EXPECT_FALSE(session.drainTimer().isActive());

    clock.advance(Session::kDrainSpacingMs);
    pty.send("d");
    session.onPortReadable();
    EXPECT_EQ(sink.shown, "abcd") << "a spacing after the last drain: at once again";
}

TEST_F(SessionArrivalTest, AStreamSoonAfterADrainIsDrainedAfterTheEventLoopsTurnNotTheSpacing) {
    pty.send("a");
    session.onPortReadable();
    ASSERT_EQ(sink.shown, "a");
    clock.advance(4);
    const std::string stream(Session::kStreamBytes, 's');
    pty.send(stream);
    session.onPortReadable();
    ASSERT_TRUE(session.drainAgainTimer().isActive());
    EXPECT_EQ(session.drainAgainTimer().interval(), 0);
    EXPECT_TRUE(session.portWatch()->isEnabled()) << "the device streams: read on";
    ASSERT_TRUE(runUntil([&] { return sink.shown.size() == 1 + stream.size(); }));
    EXPECT_EQ(sink.shown, "a" + stream);
}

TEST_F(SessionArrivalTest, AMessageWaitingIsShownFirstAndTheBytesWaitForTheTick) {
    session.terminal().postMessage("Serial I/O error: test");
    pty.send("z");
    session.onPortReadable();
    EXPECT_EQ(services.messages, std::vector<std::string>{"Serial I/O error: test"});
    EXPECT_EQ(sink.shown, "") << "the drain that shows a message drains nothing";
    EXPECT_EQ(waiting(), 1u);
    EXPECT_TRUE(session.drainTimer().isActive()) << "the next tick drains them";
    session.onDrainTick();
    EXPECT_EQ(sink.shown, "z");
    EXPECT_FALSE(session.drainTimer().isActive());
}

TEST_F(SessionArrivalTest, ABurstOnAnEmptyRingIsDrainedAtOnceWithinTheBudget) {
    std::string burst;
    for (int i = 0; i < 1000; ++i) burst += static_cast<char>('a' + i % 26);
    pty.send(burst);
    // Every reading 10 ms after the one before: two pieces of 64 bytes, then out of time.
    clock.setStep(10);
    session.onPortReadable();
    EXPECT_EQ(sink.shown, burst.substr(0, 128));
    EXPECT_TRUE(session.drainAgainTimer().isActive());
    EXPECT_EQ(session.drainAgainTimer().interval(), 0);

    // More while the flood's next drain is due: read, not drained at once; and the event
    // loop's turn comes before that drain.
    clock.setStep(0);
    pty.send("!");
    session.onPortReadable();
    EXPECT_EQ(sink.shown.size(), 128u);
    std::size_t seenByEvent = 0;
    QMetaObject::invokeMethod(
        &session, [&] { seenByEvent = sink.shown.size(); }, Qt::QueuedConnection);
    ASSERT_TRUE(runUntil([&] { return sink.shown.size() == burst.size() + 1; }));
    EXPECT_EQ(seenByEvent, 128u);
    EXPECT_EQ(sink.shown, burst + "!");
}

// On a quiet line the poll wakes when something shown turns, not every 15 ms.
TEST_F(SessionArrivalTest, AnIdleLineSchedulesNoWakeBeforeTheNextVisibleChange) {
    const struct {
        const char* name;
        std::uint32_t sinceBytes;  // since the last byte received and the last write
        std::uint32_t blinkAt;     // where in the blink's second the poll runs
        int wake;
    } cases[] = {
        {.name = "over a minute: the blink only", .sinceBytes = 90000, .blinkAt = 120, .wake = 380},
        {.name = "the blink turning soon", .sinceBytes = 600000, .blinkAt = 990, .wake = 15},
        {.name = "seconds: the next tenth", .sinceBytes = 30050, .blinkAt = 0, .wake = 50},
        {.name = "60.9s turns to >1min", .sinceBytes = 60960, .blinkAt = 700, .wake = 39},
        {.name = "under a second: every poll", .sinceBytes = 400, .blinkAt = 100, .wake = 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t now = 1000000 + c.blinkAt;
        // A byte in and a key out, `sinceBytes` ago.
        clock.set(now - c.sinceBytes);
        pty.send("x");
        session.onPortReadable();
        session.typeByte('y');
        ASSERT_EQ(session.link().lastReceivedTick(), now - c.sinceBytes);
        ASSERT_EQ(session.link().lastSentTick(), now - c.sinceBytes);
        clock.set(now);
        session.onPollTick();
        EXPECT_TRUE(session.pollTimer().isActive());
        EXPECT_TRUE(session.pollTimer().isSingleShot());
        EXPECT_EQ(session.pollTimer().interval(), c.wake);
        EXPECT_FALSE(session.drainTimer().isActive());
        EXPECT_FALSE(session.drainAgainTimer().isActive());
    }

    // A counter that lags the timers' clock: the wake-up waits the lag on top, so that it
    // finds the change there to show; the poll's pace stays the floor.
    clock.setLag(4);
    for (const auto& [blinkAt, wake] : {std::pair{120u, 384}, std::pair{990u, 15}}) {
        clock.set(3000000 + blinkAt);
        session.onPollTick();
        EXPECT_EQ(session.pollTimer().interval(), wake) << blinkAt;
    }
    clock.setLag(0);

    // Offline the ages are hidden; while the port is checked, or a break is on the line,
    // the poll ticks as it must for the other thread and the break step.
    clock.set(2000100);
    session.link().beginCheck();
    session.onPollTick();
    EXPECT_EQ(session.pollTimer().interval(), 15);
    session.link().setLinkState(LinkState::Offline);
    session.onPollTick();
    EXPECT_EQ(session.pollTimer().interval(), 400);
    session.link().requestBreak();
    session.onPollTick();
    EXPECT_EQ(session.pollTimer().interval(), 15);
}

TEST_F(SessionArrivalTest, ASilentBellsFlashEndsWithTheNextWake) {
    session.link().disconnect();
    services.toneSounds = false;
    clock.set(4000100);  // the blink 400 ms off
    session.terminal().receive({reinterpret_cast<const std::uint8_t*>("\x07"), 1});
    session.onDrainTick();
    ASSERT_TRUE(session.bellFlashing());
    EXPECT_LE(session.pollTimer().remainingTime(), 15) << "the flash shows within a poll";
    clock.advance(15);
    session.onPollTick();
    EXPECT_EQ(session.pollTimer().interval(), 85) << "and ends on time, not with the blink";
    clock.advance(85);
    EXPECT_FALSE(session.bellFlashing());
}

TEST_F(SessionArrivalTest, AFailureFromTheCheckThreadWakesTheSleepingDrainTick) {
    ASSERT_FALSE(session.drainTimer().isActive());
    session.link().beginCheck();
    pty.closeMaster();
    std::thread([&] { session.link().checkStep(); }).join();
    ASSERT_EQ(session.link().linkState(), LinkState::Offline);
    // What the thread posted, and nothing else: no timer runs meanwhile.
    QCoreApplication::sendPostedEvents(&session);
    EXPECT_TRUE(session.drainTimer().isActive())
        << "the message waits for a drain tick that was asleep";
    EXPECT_LE(session.pollTimer().remainingTime(), 15) << "and the status line shows offline";
    ASSERT_TRUE(runUntil([&] { return !services.messages.empty(); }));
    EXPECT_EQ(services.messages, std::vector<std::string>{"Serial I/O error: USB port unplugged"});
}

TEST_F(SessionArrivalTest, ThePasteTickSleepsWhileNoPasteRuns) {
    EXPECT_FALSE(session.pasteTimer().isActive());
    ASSERT_TRUE(session.startPaste("10 PRINT 1\r"));
    EXPECT_TRUE(session.pasteTimer().isActive());
    EXPECT_EQ(session.pasteTimer().interval(), 100);
    session.onPasteTick();
    EXPECT_TRUE(session.pasteTimer().isActive()) << "the paste runs";
    session.paste().cancel();
    session.onPasteTick();
    EXPECT_FALSE(session.pasteTimer().isActive());
}

TEST_F(SessionArrivalTest, WhatChangesTheStatusLineBringsThePollWithinItsPeriod) {
    clock.set(3000000 + 100);  // offline, the blink 400 ms off
    session.link().disconnect();
    session.onPollTick();
    ASSERT_EQ(session.pollTimer().interval(), 400);
    const struct {
        const char* name;
        std::function<void()> act;
    } changes[] = {
        {.name = "a key", .act = [&] { session.typeByte('q'); }},
        {.name = "the pointer",
         .act =
             [&] {
                 session.moveMouse({3, 4});
             }},
        {.name = "an action", .act = [&] { session.showChanges(); }},
        {.name = "input anywhere",
         .act =
             [&] {
                 QObject target;
                 QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
                 QCoreApplication::sendEvent(&target, &key);
             }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        session.onPollTick();
        ASSERT_GT(session.pollTimer().remainingTime(), 15);
        c.act();
        EXPECT_TRUE(session.pollTimer().isActive());
        EXPECT_LE(session.pollTimer().remainingTime(), 15);
    }
}

}  // namespace
}  // namespace tarvik::testing
