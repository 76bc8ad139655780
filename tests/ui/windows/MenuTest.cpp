// The popup menu: its entries and their states, and the settings it changes (cell font,
// default colour, dimming), each stored for the next start.
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QTemporaryDir>
#include <vector>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

// Triggers the popup menu's actions directly, without opening the menu, and follows each choice to
// where it takes effect: the session and the terminal layers, the widgets, the stored setting and
// the entry's own check mark. The marks and the visible entries are refreshed by bringUpToDate()
// or updateContextMenu(), so tests call one of these before looking at them. Dialogs are answered
// from the queues in services, which must be filled before the trigger; an empty font queue acts
// as a cancelled dialog. Calling open() again stands for the next start of the program.
class Menu : public WindowTest {
  protected:
    void SetUp() override { open(); }

    ContextMenu& menu() { return *window().contextMenu(); }

    // The captions of a menu's entries in order, "-" for a separator.
    static std::vector<std::string> captions(const QMenu& m) {
        std::vector<std::string> out;
        for (const QAction* a : m.actions()) {
            out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        }
        return out;
    }
    // Finds an entry by its exact caption. The entry must own a submenu, because its pointer is
    // dereferenced; an unknown caption fails the test and returns the menu passed in, so that the
    // caller still has a valid reference.
    static const QMenu& submenu(const QMenu& m, const char* caption) {
        for (const QAction* a : m.actions()) {
            if (a->text() == QLatin1String(caption)) return *a->menu();
        }
        ADD_FAILURE() << "no submenu " << caption;
        return m;
    }

    // A cell's pixels, row by row.
    std::vector<Pixel> cellPixels(int col, int row) {
        const TextLayer& layer = terminal().textLayer();
        std::vector<Pixel> out;
        for (int y = 0; y < layer.cellHeight(); ++y) {
            for (int x = 0; x < layer.cellWidth(); ++x) {
                // Columns and rows count from 1, pixels from 0: with 8 x 12 cells, cell (5,1)
                // covers x 32 to 39 and y 0 to 11.
                out.push_back(layer.pixel((col - 1) * layer.cellWidth() + x,
                                          (row - 1) * layer.cellHeight() + y));
            }
        }
        return out;
    }
    // One pixel of exactly this colour is enough, so a glyph's colour can be tested without
    // knowing its shape.
    bool cellHas(int col, int row, Pixel p) {
        const std::vector<Pixel> pixels = cellPixels(col, row);
        return std::find(pixels.begin(), pixels.end(), p) != pixels.end();
    }

    // Something on both layers and the cursor away from home, to see them cleared.
    void dirtyScreen() {
        // Writes to row 1, plots overlay pixel (2,2), then moves the cursor to row 5, column 9;
        // the escape sequence names the row first.
        receive("text\x10PLOT 2,2\r\x1b[5;9H");
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_EQ(row(1), "text");
    }
    void expectCleared() {
        EXPECT_EQ(row(1), "");
        EXPECT_EQ(terminal().overlay().bitmap().at(2, 2), kBlackPixel);
        EXPECT_EQ(terminal().screen().cursorCol(), 1);
        EXPECT_EQ(terminal().screen().cursorRow(), 1);
    }
};

TEST_F(Menu, EntriesInOrderWithTheirCaptions) {
    // All entries shown, as while Shift is held, offline, not capturing, not pasting.
    menu().bringUpToDate({.shiftHeld = true});
    // actions() lists hidden entries as well, so CONNECT and DISCONNECT can both be expected
    // although the link state shows one at a time.
    EXPECT_EQ(captions(menu()),
              (std::vector<std::string>{
                  "CONNECT", "DISCONNECT", "LOG to file", "STOP logging", "paste", "CANCEL paste",
                  "-", "font size", "font colour", "dimmable text", "clear", "-", "select and copy",
                  "command window", "-", std::string("Tarvik ") + TARVIK_TEST_VERSION}));
    EXPECT_EQ(captions(submenu(menu(), "paste")),
              (std::vector<std::string>{"from clipboard", "from text file"}));
    EXPECT_EQ(captions(submenu(menu(), "font size")),
              (std::vector<std::string>{"  9pt  (640 x 288)", "12pt  (960 x 384)",
                                        "14pt  (800 x 432)", "manual"}));
    EXPECT_EQ(
        captions(submenu(menu(), "font colour")),
        (std::vector<std::string>{"Red", "Green", "Yellow", "Blue", "Magenta", "Cyan", "WHITE"}));
    EXPECT_EQ(captions(submenu(menu(), "dimmable text")),
              (std::vector<std::string>{"enabled", "bright #1", "bright #2"}));
    EXPECT_EQ(captions(submenu(menu(), "clear")),
              (std::vector<std::string>{"GFX layer", "text layer", "ring buffer"}));
    EXPECT_EQ(menu().connectAction()->toolTip(), "connect to remote system");
}

TEST_F(Menu, EntriesShownAndEnabledByLinkCaptureAndPaste) {
    struct Case {
        const char* name;
        MenuState state;
        bool connect, disconnect, disconnectEnabled, capture, stopCapture, paste, cancelPaste;
    };
    // CONNECT and DISCONNECT follow the link, while the capture and paste pairs each swap on their
    // own flag, whatever the link does. The offline rows hold true for disconnectEnabled, but the
    // loop does not compare it while DISCONNECT is hidden.
    const Case cases[] = {
        {"offline idle", {.link = LinkState::Offline}, true, false, true, true, false, true, false},
        {"online idle", {.link = LinkState::Online}, false, true, true, true, false, true, false},
        {"checking", {.link = LinkState::Checking}, false, true, false, true, false, true, false},
        {"capturing",
         {.link = LinkState::Online, .capturing = true},
         false,
         true,
         true,
         false,
         true,
         true,
         false},
        {"pasting",
         {.link = LinkState::Online, .pasting = true},
         false,
         true,
         true,
         true,
         false,
         false,
         true},
        {"offline capturing and pasting",
         {.link = LinkState::Offline, .capturing = true, .pasting = true},
         true,
         false,
         true,
         false,
         true,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same menu serves all rows, so each update also has to undo what the row before it
        // showed or hid.
        menu().bringUpToDate(c.state);
        EXPECT_EQ(menu().connectAction()->isVisible(), c.connect);
        EXPECT_EQ(menu().disconnectAction()->isVisible(), c.disconnect);
        // A hidden entry counts as disabled in Qt.
        if (c.disconnect) {
            EXPECT_EQ(menu().disconnectAction()->isEnabled(), c.disconnectEnabled);
        }
        EXPECT_EQ(menu().captureAction()->isVisible(), c.capture);
        EXPECT_EQ(menu().stopCaptureAction()->isVisible(), c.stopCapture);
        EXPECT_EQ(menu().pasteMenuAction()->isVisible(), c.paste);
        EXPECT_EQ(menu().cancelPasteAction()->isVisible(), c.cancelPaste);
        // The rest is always there.
        for (QAction* a : {menu().fontSizeMenu()->menuAction(), menu().selectAndCopyAction(),
                           menu().commandWindowAction(), menu().aboutLine()}) {
            EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
        }
    }
}

TEST_F(Menu, OpeningReadsTheSessionShiftOnlyShowsManual) {
    Pty pty;
    connectTo(pty);
    session().paste().start("some text to paste");
    services.shift = false;
    window().updateContextMenu();
    EXPECT_TRUE(menu().disconnectAction()->isVisible());
    EXPECT_TRUE(menu().cancelPasteAction()->isVisible());
    EXPECT_FALSE(menu().pasteMenuAction()->isVisible());
    EXPECT_FALSE(menu().manualFontAction()->isVisible());
    // The starting choices by position: 9pt is size entry 0, WHITE is colour entry 6 and "enabled"
    // is dimming entry 0.
    EXPECT_TRUE(menu().fontSizeActions()[0]->isChecked());
    EXPECT_TRUE(menu().colourActions()[6]->isChecked());
    EXPECT_TRUE(menu().dimActions()[0]->isChecked());

    services.shift = true;
    // Shift is read when the menu is brought up to date, so changing the flag alone would not show
    // the manual entry.
    window().updateContextMenu();
    EXPECT_TRUE(menu().manualFontAction()->isVisible());
}

TEST_F(Menu, PresetSizesResizeEverythingClearAndAreStored) {
    struct Case {
        int entry, size;
        QSize cell, layer;
    };
    // The 9pt entry comes last so that it is a real change, from 14pt, and not the size the
    // program started with.
    const Case cases[] = {
        {.entry = 1, .size = 12, .cell = {12, 16}, .layer = {960, 384}},
        {.entry = 2, .size = 14, .cell = {10, 18}, .layer = {800, 432}},
        {.entry = 0, .size = 9, .cell = {8, 12}, .layer = {640, 288}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        dirtyScreen();
        menu().fontSizeActions()[static_cast<std::size_t>(c.entry)]->trigger();
        expectCleared();
        EXPECT_EQ(session().glyphs().cellWidth(), c.cell.width());
        EXPECT_EQ(session().glyphs().cellHeight(), c.cell.height());
        // Layers are 80 by 24 cells: a 12 x 16 cell gives 960 x 384.
        EXPECT_EQ(QSize(terminal().textLayer().width(), terminal().textLayer().height()), c.layer);
        EXPECT_EQ(QSize(terminal().overlay().width(), terminal().overlay().height()), c.layer);
        EXPECT_EQ(window().textView()->size(), c.layer);
        EXPECT_EQ(window().overlayView()->size(), c.layer);
        EXPECT_EQ(window().copyView()->geometry(), window().textView()->geometry());
        EXPECT_EQ(window().cursorBlock()->size(), c.cell);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: a view at y 20 with
        // height 288 has bottom 307 and needs a window 308 high.
        EXPECT_EQ(window().height(), window().textView()->geometry().bottom() + 1);
        EXPECT_EQ(window().width(), std::max(c.layer.width(), status().right() + 1));
        // The point size is stored, not the entry's position: entry 1 stores "12".
        EXPECT_EQ(setting("FontSize"), QString::number(c.size));
        window().updateContextMenu();
        EXPECT_TRUE(menu().fontSizeActions()[static_cast<std::size_t>(c.entry)]->isChecked());
    }
}

TEST_F(Menu, ManualCellWidth) {
    struct Case {
        const char* answer;
        int cellWidth;  // 8: the preset cell kept
        bool newFont;
        CharacterSet set = CharacterSet::Oem;
    };
    // The number without its sign is the width and must be from 1 to 32; the sign picks the
    // character set, so "-10" means width 10 with Oem and "11" width 11 with Latin1. Zero, 33, -33
    // and text that is no number leave the preset font and its 8 pixel cell in place.
    const Case cases[] = {
        {.answer = "-10", .cellWidth = 10, .newFont = true, .set = CharacterSet::Oem},
        {.answer = "0", .cellWidth = 8, .newFont = false},
        {.answer = "33", .cellWidth = 8, .newFont = false},
        {.answer = "abc", .cellWidth = 8, .newFont = false},
        {.answer = "-33", .cellWidth = 8, .newFont = false},
        {.answer = "11", .cellWidth = 11, .newFont = true, .set = CharacterSet::Latin1},
    };
    const QFont chosen(QStringLiteral("DejaVu Sans Mono"), 11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Back to the 9pt preset first: a refused answer must then leave width 8, not the width of
        // an earlier row. It has to come before dirtyScreen(), because choosing a preset clears
        // the screen.
        menu().fontSizeActions()[0]->trigger();
        dirtyScreen();
        services.queries.clear();
        // The manual entry asks for the font first and the width second, and takes one prepared
        // reply for each.
        services.fonts.push_back(chosen);
        services.answers.push_back({true, QString::fromLatin1(c.answer)});
        menu().manualFontAction()->trigger();
        ASSERT_EQ(services.queries.size(), 1u);
        EXPECT_EQ(services.queries[0].caption, "CELL WIDTH");
        EXPECT_EQ(services.queries[0].prompt, "enter cell width (1..32)");
        EXPECT_EQ(services.queries[0].shown, "8");
        // The screen is cleared for refused widths too, not just when the cell changes.
        expectCleared();
        EXPECT_EQ(session().glyphs().cellWidth(), c.cellWidth);
        EXPECT_EQ(terminal().textLayer().width(), 80 * c.cellWidth);
        EXPECT_EQ(window().textView()->width(), 80 * c.cellWidth);
        EXPECT_EQ(window().cursorBlock()->width(), c.cellWidth);
        EXPECT_EQ(session().glyphs().font().family() == chosen.family() &&
                      session().glyphs().font().pointSize() == chosen.pointSize(),
                  c.newFont);
        EXPECT_EQ(session().glyphs().characterSet(), c.set);
        // A manual cell unchecks the presets and is never stored.
        window().updateContextMenu();
        // The "9" was stored by the preset trigger at the top of the loop; the manual choice must
        // not replace it.
        EXPECT_EQ(menu().fontSizeActions()[0]->isChecked(), !c.newFont);
        EXPECT_EQ(setting("FontSize"), "9");
    }
}

TEST_F(Menu, ManualStopsWhenEitherDialogIsCancelled) {
    dirtyScreen();
    menu().manualFontAction()->trigger();  // the font dialog cancelled
    EXPECT_TRUE(services.queries.empty());
    services.fonts.push_back(QFont(QStringLiteral("DejaVu Sans Mono"), 11));
    services.answers.push_back({false, {}});
    menu().manualFontAction()->trigger();
    EXPECT_EQ(services.queries.size(), 1u);
    // Cancelling leaves the screen alone, whereas a width that is entered but refused clears it.
    EXPECT_EQ(row(1), "text");
    EXPECT_EQ(services.fontDialogs.size(), 2u);
    EXPECT_EQ(services.fontDialogs[0].family(), session().glyphs().font().family());
    EXPECT_EQ(services.fontDialogs[0].pixelSize(), session().glyphs().font().pixelSize());
}

TEST_F(Menu, TheFontDialogStartsOnTheCellFontUpright) {
    for (const int size : {9, 14}) {
        SCOPED_TRACE(size);
        program->actions().setPresetFont(size);
        menu().manualFontAction()->trigger();  // cancelled
        ASSERT_FALSE(services.fontDialogs.empty());
        const QFont cellFont = session().glyphs().font();
        // The desktop's font dialog, started on the font the manual entry gives it.
        QFontDialog dialog;
        dialog.setCurrentFont(services.fontDialogs.back());
        // QFontInfo describes the font actually matched, which may differ from the one requested,
        // so both sides of the comparison go through it.
        const QFontInfo shown(dialog.currentFont());
        EXPECT_EQ(shown.family(), QFontInfo(cellFont).family());
        EXPECT_EQ(shown.styleName(), QFontInfo(cellFont).styleName());
        EXPECT_FALSE(shown.italic());
    }
}

TEST_F(Menu, ColourAndDimmingAreStoredAndTakeNewTextOnly) {
    receive("a");
    const std::vector<Pixel> before = cellPixels(1, 1);
    ASSERT_TRUE(cellHas(1, 1, kPalette[15]));

    // Entry n selects colour n + 1. Ordinary text is drawn eight palette places higher, in the
    // bright form, so Red is stored as 1 and drawn with kPalette[9].
    menu().colourActions()[0]->trigger();  // Red
    EXPECT_EQ(setting("DefaultFG"), "1");
    receive("b\x1b[32mc\x1b[39md");
    EXPECT_EQ(cellPixels(1, 1), before);
    EXPECT_TRUE(cellHas(2, 1, kPalette[9]));
    EXPECT_TRUE(cellHas(4, 1, kPalette[9]));  // SGR 39 returns to the new default

    // Dim text is drawn in the plain colour while dimming is enabled, bright after.
    receive("\x1b[2me");
    ASSERT_TRUE(cellHas(5, 1, kPalette[1]));
    const std::vector<Pixel> dimmed = cellPixels(5, 1);
    menu().dimActions()[1]->trigger();  // bright #1
    EXPECT_EQ(setting("DimOption"), "1");
    // The dim attribute sent before the e is still on, so the f shows what dim text looks like
    // under the new option; the e already drawn must keep its pixels.
    receive("f");
    EXPECT_EQ(cellPixels(5, 1), dimmed);
    EXPECT_TRUE(cellHas(6, 1, kPalette[9]));

    window().updateContextMenu();
    EXPECT_TRUE(menu().colourActions()[0]->isChecked());
    EXPECT_TRUE(menu().dimActions()[1]->isChecked());
}

TEST_F(Menu, SettingsThatCannotBeWrittenLeaveTheRunningChange) {
    // The settings folder would have to be made inside a plain file.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = blocker.fileName() + QStringLiteral("/config");
    // <folder>/Olbrek/Tarvik.conf: the folder to go back to.
    const QString usual = QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik"))
                              .fileName()
                              .section(QLatin1Char('/'), 0, -3);
    // The environment belongs to the whole process, so this lasts beyond the test unless it is put
    // back at the end.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(unwritable));

    menu().colourActions()[2]->trigger();
    menu().dimActions()[2]->trigger();
    menu().fontSizeActions()[1]->trigger();
    // Colour entry 2 is colour 3. Both the default and the current foreground take it, even though
    // nothing could be stored.
    EXPECT_EQ(terminal().attributes().defaultFg, 3);
    EXPECT_EQ(terminal().attributes().currentFg, 3);
    EXPECT_EQ(terminal().attributes().dimMode, DimMode::Bright2);
    EXPECT_EQ(session().glyphs().cellWidth(), 12);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_FALSE(QDir(unwritable).exists());

    // Always reached once the folder has been switched: the one ASSERT stands before the switch,
    // and a failed EXPECT does not leave the test.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(usual));
}

TEST_F(Menu, ChoicesAreReadBackAtTheNextStart) {
    menu().fontSizeActions()[2]->trigger();
    menu().colourActions()[3]->trigger();
    menu().dimActions()[2]->trigger();
    // Starts the program anew, so the values below can come only from what the three triggers
    // stored.
    open();
    EXPECT_EQ(session().presetFontSize(), 14);
    EXPECT_EQ(session().glyphs().cellWidth(), 10);
    EXPECT_EQ(session().glyphs().cellHeight(), 18);
    EXPECT_EQ(window().textView()->size(), QSize(800, 432));
    EXPECT_EQ(terminal().attributes().defaultFg, 4);
    EXPECT_EQ(terminal().attributes().dimMode, DimMode::Bright2);
}

TEST_F(Menu, ClearEntries) {
    receive("text\x10PLOT 2,2\r\x1b[5;9H");
    window().showLayers();
    ASSERT_TRUE(isShown(window().overlayView()));
    menu().clearOverlayAction()->trigger();
    // Clearing hides the overlay view at once, with no further call to showLayers().
    EXPECT_FALSE(isShown(window().overlayView()));
    EXPECT_EQ(terminal().overlay().bitmap().at(2, 2), kBlackPixel);
    EXPECT_EQ(row(1), "text");

    menu().clearTextAction()->trigger();
    EXPECT_EQ(row(1), "");
    // Clearing the text leaves the cursor in column 9, unlike a change of cell size, which sends
    // it home.
    EXPECT_EQ(terminal().screen().cursorCol(), 9);

    const std::string burst(1000, 'x');
    // No drain tick follows, so the bytes are not worked off before the entry discards them.
    terminal().receive({reinterpret_cast<const std::uint8_t*>(burst.data()), burst.size()});
    menu().discardReceivedAction()->trigger();
    EXPECT_TRUE(terminal().ring().empty());
}

}  // namespace
}  // namespace tarvik::testing
