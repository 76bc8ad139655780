#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/TerminalFixture.h"

namespace tarvik::testing {
namespace {

class DrainTest : public TerminalTest {
  protected:
    void receive(std::string_view s) {
        terminal->receive({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
    }
};

TEST_F(DrainTest, StopsTakingBytesOnceThirtyMillisecondsHavePassed) {
    receive(std::string(200, 'x'));
    // The clock is read at the start and then once for every 64 bytes, each reading 10 ms
    // after the one before: pieces go at 10 and 20 ms, and the reading at 30 ms ends the
    // tick.
    clock.setStep(10);
    EXPECT_TRUE(terminal->drain()) << "out of time with bytes waiting";
    EXPECT_EQ(terminal->ring().waiting(), 200u - 128u);
    EXPECT_EQ(row(2), std::string(128 - 80, 'x'));
    clock.setStep(0);
    EXPECT_FALSE(terminal->drain()) << "ran dry";
    EXPECT_TRUE(terminal->ring().empty());
    EXPECT_EQ(row(3), std::string(200 - 160, 'x'));
}

TEST_F(DrainTest, AnAcceptedSequenceTakesTheDrainsOwnReadingAsItsSyncTick) {
    clock.set(1000);
    clock.setStep(1);  // every reading moves the clock on
    receive(esc("[H"));
    terminal->drain();
    EXPECT_EQ(terminal->lastSyncTick(), 1001u) << "the reading before the piece";
}

// The port, as the drain sees it when the ring runs dry: a few reads' worth, then nothing.
class PiecesSource : public ReceiveSource {
  public:
    std::size_t refill(ReceiveRing& ring) override {
        ++asked;
        if (next == pieces.size()) return 0;
        const std::string& p = pieces[next++];
        return ring.fill({reinterpret_cast<const std::uint8_t*>(p.data()), p.size()});
    }
    std::vector<std::string> pieces;
    std::size_t next = 0;
    int asked = 0;
};

TEST_F(DrainTest, ARingRunDryInsideTheBudgetIsFilledAgainAndTheDrainGoesOn) {
    PiecesSource port;
    port.pieces = {"cd", "ef"};
    receive("ab");
    terminal->drain(&port);
    EXPECT_EQ(row(1), "abcdef");
    EXPECT_EQ(port.asked, 3) << "until a read brings nothing";

    // Out of time, the drain leaves the port alone.
    port.pieces.push_back("late");
    receive("x");
    clock.setStep(30);
    EXPECT_TRUE(terminal->drain(&port));
    EXPECT_EQ(port.asked, 3);
    EXPECT_EQ(terminal->ring().waiting(), 1u);
}

// The drain takes the inside of a sequence from the ring in one go; wherever the ring's end
// or the end of a tick's share cuts a sequence, it comes out as if fed byte by byte.
TEST_F(DrainTest, ASequenceCutByTheRingsEndOrByATicksShareIsCarriedOutTheSame) {
    const std::string stream = esc("[12;34H") + "a" + esc("[?5;6H") + esc("[31;1m") + "b";
    for (std::size_t share : {0u, 1u, 2u, 3u, 5u, 7u}) {
        for (std::size_t beforeEnd : {1u, 2u, 4u, 6u}) {
            SCOPED_TRACE(::testing::Message() << "share " << share << ", cut " << beforeEnd);
            terminal->startUp();
            terminal->attributes().applySgr(0);
            // Unused ring slots up to `beforeEnd` before the end of the array.
            terminal->holdBackDrain(0);
            const std::size_t at = terminal->ring().totalFilled() % ReceiveRing::kSize;
            for (std::size_t left = (2 * ReceiveRing::kSize - beforeEnd - at) % ReceiveRing::kSize;
                 left > 0;) {
                const std::size_t n = std::min<std::size_t>(left, 4096);
                receive(std::string(n, '\r'));
                terminal->drain();
                left -= n;
            }
            terminal->holdBackDrain(share);
            receive(stream);
            while (!terminal->ring().empty()) terminal->drain();
            EXPECT_EQ(terminal->screen().cell(12, 34), 'a');
            // The rejected one is shown as text (its ESC draws nothing).
            EXPECT_EQ(row(12).substr(33), "a[?5;6Hb");
            EXPECT_EQ(terminal->attributes().currentFg, 1);
            EXPECT_FALSE(terminal->inSequence());
        }
    }
}

// What a terminal shows and has done, for comparing two roads through it.
auto everything(Terminal& t, const RecordingHost& host) {
    Bitmap picture;
    t.textLayer().copyTo(picture);
    const TextScreen& s = t.screen();
    const Attributes& a = t.attributes();
    return std::make_tuple(
        std::vector<std::uint8_t>(s.grid().begin(), s.grid().end()), s.cursorCol(), s.cursorRow(),
        s.marginTop(), s.marginBottom(), s.lastShownChar(), a.currentFg, a.currentBg, a.styleFlags,
        a.dim, a.reverse, t.inSequence(), t.inCommand(), t.mouseReporting(), t.mouseEncoding(),
        host.sent, host.captured, host.bells,
        std::vector<std::string>(t.log().lines().begin(), t.log().lines().end()),
        std::vector<Pixel>(picture.data(), picture.data() + picture.width() * picture.height()));
}

// The drain reads a short sequence whole when enough bytes follow its ESC, and takes the
// common controls without the filters; every sequence below, carried out or rejected,
// and every control must end as fed byte by byte through both filters.
TEST(DrainWhole, SequencesReadWholeEndAsFedByteByByte) {
    const std::string dle = "\x10";
    const std::vector<std::string> pieces = {
        // Moves: no, one and two fields, empty fields, leading zeros, four digits, more.
        esc("[A"), esc("[7B"), esc("[12C"), esc("[3D"), esc("[H"), esc("[;H"), esc("[24;80H"),
        esc("[5;H"), esc("[;17H"), esc("[0007;0012H"), esc("[1234;5678H"), esc("[12345H"),
        esc("[1;2;3H"), esc("[99999999999C"),
        // Colours, erases, margins, reports and modes.
        esc("[31;44m"), esc("[m"), esc("[1m"), esc("[;m"), esc("[0;m"), esc("[K"), esc("[1K"),
        esc("[2J"), esc("[3;20r"), esc("[r"), esc("[6n"), esc("[5n"), esc("[?9h"), esc("[?1006h"),
        esc("[9?h"),
        // Finals that reject: unknown, a control, a high byte, an ESC.
        esc("[5:3H"), esc("[5\r"), esc("[5\x80"), esc("[9Z"), esc("[12") + esc("[3C"), esc("7"),
        esc("8"), esc("M"), esc("E"),
        // Controls, and command lines with sequences and an LF after them.
        "\r", "\n", "\b", "\t", "\a", "\x05", dle + "PLOT 5 5\r\n", dle + "CLEAR 0 0 9 9\r",
        esc("[2C") + "\n", dle + "NOPE\r", dle + "LINE 1 " + esc("[4D") + "2 3 4\r", "abc",
        std::string(90, 'w')};
    std::string stream;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < pieces.size(); ++i)
            stream += pieces[(i * 7 + round) % pieces.size()];
    }
    stream += std::string(16, '\0');  // so that even the last sequence has bytes after it

    auto make = [](SyntheticGlyphs& glyphs, FakeClock& clock, RecordingHost& host) {
        auto t = std::make_unique<Terminal>(glyphs, clock, host);
        t->startUp();
        t->log().setVisible(true);
        t->setCapture(&host);
        return t;
    };
    SyntheticGlyphs glyphs;
    FakeClock clock{1000};
    RecordingHost drainedHost, fedHost;
    auto drained = make(glyphs, clock, drainedHost);
    auto fed = make(glyphs, clock, fedHost);
    drained->receive({reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()});
    while (!drained->ring().empty()) drained->drain();
    for (char c : stream) fed->feed(static_cast<std::uint8_t>(c));
    EXPECT_TRUE(everything(*drained, drainedHost) == everything(*fed, fedHost));
    EXPECT_EQ(drainedHost.sent, fedHost.sent);
    EXPECT_EQ(drained->log().lines().size(), fed->log().lines().size());
}

TEST_F(DrainTest, AHeldBackDrainTakesNoMoreThanItsShareATick) {
    terminal->holdBackDrain(100);
    receive(std::string(250, 'y'));
    for (std::size_t left : {150u, 50u, 0u}) {
        EXPECT_FALSE(terminal->drain()) << "a held-back share is no reason to hurry";
        EXPECT_EQ(terminal->ring().waiting(), left);
    }
}

TEST_F(DrainTest, BudgetIsRightAcrossTheTickCounterWrap) {
    clock.set(0xFFFFFFF0u);
    receive("abc");
    terminal->drain();
    EXPECT_EQ(row(1), "abc");
}

TEST_F(DrainTest, AByteTakenInTimeIsProcessedWholly) {
    // A rejected sequence is released at once with the byte that ended it, even when
    // that byte was the last one the budget allowed: its H is the 64th byte, the last of
    // the only piece taken before the budget ran out.
    receive(std::string(55, 'x') + esc("[1;2;34H") + esc("cz"));
    clock.setStep(20);  // readings at 20 ms (one piece) and 40 ms (out of time)
    terminal->drain();
    EXPECT_EQ(row(1), std::string(55, 'x') + "[1;2;34H");
    EXPECT_EQ(terminal->ring().waiting(), 3u);
}

TEST_F(DrainTest, APendingMessageIsShownOnceAndNothingIsDrainedThatTick) {
    receive("later");
    terminal->postMessage("Serial I/O error: ReadFile failed");
    EXPECT_FALSE(terminal->drain()) << "the message box has had the tick";
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Serial I/O error: ReadFile failed");
    EXPECT_EQ(row(1), "");
    terminal->drain();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(row(1), "later");
}

// A message box keeps the event loop running, so a drain tick can start inside the one
// showing a message; the message must not come twice.
class ReenteringHost : public RecordingHost {
  public:
    void showMessage(const std::string& text) override {
        RecordingHost::showMessage(text);
        if (inner && depth++ == 0) inner->drain();
    }
    Terminal* inner = nullptr;
    int depth = 0;
};

TEST(DrainReentry, ANestedTickDrainsButDoesNotShowTheSameMessage) {
    SyntheticGlyphs glyphs;
    FakeClock clock;
    ReenteringHost host;
    auto terminal = std::make_unique<Terminal>(glyphs, clock, host);
    terminal->startUp();
    host.inner = terminal.get();
    const std::string text = "hi";
    terminal->receive({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    terminal->postMessage("Serial I/O error: WriteFile exception");
    terminal->drain();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(terminal->screen().cell(1, 1), 'h');
}

TEST_F(DrainTest, EnqIsAnsweredWithAckAndNotShown) {
    receive(
        "a\x05"
        "b\x05\x05");
    terminal->drain();
    EXPECT_EQ(host.sent, "\x06\x06\x06");
    EXPECT_EQ(host.writes.size(), 3u);
    EXPECT_EQ(row(1), "ab");
    EXPECT_EQ(terminal->screen().lastShownChar(), 'b');
    EXPECT_EQ(host.captured, "ab");
}

TEST_F(DrainTest, EnqWhileOfflineGetsNoAnswer) {
    host.online = false;
    receive("\x05");
    terminal->drain();
    EXPECT_EQ(host.sent, "");
}

TEST_F(DrainTest, EmptyingTheRingKeepsAHalfCollectedSequenceOpen) {
    receive(esc("[3"));
    terminal->drain();
    receive("discarded");
    terminal->discardReceived();
    receive("1mX");
    terminal->drain();
    EXPECT_EQ(terminal->attributes().currentFg, 1);
    EXPECT_EQ(row(1), "X");
}

TEST_F(DrainTest, StartUpClearsBothLayersAndSetsTheTickCounters) {
    feed(esc("[44m") + "text");
    clock.set(5000);
    terminal->attributes().applySgr(0);
    terminal->startUp();
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(col(), 1);
    EXPECT_EQ(cellBackground(1, 1), kPalette[0]);
    EXPECT_FALSE(terminal->overlayVisible());
    EXPECT_EQ(terminal->lastSyncTick(), 5000u);
}

}  // namespace
}  // namespace tarvik::testing
