// The command window: the log follows the receive road while the window is shown.
#include <QScrollBar>
#include <QTest>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

// Sends byte sequences through the receive path and compares the command window's list and state
// line with what they should have logged. receive() hands bytes to the terminal and then runs one
// drain tick, so the list is current when shownLines() splits it into lines. The state line is
// read after a poll tick instead. The last test calls the line formatter directly and needs no
// window.
class CommandWindow : public WindowTest {
  protected:
    void SetUp() override { open(); }
    void receive(std::string_view bytes) {
        terminal().receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        session().onDrainTick();
    }
    QStringList shownLines() { return commandWindow().logList()->toPlainText().split('\n'); }
};

TEST_F(CommandWindow, RecordsOnlyWhileShown) {
    EXPECT_EQ(commandWindow().windowTitle(), "VT and GFX  Commands");
    receive("\x1b[2J");
    EXPECT_EQ(terminal().log().counter(), 0);

    window().commandWindowAction()->trigger();  // the menu entry
    EXPECT_TRUE(commandWindow().isVisible());
    receive("\x1b[2J\x1b[5q\x10PLOT 1,2\r");
    // The carriage return that ends PLOT is not part of its entry, and each of the three sequences
    // gets its own number and verdict.
    EXPECT_EQ(shownLines(), (QStringList{"000001  PASS: <ESC>[2J", "000002  FAIL: <ESC>[5q",
                                         "000003  PASS: <DLE>PLOT 1,2"}));

    // Closing hides it; what comes meanwhile is not counted, and reopening shows the list.
    commandWindow().close();
    EXPECT_FALSE(commandWindow().isVisible());
    receive("\x1b[H");
    program->showCommandWindow();
    receive("\x1b[K");
    // Three entries from before plus one: the ESC[H sent while the window was closed took no
    // number, so the new entry is 000004.
    EXPECT_EQ(shownLines().size(), 4);
    EXPECT_EQ(shownLines().last(), "000004  PASS: <ESC>[K");
}

TEST_F(CommandWindow, FollowsTheLogPastItsLengthAndStaysAtTheEnd) {
    program->showCommandWindow();
    std::string many;
    for (int i = 0; i < 400; ++i) many += "\x1b[H";
    for (int round = 0; round < 3; ++round) receive(many);
    QStringList lines = shownLines();
    // 1200 entries were made and the list keeps the last 999, so the first one left is 1200 - 999
    // + 1 = 202.
    ASSERT_EQ(lines.size(), 999);
    EXPECT_EQ(lines.first(), "000202  PASS: <ESC>[H");
    EXPECT_EQ(lines.last(), "001200  PASS: <ESC>[H");
    // A few more, in small steps, drop as many from the front.
    receive("\x1b[A\x1b[B");
    lines = shownLines();
    ASSERT_EQ(lines.size(), 999);
    EXPECT_EQ(lines.first(), "000204  PASS: <ESC>[H");
    EXPECT_EQ(lines.last(), "001202  PASS: <ESC>[B");
    const QScrollBar* bar = commandWindow().logList()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(CommandWindow, ASeparatorLeavesTheListWhereTheUserScrolledIt) {
    program->showCommandWindow();
    std::string many;
    for (int i = 0; i < 60; ++i) many += "\x1b[H";
    receive(many);
    QScrollBar* bar = commandWindow().logList()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_EQ(bar->value(), bar->maximum());
    // Both positions are away from the end, so a separator that scrolled the list would show.
    for (const int scrolledTo : {0, bar->maximum() / 2}) {
        SCOPED_TRACE(scrolledTo);
        bar->setValue(scrolledTo);
        QTest::keyClick(&window(), Qt::Key_Return, Qt::AltModifier);  // a separator
        EXPECT_EQ(shownLines().mid(shownLines().size() - 2),
                  (QStringList{"________________________", ""}));
        EXPECT_EQ(bar->value(), scrolledTo);
    }
    // The next entry scrolls to the end.
    receive("\x1b[H");
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(shownLines().last(), "000061  PASS: <ESC>[H");
}

TEST_F(CommandWindow, StatusShowsColoursMarginsAndMouseEncoding) {
    program->showCommandWindow();
    session().onPollTick();
    EXPECT_EQ(commandWindow().stateLabel()->text(), "FG=7  BG=0  TM=01  BM=24");
    // The colours 33 and 44 become FG=3 and BG=4, the margins 3;20 become TM and BM, and ?1006h
    // adds SGR.
    receive("\x1b[33;44m\x1b[3;20r\x1b[?9h\x1b[?1006h");
    session().onPollTick();
    EXPECT_EQ(commandWindow().stateLabel()->text(), "FG=3  BG=4  TM=03  BM=20  SGR");
}

TEST(CommandLogLine, ControlBytesShowAsTheirPictures) {
    EXPECT_EQ(logLineText(std::string("A\r\x1b\x7f") + char(0xC4)),
              QString::fromUtf8("A\u240D\u241B\u2421\u2500"));
}

}  // namespace
}  // namespace tarvik::testing
