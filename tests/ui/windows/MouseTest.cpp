// Mouse presses and the wheel on the main window, as Qt delivers them, reported to a
// pseudo-terminal.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

// Clicks, moves and turns the wheel over the shown window, then compares the reports that reach
// the pseudo-terminal or the cell named in the status line. A press is reported only after
// reporting() has played the device's part and switched it on, so tests that expect reports call
// it first. layer() turns a point on the text layer into window coordinates. The status label
// changes on a poll tick, so tests call onPollTick() before reading it.
class Mouse : public WindowTest {
  protected:
    void SetUp() override {
        open();
        window().show();
        connectTo(pty);
    }
    // The device turns reporting on in an encoding: 0 X10, 1 SGR, 2 URXVT.
    void reporting(int mode) {
        // Indexed by mode. X10 has no switch of its own here: turning SGR off leads back to it.
        const char* encodings[] = {"\x1b[?1006l", "\x1b[?1006h", "\x1b[?1015h"};
        receive(std::string("\x1b[?9h") + encodings[mode]);
        ASSERT_TRUE(terminal().mouseReporting());
        ASSERT_EQ(static_cast<int>(terminal().mouseEncoding()), mode);
    }
    void click(QWidget* on, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(on, button, Qt::NoModifier, at);
        // The tests expect one report for a whole click, so the release must send nothing.
        QTest::mouseRelease(on, button, Qt::NoModifier, at);
    }
    QPoint layer(int x, int y) { return window().textView()->pos() + QPoint(x, y); }
    std::string sent() { return pty.drain(std::chrono::milliseconds(50)); }

    Pty pty;
};

TEST_F(Mouse, CornersOfTheScreenInEachMode) {
    // X10 sends button, column and row as characters, each with 32 added: column 80 is 112, 'p',
    // and row 24 is 56, '8'. SGR writes plain decimals; URXVT writes decimals too but adds 32 to
    // the button.
    const struct {
        const char* name;
        int mode;
        const char* topLeft;
        const char* bottomRight;
    } cases[] = {
        {.name = "X10", .mode = 0, .topLeft = "\x1b[M !!", .bottomRight = "\x1b[M p8"},
        {.name = "SGR", .mode = 1, .topLeft = "\x1b[<0;1;1M", .bottomRight = "\x1b[<0;80;24M"},
        {.name = "URXVT", .mode = 2, .topLeft = "\x1b[32;1;1M", .bottomRight = "\x1b[32;80;24M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reporting(c.mode);
        click(&window(), layer(0, 0));
        EXPECT_EQ(sent(), c.topLeft);
        // The last pixel of the 640 x 288 layer: 639 / 8 = 79 and 287 / 12 = 23, so column 80, row
        // 24 counting from 1.
        click(&window(), layer(639, 287));
        EXPECT_EQ(sent(), c.bottomRight);
    }
    // Presses over the cell borders and off the screen.
    reporting(1);
    click(&window(), layer(7, 11));
    EXPECT_EQ(sent(), "\x1b[<0;1;1M");
    click(&window(), layer(8, 12));
    EXPECT_EQ(sent(), "\x1b[<0;2;2M");
    click(&window(), QPoint(5, 2));  // over the status line
    EXPECT_EQ(sent(), "");
}

TEST_F(Mouse, APressOnTheCursorBlockReportsTheCursorsCell) {
    reporting(1);
    receive("\x1b[5;1H");
    for (int i = 0; i < 80; ++i) terminal().showLocally('x');
    session().onPollTick();
    ASSERT_EQ(terminal().screen().cursorCol(), 81);
    window().cursorBlock()->show();
    // The point is in the block's own coordinates and would be cell (1,1) if read as the layer's.
    // The report names the cursor's cell instead, with column 81, one past the edge, brought back
    // to 80.
    click(window().cursorBlock(), QPoint(1, 1));
    EXPECT_EQ(sent(), "\x1b[<0;80;5M");
}

TEST_F(Mouse, NothingIsReportedUnlessEverythingAllowsIt) {
    click(&window(), layer(0, 0));  // reporting off
    reporting(0);
    click(&window(), layer(0, 0), Qt::MiddleButton);
    // Started after the middle click, so that click's silence is due to the button, and the next
    // one's to the paste.
    session().paste().start(std::string(5, 'x'));
    click(&window(), layer(0, 0));
    EXPECT_EQ(sent(), "");
}

TEST_F(Mouse, WheelSendsCursorKeysWhileOnline) {
    QWheelEvent up(QPointF(50, 50), window().mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // -240 is two wheel notches, yet one cursor key is expected: a key is sent per event, not per
    // notch.
    QWheelEvent down(QPointF(50, 50), window().mapToGlobal(QPointF(50, 50)), QPoint(),
                     QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window(), &up);
    QApplication::sendEvent(&window(), &down);
    EXPECT_EQ(sent(), "\x1b[A\x1b[B");
    link().disconnect();
    QApplication::sendEvent(&window(), &up);
    EXPECT_EQ(link().linkState(), LinkState::Offline);
}

TEST_F(Mouse, MovingOverTheScreenUpdatesTheCellOnly) {
    // 75 / 8 = 9 and 49 / 12 = 4, so column 10, row 5 counting from 1.
    QTest::mouseMove(&window(), layer(8 * 9 + 3, 12 * 4 + 1));
    session().onPollTick();
    EXPECT_EQ(status().mouseCellLabel()->text(), "(10,05)");
    EXPECT_EQ(sent(), "");
}

// The widgets over the window report the pointer in their own coordinates, measured as if
// from the text layer's corner; the cursor block stands for the cursor's cell.
TEST_F(Mouse, MovesOverTheWidgetsOnTheWindowReportTheirCells) {
    receive("\x1b[5;1H");
    for (int i = 0; i < 80; ++i) terminal().showLocally('x');
    window().contextMenu()->selectAndCopyAction()->trigger();
    ASSERT_TRUE(window().copyViewShown());
    const int top = window().textView()->y();
    // The copy view's point has top added because its y is measured from the text layer: 49
    // remains, which is row 5. The status field's y of 2 gives row 1, the lowest there is. The
    // block gives column 80 for a cursor in column 81.
    const struct {
        const char* name;
        QWidget* widget;
        QPoint at;
        const char* cell;
    } cases[] = {
        {"a status field", status().rxAgeLabel(), QPoint(8 * 3 + 1, 2), "(04,01)"},
        {"the copy view", window().copyView()->viewport(), QPoint(8 * 9 + 3, top + 12 * 4 + 1),
         "(10,05)"},
        {"the cursor block", window().cursorBlock(), QPoint(1, 1), "(80,05)"},
        {"the window", &window(), layer(8 * 2, 12 * 7), "(03,08)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMouseEvent move(QEvent::MouseMove, c.at, c.widget->mapToGlobal(c.at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // Delivered to the named widget directly, whichever widget lies on top at that point.
        QApplication::sendEvent(c.widget, &move);
        session().onPollTick();
        EXPECT_EQ(status().mouseCellLabel()->text(), c.cell);
    }
    EXPECT_EQ(sent(), "");
}

}  // namespace
}  // namespace tarvik::testing
