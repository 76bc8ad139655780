// The Alt shortcuts: each acts on the key's release while Alt is held, by the key and not
// the letter typed, and sends nothing; Ctrl with a letter still goes to the device.
#include <QApplication>
#include <QKeyEvent>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

class Shortcuts : public WindowTest {
  protected:
    void SetUp() override {
        open();
        connectTo(pty);
    }
    std::string sent() { return pty.drain(std::chrono::milliseconds(50)); }
    void press(Qt::Key k, Qt::KeyboardModifiers mods, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(&window(), &event);
    }
    void release(Qt::Key k, Qt::KeyboardModifiers mods) {
        QKeyEvent event(QEvent::KeyRelease, k, mods, QString());
        QApplication::sendEvent(&window(), &event);
    }
    // Alt+key as typed: down and up with Alt held (and Shift too, when asked).
    void altKey(Qt::Key k, bool shift = false) {
        const Qt::KeyboardModifiers mods =
            Qt::AltModifier | (shift ? Qt::ShiftModifier : Qt::NoModifier);
        press(k, mods, shift ? "X" : "x");
        release(k, mods);
    }
    void receiveUndrained(std::string_view bytes) {
        terminal().receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }

    Pty pty;
};

TEST_F(Shortcuts, EachShortcutActsAndSendsNothing) {
    receive("text\x10PLOT 2,2\r\x1b[5;9H");

    const std::size_t logged = terminal().log().lines().size();
    altKey(Qt::Key_Return);
    EXPECT_EQ(terminal().log().lines().size(), logged + 2);  // a separator, even hidden

    receiveUndrained("waiting");
    altKey(Qt::Key_A, true);  // Shift changes nothing
    EXPECT_TRUE(terminal().ring().empty());

    altKey(Qt::Key_B);
    EXPECT_EQ(link().breakTimer(), 0);

    altKey(Qt::Key_C);
    EXPECT_FALSE(terminal().overlayVisible());
    EXPECT_EQ(terminal().overlay().bitmap().at(2, 2), kBlackPixel);
    EXPECT_EQ(row(1), "text");

    altKey(Qt::Key_D);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(terminal().screen().cursorCol(), 9);

    session().paste().start("a long paste\r");
    ASSERT_TRUE(session().pasting());
    altKey(Qt::Key_Z);
    EXPECT_FALSE(session().pasting());

    EXPECT_EQ(sent(), "");
    EXPECT_EQ(session().lastKey(), 0);
}

TEST_F(Shortcuts, ResetPutsTheWindowsTerminalBack) {
    receive("\x1b[31;44m\x1b[5;10r\x1b[?9h\x10PLOT 1,1\rx\x1b[3");
    ASSERT_TRUE(terminal().mouseReporting());
    window().showLayers();
    receiveUndrained("waiting");
    session().paste().start("a long paste\r");
    altKey(Qt::Key_R);
    EXPECT_TRUE(terminal().ring().empty());
    EXPECT_FALSE(session().pasting());
    EXPECT_EQ(terminal().attributes().currentFg, 7);
    EXPECT_EQ(terminal().screen().marginBottom(), 24);
    EXPECT_FALSE(terminal().mouseReporting());
    EXPECT_FALSE(isShown(window().overlayView()));
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(terminal().screen().cursorCol(), 1);
    EXPECT_EQ(sent(), "");
    // The sequence begun before the reset ends after it.
    receive("2mgreen");
    EXPECT_EQ(row(1), "green");
    EXPECT_EQ(terminal().attributes().currentFg, 2);
}

TEST_F(Shortcuts, OnlyOnReleaseWithAltStillHeld) {
    receive("text");
    press(Qt::Key_D, Qt::AltModifier, "d");
    EXPECT_EQ(row(1), "text");           // not yet
    release(Qt::Key_D, Qt::NoModifier);  // Alt let go first
    EXPECT_EQ(row(1), "text");
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_D, Qt::AltModifier, QString(), true);
    QApplication::sendEvent(&window(), &repeat);
    EXPECT_EQ(row(1), "text");
    release(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(sent(), "");
}

TEST_F(Shortcuts, CtrlCIsNoShortcut) {
    receive("\x10PLOT 1,1\r");
    press(Qt::Key_C, Qt::ControlModifier, "\x03");
    release(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(sent(), "\x03");
    EXPECT_TRUE(terminal().overlayVisible());
}

}  // namespace
}  // namespace tarvik::testing
