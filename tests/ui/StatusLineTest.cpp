// Start-up and the status line of the main window.
#include <QTest>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

using StartUp = WindowTest;

// Checks the main window by setting its state directly, calling its timer handlers by hand and
// reading the widgets afterwards. A test stores settings first, then calls open(), and only then
// uses form1. Changes to the terminal, the paste counters or the fake clock are checked in the
// labels after a call of Timer1Timer(), so each check follows such a call.
TEST_F(StartUp, DefaultsWithNoSettings) {
    open();
    EXPECT_EQ(form1->cellWidth(), 8);
    EXPECT_EQ(form1->cellHeight(), 12);
    // 80 columns of 8 pixels and 24 rows of 12 make 640 by 288.
    EXPECT_EQ(form1->Image1->size(), QSize(640, 288));
    EXPECT_EQ(form1->Image2->size(), QSize(640, 288));
    EXPECT_EQ(form1->Image1->pos(), QPoint(0, form1->Label1->height() + 2));
    EXPECT_EQ(form1->Image2->pos(), form1->Image1->pos());
    EXPECT_EQ(form1->Cursor->size(), QSize(8, 12));
    EXPECT_EQ(form1->Cursor->pos(), form1->Image1->pos());
    EXPECT_EQ(form1->terminal().attrs.DefaultFg, 7);
    EXPECT_EQ(form1->terminal().attrs.DimOption, 0);
    EXPECT_EQ(form1->windowTitle(), "Quenlin");
    EXPECT_EQ(form1->ApplicationTitle, "Tarvik");
    // isVisibleTo() tells whether the widget would show if the window did, so the check does not
    // depend on the window being on screen.
    EXPECT_FALSE(form1->Image2->isVisibleTo(form1.get()));
    EXPECT_FALSE(form1->Memo1->isVisibleTo(form1.get()));
    EXPECT_FALSE(form1->Memo1->isEnabled());
    EXPECT_EQ(form1->Timer1->interval(), 15);
    EXPECT_EQ(form1->Timer2->interval(), 45);
    EXPECT_EQ(form1->Timer3->interval(), 100);
    EXPECT_EQ(form1->Timer4->interval(), 1000);
    EXPECT_TRUE(form1->Timer4->isSingleShot());
    EXPECT_FALSE(form1->Timer4->isActive());
    // The window fits its controls and holds the whole screen.
    EXPECT_EQ(form1->minimumSize(), form1->maximumSize());
    EXPECT_GE(form1->width(), 640);

    form1->Timer1Timer();
    EXPECT_EQ(form1->windowTitle(), "Quenlin   (build: 25-nov-2017)      *** TEST VERSION ***");
    EXPECT_EQ(form1->ApplicationTitle, "offline");
    for (QLabel* hidden : {form1->Label2, form1->Label3, form1->Label5, form1->Label6, form1->Label7}) {
        EXPECT_FALSE(hidden->isVisibleTo(form1.get())) << hidden->objectName().toStdString();
    }
    EXPECT_EQ(form1->Label1->text(), "00  row=01  col=01  key=00");
    EXPECT_EQ(form1->Label4->text(), "00%");
    EXPECT_EQ(form1->Label8->text(), "(01,01)");
}

TEST_F(StartUp, EachSettingIsTakenOrRefusedOnItsOwn) {
    struct Case {
        QVariant fontSize, defaultFg, dimOption;
        int cellW, cellH, fg, dim;
    };
    // A refused value falls back to its default without touching the others: row 3 has a size, a
    // colour and a dim option that are all refused, giving 8x12, 7 and 0, while row 5 keeps the
    // colour "5", a number given as text, between two refused values.
    const Case cases[] = {
        {12, 3, 1, 12, 16, 3, 1},
        {14, 7, 2, 10, 18, 7, 2},
        {10, 0, 3, 8, 12, 7, 0},
        {QVariant(), 8, 2, 8, 12, 7, 2},  // a good DimOption next to a missing size
        {"abc", "5", "x", 8, 12, 5, 0},
    };
    for (const Case& c : cases) {
        // Each row starts from empty settings; otherwise row 4, which stores no FontSize, could
        // find the one from row 3 instead of none.
        QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).clear();
        if (c.fontSize.isValid()) setSetting("FontSize", c.fontSize);
        setSetting("DefaultFG", c.defaultFg);
        setSetting("DimOption", c.dimOption);
        open();
        EXPECT_EQ(form1->cellWidth(), c.cellW) << c.fontSize.toString().toStdString();
        EXPECT_EQ(form1->cellHeight(), c.cellH);
        EXPECT_EQ(form1->Image1->size(), QSize(80 * c.cellW, 24 * c.cellH));
        EXPECT_EQ(form1->terminal().attrs.DefaultFg, c.fg);
        EXPECT_EQ(form1->terminal().attrs.CurrentFg, c.fg);
        EXPECT_EQ(form1->terminal().attrs.DimOption, c.dim);
    }
}

// Opens a window for every test. t() refers to the terminal inside that window, so changes made
// through it are what the next timer call shows.
class StatusLine : public WindowTest {
  protected:
    void SetUp() override { open(); }
    Terminal& t() { return form1->terminal(); }
    std::string text(QLabel* label) { return label->text().toStdString(); }
    QColor background(QLabel* label) { return label->palette().color(QPalette::Window); }
};

TEST_F(StatusLine, ElapsedTimesSinceReceiveAndSend) {
    // Tenths are cut, not rounded: 12345 ms shows as 12.3s and 60998 ms as 60.9s. From 60999 ms
    // the label gives up counting.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {7, "007ms"}, {999, "999ms"}, {1000, "01.0s"}, {12345, "12.3s"}, {60998, "60.9s"}, {60999, ">1min"},
    };
    for (const auto& [ms, shown] : cases) {
        t().ticks.LastRxTick = clock.ticks() - ms;
        t().ticks.LastTxTick = clock.ticks() - ms;
        form1->Timer1Timer();
        EXPECT_EQ(text(form1->Label2), shown);
        EXPECT_EQ(text(form1->Label3), shown);
    }
}

TEST_F(StatusLine, RingFillAndItsColour) {
    const std::vector<std::uint8_t> bytes(65535, 'x');
    // The fill is a whole percentage of 65536, rounded down: 655 bytes are 0.9995 % and show 00%,
    // 656 are just over 1 %, and 65535 still show 99%. The rows at 10, 40 and 70 % use the
    // smallest count that reaches each colour.
    const std::tuple<std::size_t, const char*, QColor> cases[] = {
        {655, "00%", QColor(192, 192, 192)}, {656, "01%", QColor(192, 192, 192)},
        {6554, "10%", QColor(0, 255, 255)},  {26215, "40%", QColor(255, 255, 0)},
        {45876, "70%", QColor(255, 0, 0)},   {65535, "99%", QColor(255, 0, 0)},
    };
    for (const auto& [waiting, shown, colour] : cases) {
        // Moving the tail up to the head empties the ring; without this the rows would add up, to
        // 655 + 656 bytes at the second one.
        t().ring.RxTail = t().ring.RxHead;
        t().ReceiveBytes({bytes.data(), waiting});
        form1->Timer1Timer();
        EXPECT_EQ(text(form1->Label4), shown) << waiting;
        EXPECT_EQ(background(form1->Label4), colour) << waiting;
    }
}

TEST_F(StatusLine, PasteQueueClampsAndShowsTheMode) {
    form1->Timer1Timer();
    EXPECT_FALSE(form1->Label7->isVisibleTo(form1.get()));
    form1->paste.PasteSize = 2000000;
    form1->paste.PastePos = 1;
    // The colour changes between 500 and 501 ms since the last sync tick, so both sides of that
    // limit are tried.
    t().ticks.LastSyncTick = clock.ticks() - 500;
    form1->Timer1Timer();
    EXPECT_TRUE(form1->Label7->isVisibleTo(form1.get()));
    // The number is size minus position, held to six digits: 2000000 - 1 is cut to 999999, while
    // 1234 - 1 below shows as 001233.
    EXPECT_EQ(text(form1->Label7), "[999999]");
    EXPECT_EQ(background(form1->Label7), QColor(0, 255, 255));
    form1->paste.PasteSize = 1234;
    t().ticks.LastSyncTick = clock.ticks() - 501;
    form1->Timer1Timer();
    EXPECT_EQ(text(form1->Label7), "[001233]");
    EXPECT_EQ(background(form1->Label7), QColor(0, 255, 0));
}

TEST_F(StatusLine, CursorTextAndBlock) {
    t().screen.TermPutChar('A');
    form1->LastKey = 0x0D;
    form1->Timer1Timer();
    // 41 is the hex code of the 'A' just written, not of the cell under the cursor, which has
    // already moved to column 2.
    EXPECT_EQ(text(form1->Label1), "41  row=01  col=02  key=0D");
    const QPoint origin = form1->Image1->pos();
    EXPECT_EQ(form1->Cursor->pos(), origin + QPoint(8, 0));

    // A pending wrap shows as column 81 and puts the block over column 80.
    t().screen.SetCursor(1, 24);
    // The 80th character fills the last column without scrolling or moving to a new line, leaving
    // the wrap pending.
    for (int i = 0; i < 80; ++i) t().screen.TermPutChar('x');
    form1->Timer1Timer();
    EXPECT_EQ(text(form1->Label1), "78  row=24  col=81  key=0D");
    EXPECT_EQ(form1->Cursor->pos(), origin + QPoint(79 * 8, 23 * 12));
}

TEST_F(StatusLine, CursorBlinksUnlessSomethingWasDrawn) {
    clock.set(10000);  // first half of a second: shown
    form1->Timer1Timer();
    EXPECT_TRUE(form1->Cursor->isVisibleTo(form1.get()));
    clock.set(10500);
    form1->Timer1Timer();
    EXPECT_FALSE(form1->Cursor->isVisibleTo(form1.get()));
    clock.set(11000);
    form1->Timer1Timer();
    EXPECT_TRUE(form1->Cursor->isVisibleTo(form1.get()));
    // Output in the shown half keeps the block through the next half.
    t().screen.TermPutChar('a');
    clock.set(11500);
    form1->Timer1Timer();
    EXPECT_TRUE(form1->Cursor->isVisibleTo(form1.get()));
    // Nothing is drawn during this shown half, so the block goes off again in the next one, at
    // 12500.
    clock.set(12000);
    form1->Timer1Timer();
    clock.set(12500);
    form1->Timer1Timer();
    EXPECT_FALSE(form1->Cursor->isVisibleTo(form1.get()));
}

TEST_F(StatusLine, MouseCellIsLimitedToTheScreen) {
    const QPoint origin = form1->Image1->pos();
    // The x of 639 falls in column 639 / 8 + 1 = 80. The y of 407 would be row 34 and is held to
    // 24.
    form1->FormMouseMove(form1.get(), origin.x() + 639, origin.y() + 287 + 120);
    form1->Timer1Timer();
    EXPECT_EQ(text(form1->Label8), "(80,24)");
    // Any pixel of a cell counts for it: x = 55 is the last pixel of column 7, y = 24 the first of
    // row 3.
    form1->FormMouseMove(form1.get(), origin.x() + 8 * 6 + 7, origin.y() + 12 * 2);
    form1->Timer1Timer();
    EXPECT_EQ(text(form1->Label8), "(07,03)");
}

TEST_F(StatusLine, OverlayShowsAfterAGraphicsCommand) {
    // The length of 10 counts the 0x10 byte, the eight characters of the command and the CR,
    // leaving out the literal's closing NUL.
    t().ReceiveBytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("\x10PLOT 3,4\r"), 10));
    form1->Timer2Timer();
    EXPECT_TRUE(form1->Image2->isVisibleTo(form1.get()));
    // The overlay is shown with its black pixels transparent.
    EXPECT_EQ(form1->Image2->image().pixel(3, 4), qRgb(255, 0, 0));
    // Pixel (5,5) was not plotted, so it is still background and must have alpha 0 for the text
    // image beneath to show through.
    EXPECT_EQ(qAlpha(form1->Image2->image().pixel(5, 5)), 0);
}

}  // namespace
}  // namespace tarvik::testing
