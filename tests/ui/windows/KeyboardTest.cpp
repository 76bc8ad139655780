// Typing into the main window: characters, cursor keys and function keys, as Qt delivers
// them, through a real port to a pseudo-terminal.
#include <QKeyEvent>
#include <QTest>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

// Feeds key events straight into the main window and compares the bytes that come out at the far
// end of the port. Each test starts connected to a fresh pseudo-terminal; press() and release()
// build the event, and sent() collects what has arrived since it was last called, so an assertion
// covers just the keys in between. Tests of offline and checking behaviour change the link
// themselves and then look at the screen as well.
class Keyboard : public WindowTest {
  protected:
    void SetUp() override {
        open();
        connectTo(pty);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {},
               bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, mods, text, autoRepeat);
        // sendEvent() runs the window's handler before it returns and does not take ownership, so
        // the event can live on the stack.
        QApplication::sendEvent(&window(), &event);
    }
    void release(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                 bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(&window(), &event);
    }
    std::string sent() { return pty.drain(std::chrono::milliseconds(50)); }

    Pty pty;
};

TEST_F(Keyboard, TypedCharactersGoOutAsOneByte) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        QString text{};  // what Qt gives the press as typed text
        std::string bytes;
    };
    // Rows with text expect that text back as one byte; rows without it expect the key's escape
    // sequence, the same for Up with or without Shift.
    const Case cases[] = {
        {.key = Qt::Key_A, .text = "a", .bytes = "a"},
        {.key = Qt::Key_Return, .text = "\r", .bytes = "\r"},
        {.key = Qt::Key_Enter, .mods = Qt::KeypadModifier, .text = "\r", .bytes = "\r"},
        {.key = Qt::Key_Backspace, .text = "\b", .bytes = "\b"},
        {.key = Qt::Key_Tab, .text = "\t", .bytes = "\t"},
        {.key = Qt::Key_Escape, .text = "\x1b", .bytes = "\x1b"},
        {.key = Qt::Key_C, .mods = Qt::ControlModifier, .text = "\x03", .bytes = "\x03"},
        {.key = Qt::Key_Delete, .text = "\x7f", .bytes = "\x7f"},
        {.key = Qt::Key_Up, .bytes = "\x1b[A"},
        {.key = Qt::Key_Up, .mods = Qt::ShiftModifier, .bytes = "\x1b[A"},
        {.key = Qt::Key_PageDown, .bytes = "\x1b[6~"},
        {.key = Qt::Key_Insert, .bytes = "\x1b[2~"},
    };
    for (const Case& c : cases) {
        press(c.key, c.mods, c.text);
        EXPECT_EQ(sent(), c.bytes) << c.bytes;
    }
    // The tick refreshes the label. Delete and the cursor keys come after Ctrl+C in the table, yet
    // the noted key has to stay 03.
    session().onPollTick();
    EXPECT_EQ(status().positionLabel()->text().right(6),
              "key=03");    // Ctrl+C was the last character
    EXPECT_EQ(row(1), "");  // only the device's echo would show anything
}

TEST_F(Keyboard, TypedCharactersGoThroughTheScreensCodePageLikePastedText) {
    const QString cafe = QString::fromUtf8("é");
    press(Qt::Key_Eacute, Qt::NoModifier, cafe);
    // é is U+00E9 in Unicode but 0x82 in code page 437, so sending the Latin-1 byte would fail
    // here.
    EXPECT_EQ(sent(), "\x82");
    press(Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("€"));
    EXPECT_EQ(sent(), "") << "no code page 437 form";

    // Offline the byte is drawn, and the screen's text is the character typed.
    link().disconnect();
    press(Qt::Key_Eacute, Qt::NoModifier, cafe);
    EXPECT_EQ(row(1), "\x82");
    window().contextMenu()->selectAndCopyAction()->trigger();
    // row() gives screen bytes and the copy view Unicode, so 0x82 has to be turned back into é on
    // the way.
    EXPECT_EQ(window().copyView()->toPlainText().section(QLatin1Char('\n'), 0, 0), cafe);
}

TEST_F(Keyboard, TabDoesNotMoveTheFocus) {
    window().show();
    window().activateWindow();
    // hasFocus() can be true only in the active window, hence the wait before the key is clicked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().setFocus();
    QTest::keyClick(&window(), Qt::Key_Tab);
    EXPECT_EQ(sent(), "\t");
    EXPECT_TRUE(window().hasFocus());
}

TEST_F(Keyboard, CursorKeysRepeatFunctionKeysGoOnceOnRelease) {
    press(Qt::Key_Up);
    press(Qt::Key_Up, Qt::NoModifier, {}, true);
    press(Qt::Key_Up, Qt::NoModifier, {}, true);
    EXPECT_EQ(sent(), "\x1b[A\x1b[A\x1b[A");

    press(Qt::Key_F1);
    press(Qt::Key_F1, Qt::NoModifier, {}, true);
    // A held key can deliver releases too, marked as repeats; this one must not count as letting
    // F1 go.
    release(Qt::Key_F1, Qt::NoModifier, true);
    EXPECT_EQ(sent(), "");
    release(Qt::Key_F1);
    EXPECT_EQ(sent(), "\x1b[11~");

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        std::string bytes;
    } releases[] = {
        {.key = Qt::Key_F5, .mods = Qt::ShiftModifier, .bytes = "\x1b[28~"},
        {.key = Qt::Key_F5, .mods = Qt::ShiftModifier | Qt::ControlModifier, .bytes = "\x1b[28~"},
        {.key = Qt::Key_F1, .mods = Qt::ShiftModifier, .bytes = ""},
        {.key = Qt::Key_F10, .bytes = "\x1b[21~"},
        {.key = Qt::Key_F12, .bytes = "\x1b[24~"},
        {.key = Qt::Key_Alt, .mods = Qt::AltModifier, .bytes = ""},
    };
    // No press precedes these releases: the release alone decides what is sent, and Shift+F1 and
    // Alt give nothing.
    for (const auto& r : releases) {
        release(r.key, r.mods);
        EXPECT_EQ(sent(), r.bytes) << r.bytes;
    }
}

TEST_F(Keyboard, NothingIsSentWhileAPasteRunsButTheKeyIsNoted) {
    // No paste tick is called here, so none of the ten x's goes out and a byte at the device could
    // only come from the keys.
    session().paste().start(std::string(10, 'x'));
    press(Qt::Key_B, Qt::NoModifier, "b");
    press(Qt::Key_Up);
    release(Qt::Key_F2);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(session().lastKey(), 'b');
    EXPECT_EQ(row(1), "");
}

TEST_F(Keyboard, NothingAtAllWhileTheSelectViewIsShown) {
    window().copyView()->show();
    press(Qt::Key_B, Qt::NoModifier, "b");
    press(Qt::Key_Up);
    release(Qt::Key_F2);
    EXPECT_EQ(sent(), "");
    // 0 means that no key was noted, unlike during a paste.
    EXPECT_EQ(session().lastKey(), 0);
}

TEST_F(Keyboard, OfflineTypingIsShownLocallyAndCheckingDropsIt) {
    link().disconnect();
    press(Qt::Key_A, Qt::NoModifier, "a");
    press(Qt::Key_Up);
    EXPECT_EQ(row(1), "a");
    EXPECT_EQ(terminal().screen().cursorCol(), 2);

    connectTo(pty);
    link().setLinkState(LinkState::Checking);
    press(Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(row(1), "a");
    // Going back online shows that the c was dropped, not held back for later.
    link().setLinkState(LinkState::Online);
    EXPECT_EQ(sent(), "");
}

}  // namespace
}  // namespace tarvik::testing
