// The status line of the main window: its eight fields as the session's state changes.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

class StatusLine : public WindowTest {
  protected:
    void SetUp() override { open(); }
    Terminal& t() { return terminal(); }
    std::string text(QLabel* label) { return label->text().toStdString(); }
    QColor background(QLabel* label) { return label->palette().color(QPalette::Window); }
    // A move of the pointer to `at` in the window, even beyond its edges.
    void moveMouse(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, window().mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window(), &move);
    }
    // A byte from the device and a key to it, then `ms` of quiet on the line.
    void quietFor(Pty& pty, std::uint32_t ms) {
        pty.send("x");
        session().onPollTick();
        session().typeByte('y');
        clock.advance(ms);
    }
};

TEST_F(StatusLine, ElapsedTimesSinceReceiveAndSend) {
    const struct {
        std::uint32_t ms;
        const char* text;
    } cases[] = {
        {.ms = 7, .text = "007ms"},     {.ms = 999, .text = "999ms"},
        {.ms = 1000, .text = "01.0s"},  {.ms = 12345, .text = "12.3s"},
        {.ms = 60998, .text = "60.9s"}, {.ms = 60999, .text = ">1min"},
    };
    Pty pty;
    connectTo(pty);
    for (const auto& c : cases) {
        quietFor(pty, c.ms);
        session().onPollTick();
        EXPECT_EQ(text(status().rxAgeLabel()), c.text);
        EXPECT_EQ(text(status().txAgeLabel()), c.text);
    }
}

TEST_F(StatusLine, FieldsThatFitTheirTextKeepFittingIt) {
    const QLabel* fitting[] = {status().positionLabel(), status().rxAgeLabel(),
                               status().txAgeLabel(), status().mouseCellLabel()};
    const std::uint32_t ages[] = {7, 999, 1000, 60999, 5};
    Pty pty;
    connectTo(pty);
    for (std::uint32_t ms : ages) {
        quietFor(pty, ms);
        receive("Wi\r\n");
        session().onDrainTick();
        session().onPollTick();
        for (const QLabel* label : fitting) {
            SCOPED_TRACE(label->objectName().toStdString() + " " + std::to_string(ms));
            EXPECT_EQ(label->width(), label->sizeHint().width());
        }
    }
}

TEST_F(StatusLine, RingFillAndItsColour) {
    const std::vector<std::uint8_t> bytes(65535, 'x');
    const QColor silver(192, 192, 192), aqua(0, 255, 255), yellow(255, 255, 0), red(255, 0, 0);
    const struct {
        std::size_t waiting;
        const char* text;
        QColor colour;
    } cases[] = {
        {.waiting = 655, .text = "00%", .colour = silver},
        {.waiting = 656, .text = "01%", .colour = silver},
        {.waiting = 6554, .text = "10%", .colour = aqua},
        {.waiting = 26215, .text = "40%", .colour = yellow},
        {.waiting = 45876, .text = "70%", .colour = red},
        {.waiting = 65535, .text = "99%", .colour = red},
    };
    for (const auto& c : cases) {
        t().discardReceived();
        t().receive({bytes.data(), c.waiting});
        session().onPollTick();
        EXPECT_EQ(text(status().ringFillLabel()), c.text) << c.waiting;
        EXPECT_EQ(background(status().ringFillLabel()), c.colour) << c.waiting;
    }
}

TEST_F(StatusLine, PasteQueueClampsAndShowsTheMode) {
    session().onPollTick();
    EXPECT_FALSE(isShown(status().pasteLabel()));
    // The start, long ago, and an accepted sequence now: the latest sign of sync counts.
    clock.advance(10000);
    session().paste().start(std::string(2000000, 'x'));
    receive("\x1b[m");
    clock.advance(500);
    session().onPollTick();
    EXPECT_TRUE(isShown(status().pasteLabel()));
    EXPECT_EQ(text(status().pasteLabel()), "[999999]");
    EXPECT_EQ(background(status().pasteLabel()), QColor(0, 255, 255));
    session().paste().start(std::string(1234, 'x'));
    receive("\x1b[m");
    clock.advance(501);
    session().onPollTick();
    EXPECT_EQ(text(status().pasteLabel()), "[001233]");
    EXPECT_EQ(background(status().pasteLabel()), QColor(0, 255, 0));
}

TEST_F(StatusLine, CursorTextAndBlock) {
    session().typeByte('\r');  // offline: a carriage return on the screen, at column 1
    t().showLocally('A');
    session().onPollTick();
    EXPECT_EQ(text(status().positionLabel()), "41  row=01  col=02  key=0D");
    const QPoint origin = window().textView()->pos();
    EXPECT_EQ(window().cursorBlock()->pos(), origin + QPoint(8, 0));

    // A pending wrap shows as column 81 and puts the block over column 80.
    receive("\x1b[24;1H");
    for (int i = 0; i < 80; ++i) t().showLocally('x');
    session().onPollTick();
    EXPECT_EQ(text(status().positionLabel()), "78  row=24  col=81  key=0D");
    EXPECT_EQ(window().cursorBlock()->pos(), origin + QPoint(79 * 8, 23 * 12));
}

TEST_F(StatusLine, CursorBlinksUnlessSomethingWasDrawn) {
    clock.set(10000);  // first half of a second: shown
    session().onPollTick();
    EXPECT_TRUE(isShown(window().cursorBlock()));
    clock.set(10500);
    session().onPollTick();
    EXPECT_FALSE(isShown(window().cursorBlock()));
    clock.set(11000);
    session().onPollTick();
    EXPECT_TRUE(isShown(window().cursorBlock()));
    // Output in the shown half keeps the block through the next half.
    t().showLocally('a');
    clock.set(11500);
    session().onPollTick();
    EXPECT_TRUE(isShown(window().cursorBlock()));
    clock.set(12000);
    session().onPollTick();
    clock.set(12500);
    session().onPollTick();
    EXPECT_FALSE(isShown(window().cursorBlock()));
}

TEST_F(StatusLine, MouseCellIsLimitedToTheScreen) {
    const QPoint origin = window().textView()->pos();
    moveMouse(origin + QPoint(639, 287 + 120));
    session().onPollTick();
    EXPECT_EQ(text(status().mouseCellLabel()), "(80,24)");
    moveMouse(origin + QPoint(8 * 6 + 7, 12 * 2));
    session().onPollTick();
    EXPECT_EQ(text(status().mouseCellLabel()), "(07,03)");
}

TEST_F(StatusLine, OverlayShowsAfterAGraphicsCommand) {
    // Until something is drawn on it, the overlay has no picture of its own to keep, even
    // after the start-up's clear and a clear of the overlay.
    EXPECT_TRUE(window().overlayView()->image().isNull());
    program->actions().clearOverlay();
    window().showLayers();
    EXPECT_TRUE(window().overlayView()->image().isNull());
    t().receive(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("\x10PLOT 3,4\r"), 10));
    session().onDrainTick();
    EXPECT_TRUE(isShown(window().overlayView()));
    // The overlay is shown with its black pixels transparent.
    EXPECT_EQ(window().overlayView()->image().pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(window().overlayView()->image().pixel(5, 5)), 0);
}

TEST_F(StatusLine, ABellThatCannotSoundFlashesTheLineForATenthOfASecond) {
    const struct {
        const char* name;
        bool toneSounds;
    } cases[] = {{"no tone can sound", false}, {"the tone sounds", true}};
    QWidget* flash = status().bellFlash();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.toneSounds = c.toneSounds;
        const int bellsBefore = services.bells;
        clock.advance(1000);
        t().receive(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("\a"), 1));
        session().onDrainTick();
        EXPECT_EQ(services.bells, bellsBefore + 1);
        session().onPollTick();
        const bool flashes = !c.toneSounds;
        EXPECT_EQ(isShown(flash), flashes);
        if (flashes) {
            // Over every field, from the left edge across the line.
            EXPECT_EQ(flash->geometry(), QRect(0, 0, status().right() + 1, status().height()));
            EXPECT_GT(flash->geometry().right(), status().mouseCellLabel()->geometry().left());
        }
        clock.advance(99);
        session().onPollTick();
        EXPECT_EQ(isShown(flash), flashes);
        clock.advance(1);
        session().onPollTick();
        EXPECT_FALSE(isShown(flash));
    }
}

}  // namespace
}  // namespace tarvik::testing
