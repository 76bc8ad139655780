// Start-up and the status line of the main window.
#include <QTest>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

using startUp = WindowTest;

TEST_F(startUp, DefaultsWithNoSettings) {
    open();
    EXPECT_EQ(form1->cellWidth(), 8);
    EXPECT_EQ(form1->cellHeight(), 12);
    EXPECT_EQ(form1->textView->size(), QSize(640, 288));
    EXPECT_EQ(form1->overlayView->size(), QSize(640, 288));
    EXPECT_EQ(form1->textView->pos(), QPoint(0, form1->positionLabel->height() + 2));
    EXPECT_EQ(form1->overlayView->pos(), form1->textView->pos());
    EXPECT_EQ(form1->cursorBlock->size(), QSize(8, 12));
    EXPECT_EQ(form1->cursorBlock->pos(), form1->textView->pos());
    EXPECT_EQ(form1->terminal().attributes().defaultFg, 7);
    EXPECT_EQ(form1->terminal().attributes().dimMode, DimMode::Enabled);
    EXPECT_EQ(form1->windowTitle(), "Quenlin");
    EXPECT_EQ(form1->shortTitle, "Tarvik");
    EXPECT_FALSE(form1->overlayView->isVisibleTo(form1.get()));
    EXPECT_FALSE(form1->copyView->isVisibleTo(form1.get()));
    EXPECT_FALSE(form1->copyView->isEnabled());
    EXPECT_EQ(form1->pollTimer->interval(), 15);
    EXPECT_EQ(form1->drainTimer->interval(), 45);
    EXPECT_EQ(form1->pasteTimer->interval(), 100);
    EXPECT_EQ(form1->settleTimer->interval(), 1000);
    EXPECT_TRUE(form1->settleTimer->isSingleShot());
    EXPECT_FALSE(form1->settleTimer->isActive());
    // The window fits its controls and holds the whole screen.
    EXPECT_EQ(form1->minimumSize(), form1->maximumSize());
    EXPECT_GE(form1->width(), 640);

    form1->onPollTick();
    EXPECT_EQ(form1->windowTitle(), "Quenlin   (build: 25-nov-2017)      *** TEST VERSION ***");
    EXPECT_EQ(form1->shortTitle, "offline");
    for (QLabel* hidden : {form1->rxAgeLabel, form1->txAgeLabel, form1->onlineLabel,
                           form1->loggingLabel, form1->pasteLabel}) {
        EXPECT_FALSE(hidden->isVisibleTo(form1.get())) << hidden->objectName().toStdString();
    }
    EXPECT_EQ(form1->positionLabel->text(), "00  row=01  col=01  key=00");
    EXPECT_EQ(form1->ringFillLabel->text(), "00%");
    EXPECT_EQ(form1->mouseCellLabel->text(), "(01,01)");
}

TEST_F(startUp, EachSettingIsTakenOrRefusedOnItsOwn) {
    struct Case {
        QVariant fontSize, defaultFg, dimOption;
        int cellW, cellH, fg, dim;
    };
    const Case cases[] = {
        {12, 3, 1, 12, 16, 3, 1},        {14, 7, 2, 10, 18, 7, 2}, {10, 0, 3, 8, 12, 7, 0},
        {QVariant(), 8, 2, 8, 12, 7, 2},  // a good dimMode next to a missing size
        {"abc", "5", "x", 8, 12, 5, 0},
    };
    for (const Case& c : cases) {
        QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).clear();
        if (c.fontSize.isValid()) setSetting("FontSize", c.fontSize);
        setSetting("DefaultFG", c.defaultFg);
        setSetting("DimOption", c.dimOption);
        open();
        EXPECT_EQ(form1->cellWidth(), c.cellW) << c.fontSize.toString().toStdString();
        EXPECT_EQ(form1->cellHeight(), c.cellH);
        EXPECT_EQ(form1->textView->size(), QSize(80 * c.cellW, 24 * c.cellH));
        EXPECT_EQ(form1->terminal().attributes().defaultFg, c.fg);
        EXPECT_EQ(form1->terminal().attributes().currentFg, c.fg);
        EXPECT_EQ(static_cast<int>(form1->terminal().attributes().dimMode), c.dim);
    }
}

class StatusLine : public WindowTest {
  protected:
    void SetUp() override { open(); }
    Terminal& t() { return form1->terminal(); }
    std::string text(QLabel* label) { return label->text().toStdString(); }
    QColor background(QLabel* label) { return label->palette().color(QPalette::Window); }
};

TEST_F(StatusLine, ElapsedTimesSinceReceiveAndSend) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {7, "007ms"},     {999, "999ms"},   {1000, "01.0s"},
        {12345, "12.3s"}, {60998, "60.9s"}, {60999, ">1min"},
    };
    for (const auto& [ms, shown] : cases) {
        t().noteReceived(clock.ticks() - ms);
        t().noteSent(clock.ticks() - ms);
        form1->onPollTick();
        EXPECT_EQ(text(form1->rxAgeLabel), shown);
        EXPECT_EQ(text(form1->txAgeLabel), shown);
    }
}

TEST_F(StatusLine, RingFillAndItsColour) {
    const std::vector<std::uint8_t> bytes(65535, 'x');
    const std::tuple<std::size_t, const char*, QColor> cases[] = {
        {655, "00%", QColor(192, 192, 192)}, {656, "01%", QColor(192, 192, 192)},
        {6554, "10%", QColor(0, 255, 255)},  {26215, "40%", QColor(255, 255, 0)},
        {45876, "70%", QColor(255, 0, 0)},   {65535, "99%", QColor(255, 0, 0)},
    };
    for (const auto& [waiting, shown, colour] : cases) {
        t().discardReceived();
        t().receive({bytes.data(), waiting});
        form1->onPollTick();
        EXPECT_EQ(text(form1->ringFillLabel), shown) << waiting;
        EXPECT_EQ(background(form1->ringFillLabel), colour) << waiting;
    }
}

TEST_F(StatusLine, PasteQueueClampsAndShowsTheMode) {
    form1->onPollTick();
    EXPECT_FALSE(form1->pasteLabel->isVisibleTo(form1.get()));
    form1->paste.pasteSize = 2000000;
    form1->paste.pastePos = 1;
    t().noteSync(clock.ticks() - 500);
    form1->onPollTick();
    EXPECT_TRUE(form1->pasteLabel->isVisibleTo(form1.get()));
    EXPECT_EQ(text(form1->pasteLabel), "[999999]");
    EXPECT_EQ(background(form1->pasteLabel), QColor(0, 255, 255));
    form1->paste.pasteSize = 1234;
    t().noteSync(clock.ticks() - 501);
    form1->onPollTick();
    EXPECT_EQ(text(form1->pasteLabel), "[001233]");
    EXPECT_EQ(background(form1->pasteLabel), QColor(0, 255, 0));
}

TEST_F(StatusLine, CursorTextAndBlock) {
    t().showLocally('A');
    form1->lastKey = 0x0D;
    form1->onPollTick();
    EXPECT_EQ(text(form1->positionLabel), "41  row=01  col=02  key=0D");
    const QPoint origin = form1->textView->pos();
    EXPECT_EQ(form1->cursorBlock->pos(), origin + QPoint(8, 0));

    // A pending wrap shows as column 81 and puts the block over column 80.
    t().feed(0x1b);
    for (char c : std::string_view("[24;1H")) t().feed(static_cast<std::uint8_t>(c));
    for (int i = 0; i < 80; ++i) t().showLocally('x');
    form1->onPollTick();
    EXPECT_EQ(text(form1->positionLabel), "78  row=24  col=81  key=0D");
    EXPECT_EQ(form1->cursorBlock->pos(), origin + QPoint(79 * 8, 23 * 12));
}

TEST_F(StatusLine, CursorBlinksUnlessSomethingWasDrawn) {
    clock.set(10000);  // first half of a second: shown
    form1->onPollTick();
    EXPECT_TRUE(form1->cursorBlock->isVisibleTo(form1.get()));
    clock.set(10500);
    form1->onPollTick();
    EXPECT_FALSE(form1->cursorBlock->isVisibleTo(form1.get()));
    clock.set(11000);
    form1->onPollTick();
    EXPECT_TRUE(form1->cursorBlock->isVisibleTo(form1.get()));
    // Output in the shown half keeps the block through the next half.
    t().showLocally('a');
    clock.set(11500);
    form1->onPollTick();
    EXPECT_TRUE(form1->cursorBlock->isVisibleTo(form1.get()));
    clock.set(12000);
    form1->onPollTick();
    clock.set(12500);
    form1->onPollTick();
    EXPECT_FALSE(form1->cursorBlock->isVisibleTo(form1.get()));
}

TEST_F(StatusLine, MouseCellIsLimitedToTheScreen) {
    const QPoint origin = form1->textView->pos();
    form1->onMouseMove(form1.get(), origin.x() + 639, origin.y() + 287 + 120);
    form1->onPollTick();
    EXPECT_EQ(text(form1->mouseCellLabel), "(80,24)");
    form1->onMouseMove(form1.get(), origin.x() + 8 * 6 + 7, origin.y() + 12 * 2);
    form1->onPollTick();
    EXPECT_EQ(text(form1->mouseCellLabel), "(07,03)");
}

TEST_F(StatusLine, OverlayShowsAfterAGraphicsCommand) {
    t().receive(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("\x10PLOT 3,4\r"), 10));
    form1->onDrainTick();
    EXPECT_TRUE(form1->overlayView->isVisibleTo(form1.get()));
    // The overlay is shown with its black pixels transparent.
    EXPECT_EQ(form1->overlayView->image().pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(form1->overlayView->image().pixel(5, 5)), 0);
}

}  // namespace
}  // namespace tarvik::testing
