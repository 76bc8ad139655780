// Mouse presses and the wheel on the main window, as Qt delivers them, reported to a
// pseudo-terminal.
#include <QTest>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

class Mouse : public WindowTest {
  protected:
    void SetUp() override {
        open();
        form1->show();
        connectTo(pty);
    }
    void reporting(int mode) {
        // As the host switches them: reporting on, then the encoding.
        const char* encoding[] = {"\x1b[?1006l", "\x1b[?1006h", "\x1b[?1015h"};
        for (const std::string_view s :
             {std::string_view("\x1b[?9h"), std::string_view(encoding[mode])})
            for (char c : s) form1->terminal().feed(static_cast<std::uint8_t>(c));
    }
    void click(QWidget* on, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(on, button, Qt::NoModifier, at);
        QTest::mouseRelease(on, button, Qt::NoModifier, at);
    }
    QPoint layer(int x, int y) { return form1->textView->pos() + QPoint(x, y); }
    std::string sent() { return pty.drain(std::chrono::milliseconds(50)); }

    Pty pty;
};

TEST_F(Mouse, CornersOfTheScreenInEachMode) {
    struct Case {
        int mode;
        const char* topLeft;
        const char* bottomRight;
    };
    const Case cases[] = {
        {0, "\x1b[M !!", "\x1b[M p8"},
        {1, "\x1b[<0;1;1M", "\x1b[<0;80;24M"},
        {2, "\x1b[32;1;1M", "\x1b[32;80;24M"},
    };
    for (const Case& c : cases) {
        reporting(c.mode);
        click(form1.get(), layer(0, 0));
        EXPECT_EQ(sent(), c.topLeft);
        click(form1.get(), layer(639, 287));
        EXPECT_EQ(sent(), c.bottomRight);
    }
    // Presses over the cell borders and off the screen.
    reporting(1);
    click(form1.get(), layer(7, 11));
    EXPECT_EQ(sent(), "\x1b[<0;1;1M");
    click(form1.get(), layer(8, 12));
    EXPECT_EQ(sent(), "\x1b[<0;2;2M");
    click(form1.get(), QPoint(5, 2));  // over the status line
    EXPECT_EQ(sent(), "");
}

TEST_F(Mouse, APressOnTheCursorBlockReportsTheCursorsCell) {
    reporting(1);
    for (char c : std::string_view("\x1b[5;1H"))
        form1->terminal().feed(static_cast<std::uint8_t>(c));
    for (int i = 0; i < 80; ++i) form1->terminal().showLocally('x');
    form1->onPollTick();
    ASSERT_EQ(form1->terminal().screen().cursorCol(), 81);
    form1->cursorBlock->show();
    click(form1->cursorBlock, QPoint(1, 1));
    EXPECT_EQ(sent(), "\x1b[<0;80;5M");
}

TEST_F(Mouse, NothingIsReportedUnlessEverythingAllowsIt) {
    click(form1.get(), layer(0, 0));  // reporting off
    reporting(0);
    click(form1.get(), layer(0, 0), Qt::MiddleButton);
    form1->paste.pastePos = 1;
    form1->paste.pasteSize = 5;
    click(form1.get(), layer(0, 0));
    EXPECT_EQ(sent(), "");
}

TEST_F(Mouse, WheelSendsCursorKeysWhileOnline) {
    QWheelEvent up(QPointF(50, 50), form1->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QWheelEvent down(QPointF(50, 50), form1->mapToGlobal(QPointF(50, 50)), QPoint(),
                     QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form1.get(), &up);
    QApplication::sendEvent(form1.get(), &down);
    EXPECT_EQ(sent(), "\x1b[A\x1b[B");
    form1->link().disconnect();
    QApplication::sendEvent(form1.get(), &up);
    EXPECT_EQ(form1->link().linkState(), LinkState::Offline);
}

TEST_F(Mouse, MovingOverTheScreenUpdatesTheCellOnly) {
    QTest::mouseMove(form1.get(), layer(8 * 9 + 3, 12 * 4 + 1));
    form1->onPollTick();
    EXPECT_EQ(form1->mouseCellLabel->text(), "(10,05)");
    EXPECT_EQ(sent(), "");
}

}  // namespace
}  // namespace tarvik::testing
