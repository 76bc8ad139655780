// Every popup-menu entry and every Alt shortcut, driven as the user drives them: the entry
// triggered, the key pressed and released with Alt held. An entry and the Alt key that
// stands for it do the same; every entry of the menu is one of the cases.
#include <QApplication>
#include <QKeyEvent>
#include <fstream>
#include <functional>
#include <set>

#include "WindowFixture.h"
#include "serial/TempFolder.h"

namespace tarvik::testing {
namespace {

// The cases below reach into the fixture from lambdas: what they use is public.
class CommandTable : public WindowTest {
  public:
    using WindowTest::commandWindow;
    using WindowTest::connectTo;
    using WindowTest::link;
    using WindowTest::open;
    using WindowTest::receive;
    using WindowTest::row;
    using WindowTest::services;
    using WindowTest::session;
    using WindowTest::setting;
    using WindowTest::terminal;
    using WindowTest::window;

    ContextMenu& menu() { return *window().contextMenu(); }

    // Sends the press and the release straight to the window. sendEvent() returns after delivery,
    // so the effect can be checked at once. The press carries the text "x" whatever the key, so a
    // key taken for typing would have a character to send.
    void altKey(Qt::Key k) {
        QKeyEvent down(QEvent::KeyPress, k, Qt::AltModifier, QStringLiteral("x"));
        QApplication::sendEvent(&window(), &down);
        QKeyEvent up(QEvent::KeyRelease, k, Qt::AltModifier, QString());
        QApplication::sendEvent(&window(), &up);
    }
    // Runs no drain tick, so the bytes stay in the terminal's ring until something drains or
    // discards them.
    void receiveUndrained(std::string_view bytes) {
        terminal().receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }
    // The file name and the yes are queued before the trigger, because the action asks for them
    // while it runs.
    void startCapture() {
        services.saveNames.push_back(QString::fromStdString((folder.path() / "log.txt").string()));
        services.yesNo.push_back(true);
        menu().captureAction()->trigger();
    }

    // Every entry of a menu that does something, submenus' included.
    static void leafEntries(const QMenu& m, std::set<const QAction*>& out) {
        // A submenu's own action is not counted, just the entries inside it, found by recursion.
        // The set keeps an action once even if two menus hold it.
        for (const QAction* a : m.actions()) {
            if (a->isSeparator()) continue;
            if (a->menu() != nullptr) {
                leafEntries(*a->menu(), out);
            } else {
                out.insert(a);
            }
        }
    }

    // The pty and the folder last for the whole test, while runEach() calls open() for each run,
    // so files written by one run are still there in the next.
    Pty pty;
    TempFolder folder;
};

// One command with the ways to give it, the state it needs and the proof that it worked. A case
// with neither an entry nor an Alt key would be skipped without a failure.
struct Case {
    const char* name;
    // Gets the menu as an argument so that the action is looked up in the window opened for this
    // run.
    std::function<QAction*(ContextMenu&)> entry;  // none: an Alt key only
    Qt::Key altKey;                               // 0: a menu entry only
    // May be null when a fresh window is enough.
    std::function<void(CommandTable&)> prepare;
    // Must be set: runEach() calls it without a test, and calling an empty std::function throws.
    std::function<void(CommandTable&)> check;
};

// Each case on a fresh window, by its entry and then by its Alt key.
class CommandTableCases : public CommandTable {
  protected:
    // Runs each case up to twice and collects in covered the object names of the entries it
    // triggered. Alt keys add nothing there, so a case with a key alone does not count towards the
    // menu's coverage.
    void runEach(const std::vector<Case>& cases, std::set<std::string>& covered) {
        for (const Case& c : cases) {
            for (const bool byKey : {false, true}) {
                // Skips the way a case lacks: "log separator" has no entry and runs by its key
                // alone, "CONNECT" has key 0 and runs by its entry alone.
                if (byKey ? c.altKey == 0 : !c.entry) continue;
                SCOPED_TRACE(std::string(c.name) + (byKey ? " by its Alt key" : " by its entry"));
                open();
                // Comes after open(), since it works on the new window, and before the command,
                // whose questions it may have to answer.
                if (c.prepare) c.prepare(*this);
                if (byKey) {
                    altKey(c.altKey);
                } else {
                    QAction* action = c.entry(menu());
                    covered.insert(action->objectName().toStdString());
                    action->trigger();
                }
                c.check(*this);
            }
        }
    }
};

TEST_F(CommandTableCases, EveryEntryAndAltKeyDoesWhatItSays) {
    const auto online = [](CommandTable& t) { t.connectTo(t.pty); };
    std::vector<Case> cases = {
        {"CONNECT", &ContextMenu::connectAction, Qt::Key(0),
         [](CommandTable& t) {
             // With Shift held CONNECT asks for a typed port, so the queued answer is used and no
             // dialog has to be scripted.
             t.services.shift = true;
             t.services.answers.push_back({true, QString::fromStdString(t.pty.path() + ":9600")});
         },
         [](CommandTable& t) { EXPECT_EQ(t.link().linkState(), LinkState::Online); }},
        {"DISCONNECT", &ContextMenu::disconnectAction, Qt::Key(0), online,
         [](CommandTable& t) { EXPECT_EQ(t.link().linkState(), LinkState::Offline); }},
        {"LOG to file", &ContextMenu::captureAction, Qt::Key(0),
         [](CommandTable& t) {
             t.services.saveNames.push_back(
                 QString::fromStdString((t.folder.path() / "log.txt").string()));
             t.services.yesNo.push_back(true);
         },
         [](CommandTable& t) { EXPECT_TRUE(t.session().logging()); }},
        {"STOP logging", &ContextMenu::stopCaptureAction, Qt::Key(0),
         [](CommandTable& t) {
             t.startCapture();
             // Without this, the check below would also hold for a capture that had not started. A
             // failed ASSERT leaves just this lambda, but it still fails the test.
             ASSERT_TRUE(t.session().logging());
         },
         [](CommandTable& t) { EXPECT_FALSE(t.session().logging()); }},
        {"paste from clipboard", &ContextMenu::pasteClipboardAction, Qt::Key_P,
         [](CommandTable& t) { t.services.clipboard = QStringLiteral("from the clipboard"); },
         [](CommandTable& t) { EXPECT_EQ(t.session().paste().size(), 18u); }},
        {"paste from text file", &ContextMenu::pasteFileAction, Qt::Key(0),
         [](CommandTable& t) {
             const std::string path = (t.folder.path() / "paste.txt").string();
             // The temporary stream closes at the end of the statement, so the text is on disk
             // before the entry reads it. The file has 11 characters, and the paste is expected to
             // hold 12.
             std::ofstream(path) << "from a file";
             t.services.openNames.push_back(QString::fromStdString(path));
         },
         [](CommandTable& t) { EXPECT_EQ(t.session().paste().size(), 12u); }},
        {"CANCEL paste", &ContextMenu::cancelPasteAction, Qt::Key_Z,
         [](CommandTable& t) { ASSERT_TRUE(t.session().startPaste("a long paste\r")); },
         [](CommandTable& t) { EXPECT_FALSE(t.session().pasting()); }},
        {"manual font", &ContextMenu::manualFontAction, Qt::Key(0),
         [](CommandTable& t) {
             // Choosing a font asks twice, for the font and then for the cell width. The current
             // font is given back, so the width of 11 is what shows the change.
             t.services.fonts.push_back(t.session().glyphs().font());
             t.services.answers.push_back({true, QStringLiteral("11")});
         },
         [](CommandTable& t) {
             EXPECT_EQ(t.session().presetFontSize(), 0);
             EXPECT_EQ(t.session().glyphs().cellWidth(), 11);
         }},
        {"GFX layer", &ContextMenu::clearOverlayAction, Qt::Key_C,
         [](CommandTable& t) { t.receive("\x10PLOT 2,2\r"); },
         [](CommandTable& t) {
             EXPECT_FALSE(t.terminal().overlayVisible());
             // Hiding the overlay alone would leave its bitmap as it was, so a pixel is checked
             // too.
             EXPECT_EQ(t.terminal().overlay().bitmap().at(2, 2), kBlackPixel);
         }},
        {"text layer", &ContextMenu::clearTextAction, Qt::Key_D,
         [](CommandTable& t) { t.receive("text"); },
         [](CommandTable& t) {
             EXPECT_EQ(t.row(1), "");
             // Four letters written from column 1 leave the cursor in column 5.
             EXPECT_EQ(t.terminal().screen().cursorCol(), 5) << "the cursor stays";
         }},
        {"ring buffer", &ContextMenu::discardReceivedAction, Qt::Key_A,
         [](CommandTable& t) { t.receiveUndrained("waiting"); },
         [](CommandTable& t) { EXPECT_TRUE(t.terminal().ring().empty()); }},
        {"select and copy", &ContextMenu::selectAndCopyAction, Qt::Key(0),
         [](CommandTable& t) { t.receive("shown"); },
         [](CommandTable& t) {
             ASSERT_TRUE(t.window().copyViewShown());
             EXPECT_TRUE(t.window().copyView()->toPlainText().startsWith(QStringLiteral("shown")));
         }},
        {"command window", &ContextMenu::commandWindowAction, Qt::Key(0), nullptr,
         [](CommandTable& t) { EXPECT_TRUE(t.commandWindow().isVisible()); }},
        {"log separator", nullptr, Qt::Key_Return, nullptr,
         [](CommandTable& t) { EXPECT_EQ(t.terminal().log().lines().size(), 2u); }},
        {"break", nullptr, Qt::Key_B, online,
         [](CommandTable& t) { EXPECT_EQ(t.link().breakTimer(), 0); }},
        {"reset", nullptr, Qt::Key_R,
         [](CommandTable& t) {
             // Sets up a capture, a colour, margins and text, so that the reset has something to
             // undo for each check but the one on the link.
             t.startCapture();
             t.receive("\x1b[31m\x1b[5;10rtext");
         },
         [](CommandTable& t) {
             EXPECT_FALSE(t.session().logging());
             EXPECT_EQ(t.terminal().attributes().currentFg, 7);
             EXPECT_EQ(t.terminal().screen().marginBottom(), 24);
             EXPECT_EQ(t.row(1), "");
             EXPECT_EQ(t.link().linkState(), LinkState::Offline) << "the link untouched";
         }},
    };
    for (std::size_t i = 0; i < ContextMenu::kPresetSizes.size(); ++i) {
        const int size = ContextMenu::kPresetSizes[i];
        // The index is captured by value because the lambda runs long after the loop has ended.
        cases.push_back({"font size", [i](ContextMenu& m) { return m.fontSizeActions()[i]; },
                         Qt::Key(0), nullptr,
                         [size](CommandTable& t) {
                             EXPECT_EQ(t.session().presetFontSize(), size);
                             EXPECT_EQ(t.setting("FontSize"), QString::number(size));
                         }});
    }
    for (std::size_t i = 0; i < 7; ++i) {
        // The entries start at colour 1: the first sets 1 and the seventh sets 7.
        const int index = static_cast<int>(i) + 1;
        cases.push_back({"font colour", [i](ContextMenu& m) { return m.colourActions()[i]; },
                         Qt::Key(0), nullptr,
                         [index](CommandTable& t) {
                             EXPECT_EQ(t.terminal().attributes().defaultFg, index);
                             EXPECT_EQ(t.setting("DefaultFG"), QString::number(index));
                         }});
    }
    for (std::size_t i = 0; i < 3; ++i) {
        cases.push_back({"dimmable text", [i](ContextMenu& m) { return m.dimActions()[i]; },
                         Qt::Key(0), nullptr,
                         [i](CommandTable& t) {
                             // The position in the menu, the DimMode value and the saved number
                             // are the same, so reordering either the entries or the enum breaks
                             // this.
                             EXPECT_EQ(t.terminal().attributes().dimMode, static_cast<DimMode>(i));
                             EXPECT_EQ(t.setting("DimOption"), QString::number(i));
                         }});
    }

    std::set<std::string> covered;
    runEach(cases, covered);

    // The cases reach every entry of the menu but the information line, each window's own
    // entries by their names.
    std::set<const QAction*> entries;
    // menu() is now that of the last window opened, so its actions can be matched with those
    // triggered earlier by name, not by pointer.
    leafEntries(menu(), entries);
    entries.erase(menu().aboutLine());
    std::set<std::string> missed;
    for (const QAction* a : entries) {
        // Each entry needs an object name of its own: one that shares a name with a triggered
        // entry would count as covered.
        if (!covered.contains(a->objectName().toStdString()))
            missed.insert(a->objectName().toStdString());
    }
    EXPECT_TRUE(missed.empty()) << ::testing::PrintToString(missed);
}

// Keys that are no shortcut do nothing with Alt held, and send nothing.
TEST_F(CommandTable, AltWithAnyOtherKeyDoesNothing) {
    open();
    connectTo(pty);
    // Text, a plotted point and undrained bytes give the clearing shortcuts something to destroy,
    // so one that fired by mistake would show below.
    receive("text\x10PLOT 2,2\r");
    receiveUndrained("waiting");
    for (const Qt::Key k : {Qt::Key_E, Qt::Key_Q, Qt::Key_X, Qt::Key_1, Qt::Key_Space}) {
        altKey(k);
    }
    EXPECT_EQ(row(1), "text");
    EXPECT_TRUE(terminal().overlayVisible());
    EXPECT_FALSE(terminal().ring().empty());
    // -1 means no break is running; right after Alt+B the timer stands at 0.
    EXPECT_EQ(link().breakTimer(), -1);
    // Waits 50 ms, since bytes sent to the port may take a moment to reach the other end of the
    // pty.
    EXPECT_EQ(pty.drain(std::chrono::milliseconds(50)), "");
}

}  // namespace
}  // namespace tarvik::testing
