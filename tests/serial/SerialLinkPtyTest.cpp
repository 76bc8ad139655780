// The link on real pseudo-terminals: what it reads and writes, how the line is set up,
// and how each failure a real line can give is reported.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>

#include "LineSpeed.h"
#include "LinkFixture.h"
#include "TempFolder.h"
#include "serial/PosixSerialDevice.h"
#include "support/Pty.h"

namespace tarvik::testing {
namespace {

// Runs the link and its POSIX device against pseudo-terminals, with the test playing the far end.
// Bytes sent by the pty are read through the link or into a ReceiveRing, and bytes written to the
// link are received back at the pty. The pty's own slave descriptor refers to the same terminal as
// the link's port, so line settings and waiting bytes can be inspected there from outside. Time
// comes from a fake clock that tests set by hand, which makes ticks and write limits exact. A
// queue held by the link moves on when write or writeStep is called, so tests of a stuck line have
// to keep calling writeStep.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    // The values run 3, 10, 17 and so on, and since 7 is odd they pass through all 256 before
    // repeating. That shows lost or swapped bytes, and it includes interrupt, newline and XON,
    // which a line not in raw mode would act on.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + 3);
    return s;
}

class PtyLinkTest : public LinkTest {
  protected:
    void SetUp() override {
        // The clock still stands at 5000 here, which is the tick later tests expect for the open.
        // If the assertion below fails, the test body is not run.
        link.open(pty.path(), modeText(38400));
        ASSERT_EQ(link.linkState(), LinkState::Online)
            << ::testing::PrintToString(parts.events.takeFailures());
    }
    Pty pty;
};

TEST_F(PtyLinkTest, AReadTakesAsMuchAsItsBufferHolds) {
    const std::string sent = pattern(3000);
    pty.send(sent);
    // The buffer is larger than the 3000 bytes sent, so one call must bring them all and the next
    // must find nothing.
    EXPECT_EQ(readOnce(link, 4096), sent);
    EXPECT_EQ(readOnce(link, 4096), "");
}

// Empties the ring in reading order. Besides handing over the content, this moves the ring's read
// position forward, which the wrapping test relies on.
std::string takeAll(ReceiveRing& ring) {
    std::string got;
    while (!ring.empty()) got += static_cast<char>(ring.take());
    return got;
}

TEST_F(PtyLinkTest, ReadStepMovesEveryByteWaitingIntoTheRingThenNothing) {
    auto ring = std::make_unique<ReceiveRing>();
    const std::string sent = pattern(600);
    pty.send(sent);
    // The count returned is compared with the driver's own queue below, so bytes that were neither
    // stored nor left waiting would be noticed.
    EXPECT_EQ(readStep(link, *ring), 600u);
    EXPECT_EQ(pty.waitingAtPort(), 0u);
    EXPECT_EQ(readStep(link, *ring), 0u);
    EXPECT_EQ(takeAll(*ring), sent);
    EXPECT_EQ(link.linkState(), LinkState::Online);
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
}

TEST_F(PtyLinkTest, ReadStepTakesOnlyWhatFitsTheRingAndLeavesTheRestInTheDriver) {
    auto ring = std::make_unique<ReceiveRing>();
    // The ring is full with one slot fewer than kSize in use, hence the extra 1: this filler
    // leaves room for exactly 100 bytes.
    const std::string filler(ReceiveRing::kSize - 1 - 100, '.');
    ring->fill({reinterpret_cast<const std::uint8_t*>(filler.data()), filler.size()});
    const std::string sent = pattern(600);
    pty.send(sent);
    EXPECT_EQ(readStep(link, *ring), 100u);
    EXPECT_TRUE(ring->full());
    EXPECT_EQ(pty.waitingAtPort(), 500u) << "the rest waits in the driver";
    // Reading from the port with no room would lose what was read, so a full ring must leave the
    // 500 bytes where they are.
    EXPECT_EQ(readStep(link, *ring), 0u) << "a full ring takes nothing";
    EXPECT_EQ(pty.waitingAtPort(), 500u);

    std::string got = takeAll(*ring);
    EXPECT_EQ(readStep(link, *ring), 500u);
    got += takeAll(*ring);
    // Filler first, then all 600 bytes: the refused step in between neither lost nor repeated
    // anything.
    EXPECT_EQ(got, filler + sent);
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
}

TEST_F(PtyLinkTest, ReadStepFillsRoomThatWrapsWithTwoReadsInOrder) {
    auto ring = std::make_unique<ReceiveRing>();
    // Filling kSize - 10 bytes and taking them out again leaves the ring empty, but with its
    // position ten slots before the end.
    const std::string first(ReceiveRing::kSize - 10, 'a');
    ring->fill({reinterpret_cast<const std::uint8_t*>(first.data()), first.size()});
    takeAll(*ring);  // the free slots now run from 10 before the end round to the start
    const std::string sent = pattern(2000);
    pty.send(sent);
    // Ten bytes fit before the end and 1990 go in from the start, yet a single step must move and
    // count both parts.
    EXPECT_EQ(readStep(link, *ring), 2000u);
    EXPECT_EQ(takeAll(*ring), sent);
}

TEST_F(PtyLinkTest, WritesReachTheFarEndWholeAndAnEmptyWriteSucceeds) {
    const std::string text = pattern(255);
    parts.clock.set(7000);
    EXPECT_TRUE(link.write({}));
    // The empty write counts as a send: the tick moves from 5000 to 7000 though no byte went out.
    EXPECT_EQ(link.lastSentTick(), 7000u);
    ASSERT_TRUE(writeText(link, text));
    EXPECT_EQ(pty.receive(text.size()), text);
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
}

TEST_F(PtyLinkTest, TicksFollowOpenDeliveredReadsAndWrites) {
    // The fixture's link opened at 5000; an open counts as a receive and a send.
    EXPECT_EQ(link.connectedTick(), 5000u);
    EXPECT_EQ(link.lastReceivedTick(), 5000u);
    EXPECT_EQ(link.lastSentTick(), 5000u);

    // Setting a new time before each operation makes it visible which of the three ticks that
    // operation moved.
    parts.clock.set(6000);
    EXPECT_EQ(readOnce(link), "");
    EXPECT_EQ(link.lastReceivedTick(), 5000u) << "a read that delivered nothing";
    pty.send("x");
    EXPECT_EQ(readOnce(link), "x");
    EXPECT_EQ(link.lastReceivedTick(), 6000u);
    EXPECT_EQ(link.lastSentTick(), 5000u) << "a read is no send";

    parts.clock.set(7000);
    ASSERT_TRUE(writeText(link, "y"));
    EXPECT_EQ(link.lastSentTick(), 7000u);
    EXPECT_EQ(link.lastReceivedTick(), 6000u) << "a write is no receive";
    EXPECT_EQ(link.connectedTick(), 5000u);

    // With the far end gone the write fails and the link goes offline, so the open further down
    // starts from a closed port.
    pty.closeMaster();
    parts.clock.set(8000);
    EXPECT_FALSE(writeText(link, "z"));
    EXPECT_EQ(link.lastSentTick(), 7000u) << "a failed write";
    EXPECT_EQ(parts.events.connects, 1);

    // Opened again: all three from the new open.
    Pty other;
    parts.clock.set(9000);
    // The same link object is used again, so any tick kept from the first connection would still
    // show 5000, 6000 or 7000.
    link.open(other.path(), modeText(9600));
    ASSERT_EQ(link.linkState(), LinkState::Online);
    EXPECT_EQ(link.connectedTick(), 9000u);
    EXPECT_EQ(link.lastReceivedTick(), 9000u);
    EXPECT_EQ(link.lastSentTick(), 9000u);
}

TEST(SerialLinkOpen, AConnectIsReportedOnceWithOneReadingOfTheClock) {
    Pty pty;
    LinkParts parts;
    // The clock starts at 5000 and adds the step before it answers, so the first reading gives
    // 5001. Three separate readings for the three ticks would give three different values.
    parts.clock.setStep(1);  // every reading moves the clock on
    SerialLink link(parts.clock, parts.events);
    link.open(pty.path(), modeText(9600));
    ASSERT_EQ(link.linkState(), LinkState::Online);
    EXPECT_EQ(parts.events.connects, 1);
    EXPECT_EQ(link.connectedTick(), 5001u) << "the first reading after the open began";
    EXPECT_EQ(link.lastReceivedTick(), 5001u);
    EXPECT_EQ(link.lastSentTick(), 5001u);
    // This check is itself a reading. It would give more than 5002 if the link had read the clock
    // a second time.
    EXPECT_EQ(parts.clock.ticks(), 5002u) << "and no other";
}

TEST_F(PtyLinkTest, OfflineAndCheckingRefuseSilently) {
    pty.send("in");
    for (LinkState s : {LinkState::Checking, LinkState::Offline}) {
        // This changes the state alone and leaves the port open, so a refusal here comes from the
        // state and not from a missing port.
        link.setLinkState(s);
        EXPECT_EQ(readOnce(link), "");
        EXPECT_FALSE(writeText(link, "lost"));
        EXPECT_EQ(pty.waitingAtPort(), 2u) << "bytes stay in the driver";
        EXPECT_EQ(parts.events.takeFailures(), Messages{});
        EXPECT_TRUE(link.isPortOpen());
    }
    // Nothing of the refused writes went out, and nothing that waited was lost.
    link.setLinkState(LinkState::Online);
    // Receiving exactly "ok" shows that "lost" was dropped when refused, not queued for later.
    ASSERT_TRUE(writeText(link, "ok"));
    EXPECT_EQ(pty.receive(2), "ok");
    EXPECT_EQ(readOnce(link), "in");
}

TEST(SerialLinkOpen, NeverOpenedRefusesSilently) {
    LinkParts parts;
    SerialLink link(parts.clock, parts.events);
    EXPECT_EQ(readOnce(link), "");
    EXPECT_FALSE(writeText(link, "x"));
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
    // A link starts offline, so callers may read and write before the first open without causing a
    // message.
    EXPECT_EQ(link.linkState(), LinkState::Offline);
}

// A line set up the way a shell would have left it, so that the test sees the link undo it.
void cookWithFlowControl(int fd) {
    termios t{};
    // A failed assertion leaves this helper but not the test that called it, which then carries on
    // with the line as it was.
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    t.c_iflag |= ICRNL | IXON | IXOFF;
    t.c_oflag |= OPOST | ONLCR;
    t.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    // The character size is a field of several bits, so it has to be cleared before CS7 is put in;
    // setting bits alone could leave CS8 standing.
    t.c_cflag = (t.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB | CRTSCTS;
    t.c_cc[VMIN] = 1;
    // VTIME counts tenths of a second, so 5 is half a second between bytes.
    t.c_cc[VTIME] = 5;
    cfsetspeed(&t, B1200);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
}

TEST(SerialLinkOpen, AppliesRawEightNoneOneWithoutFlowControlAtTheGivenSpeed) {
    // 250000 has no speed code of its own.
    for (std::uint32_t baud : {38400u, 250000u}) {
        SCOPED_TRACE(baud);
        Pty pty;
        // Settings belong to the terminal and not to a descriptor, so what is set here is what the
        // link finds when it opens the path.
        cookWithFlowControl(pty.slave());
        LinkParts parts;
        SerialLink link(parts.clock, parts.events);
        link.open(pty.path(), modeText(baud));
        ASSERT_EQ(link.linkState(), LinkState::Online);
        EXPECT_EQ(link.portBaud(), baud);
        // The speed is read from the line itself, since portBaud alone would just show what the
        // link believes it applied.
        EXPECT_EQ(LineSpeedOf(pty.slave()), baud);

        termios t{};
        ASSERT_EQ(tcgetattr(pty.slave(), &t), 0);
        EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | IXANY | ISTRIP | PARMRK), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        // CLOCAL makes the line ignore modem control signals, and CREAD switches the receiver on;
        // without it no input arrives.
        EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
        // With both at zero a read returns at once with whatever is there, even nothing, so the
        // link's reads never hold up the caller.
        EXPECT_EQ(t.c_cc[VMIN], 0);
        EXPECT_EQ(t.c_cc[VTIME], 0);
        // The speed constants exist for standard rates, so this comparison can be made for 38400
        // but not for 250000.
        if (baud == 38400) {
            EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B38400));
        }
    }
}

// The settings a line had before the link opened it are the line's own: closing the port,
// for whatever reason, puts them back.
TEST(SerialLinkClose, PutsBackTheLineSettingsItFound) {
    // The ending takes the optional and not the link, so that a case can also destroy the link and
    // test its destructor.
    struct Case {
        const char* what;
        void (*end)(std::optional<SerialLink>&);
    };
    const Case cases[] = {
        {.what = "disconnect", .end = [](std::optional<SerialLink>& l) { l->disconnect(); }},
        {.what = "another open",
         .end =
             [](std::optional<SerialLink>& l) { l->open("tarvik-no-such-port", modeText(9600)); }},
        {.what = "the link goes away", .end = [](std::optional<SerialLink>& l) { l.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pty pty;
        cookWithFlowControl(pty.slave());
        // The settings are read back after cooking rather than assumed, because the terminal may
        // not keep every flag it was asked for.
        termios before{};
        ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
        LinkParts parts;
        std::optional<SerialLink> link;
        link.emplace(parts.clock, parts.events);
        // 115200 in raw mode differs from the cooked 1200 in speed and flags, so an ending that
        // restored nothing would fail the checks below.
        link->open(pty.path(), modeText(115200));
        ASSERT_EQ(link->linkState(), LinkState::Online);
        c.end(link);
        termios after{};
        // The pty's own descriptor stays open after the link has let go, so the restored settings
        // can still be read.
        ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
        EXPECT_EQ(after.c_cc[VMIN], before.c_cc[VMIN]);
        EXPECT_EQ(after.c_cc[VTIME], before.c_cc[VTIME]);
    }
}

TEST(SerialLinkOpen, FailuresAtOpenNameTheirStepAndLeaveTheLinkOffline) {
    // The message gives the step that failed: a missing or busy port is reported as CreateFile, a
    // bad mode text as BuildCommDCB.
    struct Case {
        const char* what;
        bool portHeldByAnotherLink = false;
        std::string name{};  // empty: the pty
        std::string mode;
        std::string message;
    };
    // The codes are Linux error numbers: 2 for no such file, 16 for busy and 22 for an invalid
    // argument. Both bad speeds are turned down by the mode parser.
    const Case cases[] = {
        {.what = "no such port",
         .name = "tarvik-no-such-port",
         .mode = modeText(9600),
         .message = "Serial I/O error: CreateFile failed\r(2)  \"No such file or directory\""},
        {.what = "port in use",
         .portHeldByAnotherLink = true,
         .mode = modeText(9600),
         .message = "Serial I/O error: CreateFile failed\r(16)  \"Device or resource busy\""},
        {.what = "speed not a number",
         .mode = "baud=fast parity=n data=8 stop=1",
         .message = "Serial I/O error: BuildCommDCB failed\r(22)  \"Invalid argument\""},
        {.what = "speed zero",
         .mode = modeText(0),
         .message = "Serial I/O error: BuildCommDCB failed\r(22)  \"Invalid argument\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pty pty;
        LinkParts otherParts;
        // The second link has its own clock and events, so nothing it reports can mix with the
        // failure under test.
        SerialLink other(otherParts.clock, otherParts.events);
        if (c.portHeldByAnotherLink) {
            // The holder opens first and stays open, so the link under test must be turned away by
            // a port in use.
            other.open(pty.path(), modeText(9600));
            ASSERT_EQ(other.linkState(), LinkState::Online);
        }
        LinkParts parts;
        SerialLink link(parts.clock, parts.events);
        link.open(c.name.empty() ? pty.path() : c.name, c.mode);
        EXPECT_EQ(link.linkState(), LinkState::Offline);
        EXPECT_FALSE(link.isPortOpen());
        EXPECT_EQ(link.portName(), "");
        EXPECT_EQ(link.portBaud(), 0u);
        EXPECT_EQ(parts.events.takeFailures(), Messages{c.message});
        // A refused open must not disturb the link that holds the port: it stays online, and in
        // the other cases it has not been opened yet.
        EXPECT_EQ(other.linkState(),
                  c.portHeldByAnotherLink ? LinkState::Online : LinkState::Offline);
        // Nothing of the failed open keeps the port from the next one.
        other.disconnect();
        other.open(pty.path(), modeText(9600));
        EXPECT_EQ(other.linkState(), LinkState::Online);
    }
}

// A file that is no terminal fails as one, whoever else holds it, and leaves no lock.
TEST(SerialLinkOpen, AFileThatIsNoTerminalFailsWithTheTerminalsOwnError) {
    TempFolder folder;
    const std::string plain = (folder.path() / "plain").string();
    std::filesystem::create_directory(folder.path() / "lock");
    { std::ofstream(plain) << "text"; }
    const std::string fifo = (folder.path() / "fifo").string();
    // Opening a fifo can block until its other end is opened, so a link that waited there would
    // hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {std::string("/dev/null"), plain, fifo}) {
        SCOPED_TRACE(name);
        LinkParts parts;
        // Locks go to a folder of the test's own, so the check that it is empty sees any lock this
        // open left behind.
        PosixSerialDevice device(PortLockPlaces{.lockFolder = (folder.path() / "lock").string()});
        SerialLink link(device, parts.clock, parts.events);
        link.open(name, modeText(9600));
        EXPECT_EQ(link.linkState(), LinkState::Offline);
        // Code 25 is ENOTTY. It is reported under CreateFile, so to the user a file that is no
        // terminal is a port that could not be opened.
        EXPECT_EQ(parts.events.takeFailures(),
                  Messages{"Serial I/O error: CreateFile failed\r(25)  \"Inappropriate ioctl for "
                           "device\""});
        EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "lock"));
    }
}

TEST(SerialLinkOpen, OpeningAgainReleasesTheOldPortEvenWhenTheNewOneFails) {
    Pty first;
    LinkParts parts;
    SerialLink link(parts.clock, parts.events);
    link.open(first.path(), modeText(9600));
    ASSERT_EQ(link.linkState(), LinkState::Online);
    // The old port is given up before the new name is known to work; a failed change of port
    // therefore leaves no connection at all.
    link.open("tarvik-no-such-port", modeText(9600));
    EXPECT_EQ(link.linkState(), LinkState::Offline);
    EXPECT_EQ(parts.events.takeFailures(),
              Messages{"Serial I/O error: CreateFile failed\r(2)  \"No such file or directory\""});

    LinkParts otherParts;
    SerialLink other(otherParts.clock, otherParts.events);
    // The first link still exists while the second opens its old port, so the release came from
    // the failed open and not from a destructor.
    other.open(first.path(), modeText(9600));
    EXPECT_EQ(other.linkState(), LinkState::Online);
}

// Two adapters whose names share their first 80 characters, as names under
// /dev/serial/by-id/ often do: each name opens its own device.
TEST(SerialLinkOpen, ANameLongerThan80OpensExactlyThatDevice) {
    Pty first, second;
    TempFolder folder;
    // The 80 x's alone use up the first 80 characters, so the digit that tells the two links apart
    // lies well beyond them.
    const std::string common =
        folder.path().string() + "/usb-Maker_Serial_Adapter_" + std::string(80, 'x') + "-if0";
    std::filesystem::create_symlink(first.path(), common + "0");
    std::filesystem::create_symlink(second.path(), common + "1");
    LinkParts parts;
    SerialLink link(parts.clock, parts.events);
    link.open(common + "1", modeText(9600));
    ASSERT_EQ(link.linkState(), LinkState::Online)
        << ::testing::PrintToString(parts.events.takeFailures());
    EXPECT_EQ(link.portName(), common + "1") << "kept whole";
    ASSERT_TRUE(writeText(link, "to the second"));
    EXPECT_EQ(second.receive(13), "to the second");
    // The 13 bytes have already arrived at the second pty, so a look without waiting is enough to
    // show that none went to the first.
    EXPECT_EQ(first.drain(std::chrono::milliseconds(0)), "");
    link.disconnect();
    EXPECT_EQ(link.portName(), "") << "no port, no name";
    EXPECT_EQ(link.portBaud(), 0u);
}

TEST(SerialLinkOpen, ANamePastTheSystemsLimitFailsSayingSo) {
    LinkParts parts;
    SerialLink link(parts.clock, parts.events);
    // 5005 characters exceed the 4096 Linux allows for a path. Code 36 shows that the name reached
    // the system uncut; a shortened one would be reported as not found.
    link.open("/dev/" + std::string(5000, 'p'), modeText(9600));
    EXPECT_EQ(link.linkState(), LinkState::Offline);
    EXPECT_EQ(parts.events.takeFailures(),
              Messages{"Serial I/O error: CreateFile failed\r(36)  \"File name too long\""});
}

// On Linux a pseudo-terminal whose master is gone is hung up: a read finds nothing, and the
// question how many bytes wait that follows it fails with EIO, as does a write.
TEST(SerialLinkFarEnd, GoneFailsTheNextReadOrWriteOnceAndGoesOffline) {
    // The operation returns true if it read or wrote something, so one expectation of false covers
    // both kinds.
    struct Case {
        const char* what;
        bool (*operate)(SerialLink&);
        std::string message;
    };
    const Case cases[] = {
        {.what = "read",
         .operate = [](SerialLink& l) { return !readOnce(l).empty(); },
         .message = "Serial I/O error: ClearCommError failed\r(5)  \"Input/output error\""},
        {.what = "write",
         .operate = [](SerialLink& l) { return writeText(l, "x"); },
         .message = "Serial I/O error: WriteFile failed\r(5)  \"Input/output error\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pty pty;
        LinkParts parts;
        SerialLink link(parts.clock, parts.events);
        link.open(pty.path(), modeText(9600));
        ASSERT_EQ(link.linkState(), LinkState::Online);
        // The link is not told that the far end has gone; it finds out at its next operation and
        // is still online until then.
        pty.closeMaster();
        EXPECT_FALSE(c.operate(link));
        EXPECT_EQ(link.linkState(), LinkState::Offline);
        EXPECT_FALSE(link.isPortOpen());
        EXPECT_EQ(link.portName(), "");
        EXPECT_EQ(link.portBaud(), 0u);
        EXPECT_EQ(parts.events.takeFailures(), Messages{c.message});
        // Later calls are refused without a word.
        EXPECT_FALSE(c.operate(link));
        // The first failure closed the port, so a caller that goes on polling does not get the
        // same message again and again.
        EXPECT_EQ(parts.events.takeFailures(), Messages{});
    }
}

// A far end that stops reading: the line fills, and what the port cannot take waits in the
// link. The time is the fake clock's: the link never waits on the port itself.
class StuckFarEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        link.open(pty.path(), modeText(300));
        ASSERT_EQ(link.linkState(), LinkState::Online);
        // The filling comes after the open, so the port is online but has no room, and the link
        // must queue whatever a test writes.
        pty.fillTowardsFarEnd();
    }
    // What the far end reads once it reads again, without the filler.
    std::string readPastFiller(std::size_t n) {
        std::string got;
        // The link sends queued bytes just when it is called, so each round gives it a step and
        // then drains the far end to make room for the next.
        Pty::eventually([&] {
            link.writeStep();
            got += pty.drain(std::chrono::milliseconds(0));
            // The count starts at the first byte that is not an 'f', so a text under test must not
            // begin with that letter, or its start would be taken for filler.
            return got.find_first_not_of('f') != std::string::npos &&
                   got.size() - got.find_first_not_of('f') >= n;
        });
        const std::size_t at = got.find_first_not_of('f');
        // If nothing but filler came before the wait ran out, the result is empty and the caller's
        // comparison fails.
        return at == std::string::npos ? "" : got.substr(at);
    }
    Pty pty;
    LinkParts parts;
    // The link is declared last and so destroyed first, while the events it reports to and the pty
    // still exist.
    SerialLink link{parts.clock, parts.events};
};

TEST_F(StuckFarEndTest, WritesReturnAtOnceAndGoOutInOrderOnceTheFarEndReads) {
    parts.clock.set(10000);
    EXPECT_TRUE(writeText(link, "typed"));
    EXPECT_TRUE(writeText(link, "\x1b[24;80R"));
    EXPECT_TRUE(writeText(link, "pasted line\r"));
    // The three texts have 5, 8 and 12 bytes, the escape and the carriage return counting one
    // each.
    EXPECT_EQ(link.waitingToGo(), 25u);
    EXPECT_EQ(link.lastSentTick(), link.connectedTick()) << "the port has taken nothing yet";
    parts.clock.advance(1000);
    // One second has passed without progress, but 25 bytes at 300 baud are allowed about 2.7
    // seconds, so this step must not fail.
    link.writeStep();
    EXPECT_EQ(link.linkState(), LinkState::Online);

    parts.clock.advance(100);
    EXPECT_EQ(readPastFiller(25), "typed\x1b[24;80Rpasted line\r");
    EXPECT_EQ(link.waitingToGo(), 0u);
    // The clock stood at 10000 and was moved on by 1000 and then 100. The tick is the time the
    // port took the bytes, not the time they were written to the link.
    EXPECT_EQ(link.lastSentTick(), 11100u);
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
}

TEST_F(StuckFarEndTest, APortThatTakesNothingForTheWriteLimitFailsTheWrite) {
    // Four bytes at 300 baud: 1000 + 2 x 133 ms.
    EXPECT_EQ(writeTimeLimit(4, 300), std::chrono::milliseconds(1267));
    parts.clock.set(20000);
    ASSERT_TRUE(writeText(link, "stop"));
    // The limit runs from the write at 20000, so 1266 ms have passed here and 1267 at the next
    // step, where the limit is reached.
    parts.clock.set(21266);
    link.writeStep();
    EXPECT_EQ(link.linkState(), LinkState::Online) << "one millisecond short of the limit";
    parts.clock.set(21267);
    link.writeStep();
    // The timeout is the link's own finding, reported in the form of a failed system call with
    // code 110, ETIMEDOUT.
    EXPECT_EQ(parts.events.takeFailures(),
              Messages{"Serial I/O error: WriteFile failed\r(110)  \"Connection timed out\""});
    EXPECT_EQ(link.linkState(), LinkState::Offline);
    EXPECT_FALSE(link.isPortOpen());
    EXPECT_EQ(link.waitingToGo(), 0u) << "what never went goes with the port";
}

TEST_F(StuckFarEndTest, EveryByteThePortTakesStartsTheLimitAfresh) {
    parts.clock.set(30000);
    // At 300 baud this much data would earn hours by the formula, so the five second cap is the
    // limit in force.
    ASSERT_TRUE(writeText(link, std::string(256 * 1024, 'x')));
    const std::size_t waiting = link.waitingToGo();
    ASSERT_GT(waiting, 0u);
    // The far end takes a little, late but within the limit: the port takes more.
    parts.clock.set(34000);
    // Reading at the far end makes room, four seconds after the write and so still within its
    // limit.
    ASSERT_FALSE(pty.drain(std::chrono::milliseconds(0)).empty());
    ASSERT_TRUE(Pty::eventually([&] {
        link.writeStep();
        return link.waitingToGo() < waiting;
    }));
    // The line passes the room on bit by bit: take it all, until the line is full again.
    for (;;) {
        link.writeStep();
        // The poll looks at the pty's own descriptor of the same terminal. No room for 100 ms of
        // real time means the line is full again, while the fake clock stays at 34000.
        pollfd p{pty.slave(), POLLOUT, 0};
        if (::poll(&p, 1, 100) == 0) break;
    }
    // 4999 ms since the last byte was taken at 34000, but 8999 since the write: a limit still
    // counted from the write would have run out long before.
    parts.clock.set(38999);
    link.writeStep();
    EXPECT_EQ(link.linkState(), LinkState::Online);
    parts.clock.set(39000);
    link.writeStep();
    EXPECT_EQ(link.linkState(), LinkState::Offline) << "five seconds at most";
}

}  // namespace
}  // namespace tarvik::testing
