// The select-and-copy view: its snapshot of the screen's text, and the window while it
// shows (no menu, nothing sent, Enter or Escape closing it, Ctrl+C copying).
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTextCursor>
#include <array>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

class CopyViewTest : public WindowTest {
  protected:
    void SetUp() override {
        open();
        connectTo(pty);
    }
    std::string sent() { return pty.drain(std::chrono::milliseconds(50)); }
    void key(QWidget* to, QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers mods = {},
             const QString& text = {}) {
        QKeyEvent event(type, k, mods, text);
        QApplication::sendEvent(to, &event);
    }
    void openView() {
        window().contextMenu()->selectAndCopyAction()->trigger();
        ASSERT_TRUE(window().copyViewShown());
    }

    Pty pty;
};

TEST_F(CopyViewTest, SnapshotText) {
    using Grid = std::array<std::uint8_t, kCols * kRows>;
    struct Case {
        const char* name;
        std::string row1{}, row24{};  // the rest of the screen blank
        QString text;
    };
    const QString blanks22 = QString(22, QLatin1Char('\n'));
    const Case cases[] = {
        {.name = "empty screen", .text = QString(23, QLatin1Char('\n'))},
        {.name = "trailing blanks go",
         .row1 = "ab  c   ",
         .row24 = "end ",
         .text = "ab  c\n" + blanks22 + "end"},
        {.name = "control bytes are blanks",
         .row1 = std::string("a\x01\x1b"
                             "b\x1f",
                             5),
         .text = "a  b\n" + blanks22},
        {.name = "bytes from 128 as the screen shows them",
         .row1 = "\xb0\xc4\xe9\x80",
         .text = QString::fromUtf8("░─Θ\u00c7\n") + blanks22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        grid.fill(' ');
        std::copy(c.row1.begin(), c.row1.end(), grid.begin());
        std::copy(c.row24.begin(), c.row24.end(), grid.begin() + 23 * kCols);
        EXPECT_EQ(screenText(grid, session().glyphs()), c.text);
    }
}

TEST_F(CopyViewTest, ShowsASnapshotOverTheTextLayer) {
    receive("Hello   \r\nworld");
    openView();
    CopyView* view = window().copyView();
    EXPECT_EQ(view->toPlainText(), "Hello\nworld" + QString(22, QLatin1Char('\n')));
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->geometry(), window().textView()->geometry());
    EXPECT_EQ(view->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(view->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(view->font().family(), session().glyphs().font().family());
    EXPECT_EQ(view->toolTip(),
              "Select the text you want to copy using the mouse,\n"
              "then press control-C to copy it to the clipboard.\n"
              "When finished, press ENTER to exit this view.");

    // The screen goes on underneath; the view keeps its snapshot.
    receive("\r\nmore");
    EXPECT_EQ(row(3), "more");
    EXPECT_EQ(view->toPlainText().section(QLatin1Char('\n'), 2, 2), "");
}

TEST_F(CopyViewTest, NoMenuNoShortcutAndNothingSentWhileItShows) {
    receive("\x10PLOT 1,1\r");
    window().show();
    openView();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 40), QPoint(5, 40));
    QApplication::sendEvent(&window(), &menuEvent);
    EXPECT_FALSE(window().contextMenu()->isVisible());

    for (QWidget* to :
         {static_cast<QWidget*>(window().copyView()), static_cast<QWidget*>(&window())}) {
        key(to, QEvent::KeyPress, Qt::Key_B, {}, "b");
        key(to, QEvent::KeyPress, Qt::Key_Up);
        key(to, QEvent::KeyRelease, Qt::Key_F2);
        key(to, QEvent::KeyRelease, Qt::Key_C, Qt::AltModifier);
        key(to, QEvent::KeyRelease, Qt::Key_A, Qt::AltModifier);
    }
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(terminal().overlayVisible());
    EXPECT_TRUE(window().copyViewShown());
}

TEST_F(CopyViewTest, EnterOrEscapeReleasedClosesItAndSendsNothing) {
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
        openView();
        QTest::keyClick(window().copyView(), k);
        EXPECT_FALSE(window().copyViewShown());
        EXPECT_FALSE(window().copyView()->isEnabled());
        EXPECT_TRUE(window().copyView()->toPlainText().isEmpty());
        EXPECT_EQ(sent(), "");
    }
    // The release of the Enter that chose the menu entry, pressed before the view opened,
    // leaves it open.
    openView();
    key(window().copyView(), QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_TRUE(window().copyViewShown());
    QTest::keyClick(window().copyView(), Qt::Key_Escape);
    EXPECT_FALSE(window().copyViewShown());

    // The menu and the keys are back.
    QTest::keyClick(&window(), Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(sent(), "x");
}

TEST_F(CopyViewTest, CtrlCCopiesTheSelection) {
    receive("copy me please");
    window().show();
    openView();
    CopyView* view = window().copyView();
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "me");
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(window().copyViewShown());
}

}  // namespace
}  // namespace tarvik::testing
