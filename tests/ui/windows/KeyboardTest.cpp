// Typing into the main window: characters, cursor keys and function keys, as Qt delivers
// them, through a real port to a pseudo-terminal.
#include <QKeyEvent>
#include <QTest>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

class Keyboard : public WindowTest {
  protected:
    void SetUp() override {
        open();
        connectTo(pty);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {},
               bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, mods, text, autoRepeat);
        QApplication::sendEvent(form1.get(), &event);
    }
    void release(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                 bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(form1.get(), &event);
    }
    std::string sent() { return pty.drain(std::chrono::milliseconds(50)); }

    Pty pty;
};

TEST_F(Keyboard, TypedCharactersGoOutAsOneByte) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        std::string bytes;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", "a"},
        {Qt::Key_Return, Qt::NoModifier, "\r", "\r"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", "\r"},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", "\b"},
        {Qt::Key_Tab, Qt::NoModifier, "\t", "\t"},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", "\x1b"},
        {Qt::Key_C, Qt::ControlModifier, "\x03", "\x03"},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", "\x7f"},
        {Qt::Key_Up, Qt::NoModifier, "", "\x1b[A"},
        {Qt::Key_Up, Qt::ShiftModifier, "", "\x1b[A"},
        {Qt::Key_PageDown, Qt::NoModifier, "", "\x1b[6~"},
        {Qt::Key_Insert, Qt::NoModifier, "", "\x1b[2~"},
    };
    for (const Case& c : cases) {
        press(c.key, c.mods, c.text);
        EXPECT_EQ(sent(), c.bytes) << c.bytes;
    }
    form1->onPollTick();
    EXPECT_EQ(form1->positionLabel->text().right(6), "key=03");  // Ctrl+C was the last character
    EXPECT_EQ(row(1), "");  // only the device's echo would show anything
}

TEST_F(Keyboard, TabDoesNotMoveTheFocus) {
    form1->show();
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    form1->setFocus();
    QTest::keyClick(form1.get(), Qt::Key_Tab);
    EXPECT_EQ(sent(), "\t");
    EXPECT_TRUE(form1->hasFocus());
}

TEST_F(Keyboard, CursorKeysRepeatFunctionKeysGoOnceOnRelease) {
    press(Qt::Key_Up);
    press(Qt::Key_Up, Qt::NoModifier, {}, true);
    press(Qt::Key_Up, Qt::NoModifier, {}, true);
    EXPECT_EQ(sent(), "\x1b[A\x1b[A\x1b[A");

    press(Qt::Key_F1);
    press(Qt::Key_F1, Qt::NoModifier, {}, true);
    release(Qt::Key_F1, Qt::NoModifier, true);
    EXPECT_EQ(sent(), "");
    release(Qt::Key_F1);
    EXPECT_EQ(sent(), "\x1b[11~");

    const std::tuple<Qt::Key, Qt::KeyboardModifiers, std::string> ups[] = {
        {Qt::Key_F5, Qt::ShiftModifier, "\x1b[28~"},
        {Qt::Key_F5, Qt::ShiftModifier | Qt::ControlModifier, "\x1b[28~"},
        {Qt::Key_F1, Qt::ShiftModifier, ""},
        {Qt::Key_F10, Qt::NoModifier, "\x1b[21~"},
        {Qt::Key_F12, Qt::NoModifier, "\x1b[24~"},
        {Qt::Key_Alt, Qt::AltModifier, ""},
    };
    for (const auto& [key, mods, bytes] : ups) {
        release(key, mods);
        EXPECT_EQ(sent(), bytes) << bytes;
    }
}

TEST_F(Keyboard, NothingIsSentWhileAPasteRunsButTheKeyIsNoted) {
    form1->paste.pasteSize = 10;
    form1->paste.pastePos = 1;
    press(Qt::Key_B, Qt::NoModifier, "b");
    press(Qt::Key_Up);
    release(Qt::Key_F2);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(form1->lastKey, 'b');
    EXPECT_EQ(row(1), "");
}

TEST_F(Keyboard, NothingAtAllWhileTheSelectViewIsShown) {
    form1->copyView->show();
    press(Qt::Key_B, Qt::NoModifier, "b");
    press(Qt::Key_Up);
    release(Qt::Key_F2);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(form1->lastKey, 0);
}

TEST_F(Keyboard, OfflineTypingIsShownLocallyAndCheckingDropsIt) {
    form1->link().disconnect();
    press(Qt::Key_A, Qt::NoModifier, "a");
    press(Qt::Key_Up);
    EXPECT_EQ(row(1), "a");
    EXPECT_EQ(form1->terminal().screen().cursorCol(), 2);

    connectTo(pty);
    form1->link().setLinkState(LinkState::Checking);
    press(Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_EQ(row(1), "a");
    form1->link().setLinkState(LinkState::Online);
    EXPECT_EQ(sent(), "");
}

}  // namespace
}  // namespace tarvik::testing
