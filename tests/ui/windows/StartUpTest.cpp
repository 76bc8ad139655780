// The program as it comes up: the main window's layout, the timers, the first status line,
// and the start-up settings as the window and the terminal take them.
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

using StartUp = WindowTest;

// Opens the program with no setting written first and checks what it falls back on. The views' 640
// by 288 is 80 columns of 8 pixels by 24 rows of 12, so a change of the default cell changes these
// sizes as well.
TEST_F(StartUp, DefaultsWithNoSettings) {
    open();
    EXPECT_EQ(session().glyphs().cellWidth(), 8);
    EXPECT_EQ(session().glyphs().cellHeight(), 12);
    EXPECT_EQ(window().textView()->size(), QSize(640, 288));
    EXPECT_EQ(window().overlayView()->size(), QSize(640, 288));
    // The text view starts two pixels below the position field. The overlay has the same place and
    // size, so a pixel of one lies on the same pixel of the other, and the cursor block starts
    // over the top left cell.
    EXPECT_EQ(window().textView()->pos(), QPoint(0, status().positionLabel()->height() + 2));
    EXPECT_EQ(window().overlayView()->pos(), window().textView()->pos());
    EXPECT_EQ(window().cursorBlock()->size(), QSize(8, 12));
    EXPECT_EQ(window().cursorBlock()->pos(), window().textView()->pos());
    EXPECT_EQ(terminal().attributes().defaultFg, 7);
    EXPECT_EQ(terminal().attributes().dimMode, DimMode::Enabled);
    EXPECT_EQ(window().windowTitle(), "Quenlin");
    EXPECT_EQ(window().shortTitle(), "Tarvik");
    EXPECT_FALSE(isShown(window().overlayView()));
    EXPECT_FALSE(isShown(window().copyView()));
    EXPECT_FALSE(window().copyView()->isEnabled());
    EXPECT_EQ(session().pollTimer().interval(), 15);
    EXPECT_EQ(session().drainTimer().interval(), 45);
    EXPECT_EQ(session().pasteTimer().interval(), 100);
    EXPECT_EQ(session().settleTimer().interval(), 1000);
    EXPECT_TRUE(session().settleTimer().isSingleShot());
    EXPECT_FALSE(session().settleTimer().isActive());
    // The window fits its controls and holds the whole screen.
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    EXPECT_GE(window().width(), 640);

    // The tick is called by hand, so the check waits for no timer. Both titles differ before and
    // after it: the build text and "offline" appear only once a tick has run.
    session().onPollTick();
    EXPECT_EQ(window().windowTitle(), "Quenlin   (build: 25-nov-2017)      *** TEST VERSION ***");
    EXPECT_EQ(window().shortTitle(), "offline");
    for (QLabel* hidden : {status().rxAgeLabel(), status().txAgeLabel(), status().onlineLabel(),
                           status().loggingLabel(), status().pasteLabel()}) {
        EXPECT_FALSE(isShown(hidden)) << hidden->objectName().toStdString();
    }
    // Row and column count from 1, while the two codes are hex and stay 00 until a character is
    // shown or a key typed.
    EXPECT_EQ(status().positionLabel()->text(), "00  row=01  col=01  key=00");
    EXPECT_EQ(status().ringFillLabel()->text(), "00%");
    EXPECT_EQ(status().mouseCellLabel()->text(), "(01,01)");
}

TEST_F(StartUp, EachSettingIsTakenOrRefusedOnItsOwn) {
    // The three settings are QVariants with empty defaults, so a case can leave one out. The
    // expected numbers have no defaults and must be given in every case.
    const struct {
        const char* name;
        QVariant fontSize{}, defaultFg{}, dimOption{};
        int cellW, cellH, fg, dim;
    } cases[] = {
        {.name = "size 12",
         .fontSize = 12,
         .defaultFg = 3,
         .dimOption = 1,
         .cellW = 12,
         .cellH = 16,
         .fg = 3,
         .dim = 1},
        {.name = "size 14",
         .fontSize = 14,
         .defaultFg = 7,
         .dimOption = 2,
         .cellW = 10,
         .cellH = 18,
         .fg = 7,
         .dim = 2},
        {.name = "all out of range",
         .fontSize = 10,
         .defaultFg = 0,
         .dimOption = 3,
         .cellW = 8,
         .cellH = 12,
         .fg = 7,
         .dim = 0},
        {.name = "a good dim mode next to a missing size",
         .defaultFg = 8,
         .dimOption = 2,
         .cellW = 8,
         .cellH = 12,
         .fg = 7,
         .dim = 2},
        {.name = "texts",
         .fontSize = "abc",
         .defaultFg = "5",
         .dimOption = "x",
         .cellW = 8,
         .cellH = 12,
         .fg = 5,
         .dim = 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before stored. Otherwise the case with no size would find the 10 of
        // the case before it, and would no longer test an absent key.
        QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).clear();
        // Only the size may be absent, so only it is guarded: an invalid QVariant is not written
        // as a value.
        if (c.fontSize.isValid()) setSetting("FontSize", c.fontSize);
        setSetting("DefaultFG", c.defaultFg);
        setSetting("DimOption", c.dimOption);
        // The settings must be stored before this call, as the new window and terminal take them
        // when they are made.
        open();
        EXPECT_EQ(session().glyphs().cellWidth(), c.cellW);
        EXPECT_EQ(session().glyphs().cellHeight(), c.cellH);
        // Size 14 gives 80 * 10 by 24 * 18, or 800 by 432; size 12 gives 960 by 384. The larger
        // font has the narrower cell, so width can't be scaled from the font size.
        EXPECT_EQ(window().textView()->size(),
                  QSize(TextScreen::kCols * c.cellW, TextScreen::kRows * c.cellH));
        EXPECT_EQ(terminal().attributes().defaultFg, c.fg);
        EXPECT_EQ(terminal().attributes().currentFg, c.fg);
        EXPECT_EQ(static_cast<int>(terminal().attributes().dimMode), c.dim);
    }
}

// The connect dialog and the command window are made when first asked for, not before the
// main window shows; then they come up as the menu asks.
TEST_F(StartUp, TheDialogTheCommandWindowAndTheCopyViewAreMadeAtTheirFirstUse) {
    open();
    program->start(std::nullopt);
    // Counts instead of looking for one, so a second window of the same name would show up as 2.
    const auto windowsNamed = [](const char* name) {
        int n = 0;
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name)) ++n;
        }
        return n;
    };
    EXPECT_EQ(windowsNamed("connectDialog"), 0);
    EXPECT_EQ(windowsNamed("commandLogWindow"), 0);
    // Searches the children and does not ask copyView(), which gives a usable view even when
    // nothing has opened one, as the defaults test relies on.
    EXPECT_TRUE(window().findChildren<CopyView*>().isEmpty());

    services.ports = {"COM1"};
    QString shownTitle;
    // Stands in for the user. The title is copied while the dialog is up, and trigger() runs its
    // slots before it returns, so shownTitle is filled by the check below.
    services.onDialog = [&](QDialog& dialog) {
        shownTitle = dialog.windowTitle();
        return false;
    };
    window().connectAction()->trigger();
    EXPECT_EQ(shownTitle, "CONNECT . . .");
    // The count is taken after the dialog was answered: it is kept, not destroyed.
    EXPECT_EQ(windowsNamed("connectDialog"), 1);

    window().commandWindowAction()->trigger();
    EXPECT_EQ(windowsNamed("commandLogWindow"), 1);
    EXPECT_TRUE(commandWindow().isVisible());

    window().openCopyView();
    ASSERT_EQ(window().findChildren<CopyView*>().size(), 1);
    EXPECT_TRUE(isShown(window().copyView()));
    EXPECT_EQ(window().copyView()->geometry(), window().textView()->geometry());
}

// The running program shows its window before the cell font is rendered: the window has
// the cells' size at once, and the glyphs come at the event loop's first turn, or before
// whatever draws or reads the screen first.
TEST_F(StartUp, TheCellFontIsRenderedAfterTheWindowIsMadeAndBeforeAnythingIsDrawn) {
    // Counts the pixels of the top left cell that are not black, so 0 means that nothing visible
    // was drawn there.
    const auto inkOf = [](const TextLayer& layer) {
        int n = 0;
        for (int y = 0; y < layer.cellHeight(); ++y) {
            for (int x = 0; x < layer.cellWidth(); ++x) n += layer.pixel(x, y) != kBlackPixel;
        }
        return n;
    };
    // Counts the fully set pixels in a glyph's mask, cell width times cell height values in a row;
    // it is 0 while the glyph is not rendered.
    const auto glyphInk = [](const GlyphAtlas& glyphs, std::uint8_t ch) {
        const std::uint32_t* mask = glyphs.glyph(ch, 0);
        return std::count(mask, mask + glyphs.cellWidth() * glyphs.cellHeight(), 0xFFFFFFFFu);
    };
    // Where everything lies once the fonts are in: as a window made with them at once.
    const auto layout = [&] {
        std::vector<QRect> rects = {window().geometry(), window().textView()->geometry(),
                                    window().overlayView()->geometry(),
                                    window().cursorBlock()->geometry()};
        for (const QLabel* field : status().labels()) rects.push_back(field->geometry());
        return rects;
    };
    open();
    // Kept as plain rectangles, because the next open() replaces the window they were read from.
    // layout() asks for window() afresh at each call, so it serves both.
    const std::vector<QRect> eager = layout();

    open({.startTimers = true, .watchDevices = false});
    EXPECT_EQ(window().textView()->size(), QSize(640, 288));
    // This must be checked before processEvents(), whose first turn renders the glyphs.
    EXPECT_EQ(glyphInk(session().glyphs(), 'A'), 0) << "rendered before the window showed";
    EXPECT_FALSE(status().fitted()) << "the status font looked up before the window showed";
    QCoreApplication::processEvents();
    EXPECT_GT(glyphInk(session().glyphs(), 'A'), 0);
    EXPECT_EQ(window().cursorBlock()->font(), session().glyphs().font());
    EXPECT_TRUE(status().fitted());
    // Rendering late must move nothing: each rectangle equals the one from the eager window,
    // compared in the same order.
    EXPECT_EQ(layout(), eager);

    const struct {
        const char* name;
        std::function<void()> draw;
        char shown;
    } firsts[] = {
        {"a byte drained", [&] { receive("A"); }, 'A'},
        {"a key typed offline", [&] { QTest::keyClick(&window(), Qt::Key_A); }, 'a'},
    };
    for (const auto& first : firsts) {
        SCOPED_TRACE(first.name);
        // A new program for each case, with no processEvents() before the draw, so the test itself
        // gives the event loop no turn to render the glyphs first.
        open({.startTimers = true, .watchDevices = false});
        first.draw();
        // Read through a const session, so that the check picks no accessor that could change the
        // state it looks at.
        EXPECT_EQ(std::as_const(session()).terminal().screen().grid()[0], first.shown);
        // The grid alone would hold the character even with empty glyphs; ink in the cell shows
        // that the font was there when it was drawn.
        EXPECT_GT(inkOf(std::as_const(session()).terminal().textLayer()), 0);
    }
}

}  // namespace
}  // namespace tarvik::testing
