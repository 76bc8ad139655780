// The select-and-copy view: its snapshot of the screen's text, and the window while it
// shows (no menu, nothing sent, Enter or Escape closing it, Ctrl+C copying).
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>
#include <array>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

// Checks that the copy view holds a frozen copy of the terminal's text, keeps keys and wheel turns
// from the device while it is up, and hands them back once closed. SetUp opens the program and
// connects it to a pseudo-terminal; a test then puts text on the screen with receive(), calls
// openView(), and acts on the view or the window. The text has to arrive before openView(), since
// the snapshot does not follow the screen. An empty sent() afterwards shows that no input leaked
// to the device.
class CopyViewTest : public WindowTest {
  protected:
    void SetUp() override {
        open();
        connectTo(pty);
    }
    // Takes the bytes out of the pseudo-terminal, so a second call reports only what was sent
    // after the first.
    std::string sent() { return pty.drain(std::chrono::milliseconds(50)); }
    // Delivers a lone press or a lone release straight to the given widget, wherever the focus is.
    // QTest::keyClick always sends the pair, which would hide whether the press or the release
    // acts.
    void key(QWidget* to, QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers mods = {},
             const QString& text = {}) {
        QKeyEvent event(type, k, mods, text);
        QApplication::sendEvent(to, &event);
    }
    // The line at the view's top left corner.
    static QTextBlock topBlock(CopyView* view) {
        // The view keeps one text block per row, so the block number is the row counted from 0,
        // starting at the oldest history line.
        return view->cursorForPosition(QPoint(1, 1)).block();
    }
    // Goes through the menu's action without popping the menu up. The ASSERT leaves only this
    // helper when it fails; the calling test runs on.
    void openView() {
        window().contextMenu()->selectAndCopyAction()->trigger();
        ASSERT_TRUE(window().copyViewShown());
    }

    Pty pty;
};

TEST_F(CopyViewTest, SnapshotText) {
    using Grid = std::array<std::uint8_t, kCols * kRows>;
    // row1 and row24 are the raw bytes at the start of the first and last rows. The 24 rows are
    // joined by 23 line feeds with none at the end, so text in row 24 follows row 1 after one line
    // feed plus blanks22.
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
        {.name = "DEL and the no-break space draw blank and are spaces",
         .row1 = "a\x7f"
                 "b\xff"
                 "c\x7f\xff",
         .text = "a b c\n" + blanks22},
        {.name = "bytes from 128 as the screen shows them",
         .row1 = "\xb0\xc4\xe9\x80",
         .text = QString::fromUtf8("░─Θ\u00c7\n") + blanks22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        // The array starts out uninitialised, so each case needs the fill before its bytes go in.
        // Row 24 starts at index 23 * 80 = 1840.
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
    // Sections count from 0, so this is the third line, where the screen now shows "more" and the
    // snapshot is still blank.
    EXPECT_EQ(view->toPlainText().section(QLatin1Char('\n'), 2, 2), "");
}

TEST_F(CopyViewTest, NoMenuNoShortcutAndNothingSentWhileItShows) {
    // Brings up the overlay, so that the check at the end can tell whether one of the keys below
    // got through and hid it.
    receive("\x10PLOT 1,1\r");
    window().show();
    openView();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 40), QPoint(5, 40));
    QApplication::sendEvent(&window(), &menuEvent);
    EXPECT_FALSE(window().contextMenu()->isVisible());

    // The keys go to the view and also directly to the window, because the window has to hold them
    // back even when the view is not the one receiving them.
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
        // Closing also empties and disables the view, so the next opening starts from a fresh
        // snapshot.
        EXPECT_TRUE(window().copyView()->toPlainText().isEmpty());
        EXPECT_EQ(sent(), "");
    }
    // The release of the Enter that chose the menu entry, pressed before the view opened,
    // leaves it open.
    openView();
    // A release with no press before it in this view must not close it. The click on Escape below
    // sends both, and does.
    key(window().copyView(), QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_TRUE(window().copyViewShown());
    QTest::keyClick(window().copyView(), Qt::Key_Escape);
    EXPECT_FALSE(window().copyViewShown());

    // The menu and the keys are back.
    QTest::keyClick(&window(), Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(sent(), "x");
}

TEST_F(CopyViewTest, DraggingWithTheLeftButtonSelects) {
    receive("copy me please");
    window().show();
    openView();
    CopyView* view = window().copyView();
    QWidget* viewport = view->viewport();
    // The drag is worked out from the cell size: in "copy me please" the m is column 6 and the
    // blank after "me" is column 8, so going from left edge to left edge takes in exactly two
    // characters.
    const int w = session().glyphs().cellWidth();
    const int y = session().glyphs().cellHeight() / 2;
    // From the left edge of column 6 to the left edge of column 8, the button held.
    const auto mouse = [&](QEvent::Type type, int col, Qt::MouseButton button,
                           Qt::MouseButtons held) {
        // One pixel inside the cell's left edge, so the text cursor lands before that character
        // and not after it. Column 8 gives x = 7 * w + 1, which is text position 7.
        const QPointF at((col - 1) * w + 1, y);
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    // The events follow Qt's convention: a press counts its own button among those held, a move
    // names no button of its own, and a release no longer counts the button let go.
    mouse(QEvent::MouseButtonPress, 6, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, 7, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, 8, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 8, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view->textCursor().selectedText(), "me");
    // The status line still follows the pointer over the view.
    EXPECT_EQ(session().mouse().mouseCol, 8);

    // Emptied first, so that "me" can only have come from the Ctrl+C below.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "me");
}

// The screen's text, 80 different printable characters in every row, and the cells whose
// pixels differ between the screen and the view laid over it: the screen's white ink
// against the view's black, cell by cell.
class CopyViewCells : public CopyViewTest {
  protected:
    void fillScreen() {
        std::string text;
        for (int r = 0; r < kRows; ++r) {
            // The break goes before each row but the first. One after the last row would scroll
            // the top row off the screen.
            if (r > 0) text += "\r\n";
            // Codes run from 33 to 126, leaving out the space so that every cell has ink. Row 2
            // starts at 33 + 80 = 113, 'q', and wraps to '!' after 14 characters, so a row shifted
            // up or down would show.
            for (int c = 0; c < kCols; ++c) text += static_cast<char>(33 + (r * kCols + c) % 94);
        }
        receive(text);
    }

    // Returns one line of text per differing cell, and an empty list when the two pictures agree.
    // A wrong size is reported alone and at once, since comparing pixel by pixel would then read
    // outside one of the pictures.
    std::vector<std::string> cellsThatDiffer() {
        const TextLayer& layer = terminal().textLayer();
        const QImage view = window().copyView()->viewport()->grab().toImage();
        const int w = session().glyphs().cellWidth();
        const int h = session().glyphs().cellHeight();
        std::vector<std::string> differ;
        if (view.size() != QSize(layer.width(), layer.height())) {
            return {"the view is " + std::to_string(view.width()) + "x" +
                    std::to_string(view.height())};
        }
        int inked = 0;
        for (int row = 0; row < kRows; ++row) {
            for (int col = 0; col < kCols; ++col) {
                int wrong = 0;
                bool ink = false;
                for (int y = row * h; y < (row + 1) * h; ++y) {
                    for (int x = col * w; x < (col + 1) * w; ++x) {
                        const bool screenInk = layer.pixel(x, y) != kBlackPixel;
                        // The view draws black on a grey of 192, so 96, halfway between, separates
                        // ink from background. The screen has a black background, so there any
                        // other colour is ink.
                        const bool viewInk = qGray(view.pixel(x, y)) < 96;
                        ink = ink || screenInk;
                        if (screenInk != viewInk) ++wrong;
                    }
                }
                if (ink) ++inked;
                if (wrong > 0) {
                    differ.push_back("col " + std::to_string(col + 1) + " row " +
                                     std::to_string(row + 1) + ": " + std::to_string(wrong) +
                                     " pixels");
                }
            }
        }
        // Two blank pictures would agree everywhere. Requiring ink in all 80 * 24 = 1920 cells
        // keeps the test from passing on nothing.
        if (inked != kCols * kRows) differ.push_back(std::to_string(inked) + " cells with ink");
        return differ;
    }
};

TEST_F(CopyViewCells, EveryCharacterCoversItsCellOnTheScreen) {
    struct Case {
        const char* name;
        int preset = 0;     // a font size entry, or
        QFont manual = {};  // a manual font
        const char* width = "";
    };
    const Case cases[] = {
        {.name = "9pt", .preset = 9},
        {.name = "12pt", .preset = 12},
        {.name = "14pt", .preset = 14},
        {.name = "manual, 11 pixels wide",
         .manual = QFont(QStringLiteral("DejaVu Sans Mono"), 11),
         .width = "-11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.preset != 0) {
            program->actions().setPresetFont(c.preset);
        } else {
            // The font and the width answer are queued before setManualFont() runs, so that both
            // are waiting when it asks for them.
            services.fonts.push_back(c.manual);
            services.answers.push_back({true, QLatin1String(c.width)});
            program->actions().setManualFont();
        }
        fillScreen();
        openView();
        const std::vector<std::string> differ = cellsThatDiffer();
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(differ.empty())
            << differ.size() << " cells differ, the first " << differ.front();
        // Closed before the next size, so that each case opens the view anew with its own font and
        // text.
        QTest::keyClick(window().copyView(), Qt::Key_Escape);
    }
}

TEST_F(CopyViewTest, CtrlCCopiesTheSelection) {
    receive("copy me please");
    window().show();
    openView();
    CopyView* view = window().copyView();
    QTextCursor cursor = view->textCursor();
    // Positions count the gaps between characters from 0: "copy " takes up five, so 5 to 7 is
    // "me". Moving with KeepAnchor leaves the other end at 5 and makes the selection.
    cursor.setPosition(5);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "me");
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(window().copyViewShown());
}

TEST_F(CopyViewTest, TheLinesThatScrolledOffStandAboveTheScreenAndCanBeCopied) {
    window().show();
    std::string lines;
    for (int n = 1; n <= 40; ++n) lines += "line " + std::to_string(n) + "\r\n";
    receive(lines);
    ASSERT_EQ(terminal().screen().history().size(), 17u);
    openView();
    CopyView* view = window().copyView();
    QString expected;
    for (int n = 1; n <= 40; ++n) expected += "line " + QString::number(n) + "\n";
    EXPECT_EQ(view->toPlainText(), expected);

    // It opens on the screen's first row, lying over the text layer as without history.
    EXPECT_EQ(view->geometry(), window().textView()->geometry());
    EXPECT_EQ(topBlock(view).blockNumber(), 17);
    EXPECT_EQ(topBlock(view).text(), "line 18");

    // The wheel scrolls up into the history, and at the top it goes nowhere else.
    for (int turn = 0; turn < 20; ++turn) {
        // One notch up, 120 in Qt's units. Twenty notches pass the 17 history lines even at one
        // line a notch, so the last ones arrive with the view already at the top, where they must
        // not turn into cursor keys for the device.
        QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    }
    EXPECT_EQ(topBlock(view).blockNumber(), 0);
    EXPECT_EQ(sent(), "");

    // Ctrl+A takes everything, history and screen.
    QGuiApplication::clipboard()->clear();
    // The selection has to reach beyond the visible rows: the view is scrolled to the top here,
    // and the copy still ends with the screen's last row.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(window().copyViewShown());
}

TEST_F(CopyViewTest, HistoryOutlastsClearsAndResetsAndOutsideTheViewTheWheelStillSends) {
    std::string lines;
    for (int n = 1; n <= 30; ++n) lines += "line " + std::to_string(n) + "\r\n";
    receive(lines);
    terminal().clearText();
    // The literal is split because "\x1bc" would be read as a single hexadecimal escape.
    receive(
        "\x1b"
        "c");  // not a reset here: shown as text
    window().show();
    QTest::keyClick(&window(), Qt::Key_R, Qt::AltModifier);
    receive("after");
    openView();
    CopyView* view = window().copyView();
    const QStringList shown = view->toPlainText().split(QLatin1Char('\n'));
    // Seven history lines and the full 24 rows, blank ones included, since split() keeps empty
    // parts. "after" at index 7 is therefore the screen's first row.
    ASSERT_EQ(shown.size(), 7 + kRows);
    EXPECT_EQ(shown[0], "line 1");
    EXPECT_EQ(shown[6], "line 7");
    EXPECT_EQ(shown[7], "after");
    QTest::keyClick(view, Qt::Key_Escape);

    // Outside the view the wheel sends its cursor keys as ever.
    QWheelEvent wheel(QPointF(10, 40), window().mapToGlobal(QPointF(10, 40)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window(), &wheel);
    EXPECT_EQ(sent(), "\x1b[A");
}

}  // namespace
}  // namespace tarvik::testing
