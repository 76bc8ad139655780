// LOG to file, STOP logging, paste and CANCEL paste through the main window's menu: the
// entries each state shows, the save dialog's questions, the capture file on disk, and
// pasted text as the device receives it.
#include <unistd.h>

#include <QDir>
#include <functional>
#include <vector>

#include "TransferFixture.h"
#include "core/Cp437.h"

namespace tarvik::testing {
namespace {

using Capture = TransferTest;
using Paste = TransferTest;

std::string shownBytes() {
    std::string s;
    for (int b = 127; b <= 255; ++b) s.push_back(static_cast<char>(b));
    return s;
}

TEST_F(Capture, MenuShowsTheEntriesOfEachState) {
    const struct {
        const char* name;
        bool capturing, pasting;
    } cases[] = {
        {.name = "idle", .capturing = false, .pasting = false},
        {.name = "capturing", .capturing = true, .pasting = false},
        {.name = "pasting", .capturing = false, .pasting = true},
        {.name = "both", .capturing = true, .pasting = true},
    };
    for (const auto& c : cases) {
        flow().stopCapture();
        flow().cancelPaste();
        if (c.capturing) captureTo("menu.txt");
        if (c.pasting) session().paste().start("10 PRINT 1\r\n");
        window().updateContextMenu();
        EXPECT_EQ(window().contextMenu()->captureAction()->isVisible(), !c.capturing) << c.name;
        EXPECT_EQ(window().contextMenu()->stopCaptureAction()->isVisible(), c.capturing) << c.name;
        EXPECT_EQ(window().contextMenu()->pasteMenuAction()->isVisible(), !c.pasting) << c.name;
        EXPECT_EQ(window().contextMenu()->cancelPasteAction()->isVisible(), c.pasting) << c.name;
    }
    // They follow CONNECT and DISCONNECT, in this order, and "paste" holds its two.
    const QList<QAction*> actions = window().contextMenu()->actions();
    ASSERT_GE(actions.size(), 6);
    const std::vector<QAction*> expected = {window().connectAction(),
                                            window().disconnectAction(),
                                            window().contextMenu()->captureAction(),
                                            window().contextMenu()->stopCaptureAction(),
                                            window().contextMenu()->pasteMenuAction(),
                                            window().contextMenu()->cancelPasteAction()};
    EXPECT_EQ(std::vector<QAction*>(actions.begin(), actions.begin() + 6), expected);
    EXPECT_EQ(window().contextMenu()->pasteMenuAction()->text(), "paste");
    const QList<QAction*> sources = window().contextMenu()->pasteMenuAction()->menu()->actions();
    ASSERT_EQ(sources.size(), 2);
    EXPECT_EQ(sources[0]->text(), "from clipboard");
    EXPECT_EQ(sources[1]->text(), "from text file");
}

// Escape sequences leave no trace, BEL and NUL are not recorded, 127..255 are; the
// status line shows "logging" while it runs, and STOP logging writes the rest.
TEST_F(Capture, RecordsWhatTheScreenShowsUntilStopped) {
    using namespace std::string_literals;
    services.saveNames.push_back(qfile("session"));
    services.yesNo.push_back(true);
    window().contextMenu()->captureAction()->trigger();
    ASSERT_EQ(services.fileDialogs.size(), 1u);
    EXPECT_EQ(services.fileDialogs[0].kind, "save");
    EXPECT_EQ(services.fileDialogs[0].start, QDir::currentPath().toStdString());
    EXPECT_EQ(services.fileDialogs[0].filters,
              QStringList({"Text Files (*.TXT)", "Basic Files (*.BAS)", "All Files (*.*)"}));
    ASSERT_TRUE(session().logging());
    session().onPollTick();
    EXPECT_TRUE(isShown(status().loggingLabel()));

    receive("Hi\r\n\x1b[2J"s + "a\x07\0\tb"s);
    EXPECT_EQ(readWholeFile(file("session.txt")), "") << "nothing on disk before 128 bytes";
    receive(shownBytes());
    window().updateContextMenu();
    window().contextMenu()->stopCaptureAction()->trigger();
    EXPECT_EQ(readWholeFile(file("session.txt")), "Hi\r\na\tb" + shownBytes());
    session().onPollTick();
    EXPECT_FALSE(isShown(status().loggingLabel()));
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(Capture, SaveDialogRules) {
    enum class Before { Nothing, File, Folder };
    const struct {
        const char* name;
        Before before;  // what is at the final path before the dialog runs
        const char* typed;
        std::vector<bool> answers;
        const char* capturesTo;  // nullptr: no capture runs
        const char* asked;       // part of the first question, "" for none
        std::size_t dialogs;
    } cases[] = {
        {.name = "txt added, creating asked",
         .before = Before::Nothing,
         .typed = "a",
         .answers = {true},
         .capturesTo = "a.txt",
         .asked = "does not exist",
         .dialogs = 1},
        {.name = "an extension is kept",
         .before = Before::Nothing,
         .typed = "b.bas",
         .answers = {true},
         .capturesTo = "b.bas",
         .asked = "create it",
         .dialogs = 1},
        {.name = "replacing asked, old content gone",
         .before = Before::File,
         .typed = "c",
         .answers = {true},
         .capturesTo = "c.txt",
         .asked = "already exists",
         .dialogs = 1},
        {.name = "No to replacing goes back to the dialog",
         .before = Before::File,
         .typed = "d",
         .answers = {false},
         .capturesTo = nullptr,
         .asked = "replace it",
         .dialogs = 2},
        {.name = "No to creating creates nothing",
         .before = Before::Nothing,
         .typed = "e",
         .answers = {false},
         .capturesTo = nullptr,
         .asked = "create it",
         .dialogs = 2},
        {.name = "a file that cannot be made starts nothing",
         .before = Before::Folder,
         .typed = "f",
         .answers = {true},
         .capturesTo = nullptr,
         .asked = "replace it",
         .dialogs = 1},
        {.name = "a folder that does not exist is not asked about",
         .before = Before::Nothing,
         .typed = "no-such-folder/g",
         .answers = {},
         .capturesTo = nullptr,
         .asked = "",
         .dialogs = 2},
        {.name = "cancel",
         .before = Before::Nothing,
         .typed = "",
         .answers = {},
         .capturesTo = nullptr,
         .asked = "",
         .dialogs = 1},
    };
    for (const auto& c : cases) {
        services = {};
        const std::string typed = c.typed[0] == '\0' ? "" : file(c.typed);
        const std::string final = withDefaultExtension(QString::fromStdString(typed)).toStdString();
        if (c.before == Before::File) writeWholeFile(final, "older capture");
        if (c.before == Before::Folder) std::filesystem::create_directory(final);
        if (!typed.empty()) services.saveNames.push_back(QString::fromStdString(typed));
        services.yesNo.assign(c.answers.begin(), c.answers.end());

        window().contextMenu()->captureAction()->trigger();
        receive("new");
        const bool capturing = session().logging();
        flow().stopCapture();

        EXPECT_EQ(capturing, c.capturesTo != nullptr) << c.name;
        if (c.capturesTo != nullptr) {
            EXPECT_EQ(readWholeFile(file(c.capturesTo)), "new") << c.name;
        }
        if (c.before == Before::File && !c.capturesTo) {
            EXPECT_EQ(readWholeFile(final), "older capture") << c.name;
        }
        if (c.before == Before::Nothing && !c.capturesTo) {
            EXPECT_FALSE(std::filesystem::exists(final)) << c.name;
        }
        ASSERT_EQ(services.questions.empty(), c.asked[0] == '\0') << c.name;
        if (c.asked[0] != '\0') {
            EXPECT_NE(services.questions[0].prompt.find(c.asked), std::string::npos) << c.name;
            EXPECT_NE(services.questions[0].prompt.find(final), std::string::npos) << c.name;
        }
        EXPECT_EQ(services.fileDialogs.size(), c.dialogs) << c.name;
        // Going back to the dialog offers the name it gave.
        if (c.dialogs > 1) {
            EXPECT_EQ(services.fileDialogs[1].start, final) << c.name;
        }
        EXPECT_TRUE(services.messages.empty()) << c.name;
    }
}

TEST_F(Capture, TheSaveDialogOffersTheLastNameChosen) {
    captureTo("first.txt");
    window().contextMenu()->stopCaptureAction()->trigger();
    window().contextMenu()->captureAction()->trigger();  // cancelled
    ASSERT_EQ(services.fileDialogs.size(), 2u);
    EXPECT_EQ(services.fileDialogs[1].start, file("first.txt"));
}

// A full disk: the 129th byte cannot reach the file; the capture ends without a word,
// "logging" goes and the menu offers LOG to file again.
TEST_F(Capture, AFailedWriteStopsItSilently) {
    std::filesystem::create_symlink("/dev/full", file("full.txt"));
    captureTo("full.txt");
    receive(std::string(128, 'x'));
    EXPECT_TRUE(session().logging());
    receive("y");
    EXPECT_FALSE(session().logging());
    session().onPollTick();
    EXPECT_FALSE(isShown(status().loggingLabel()));
    window().updateContextMenu();
    EXPECT_TRUE(window().contextMenu()->captureAction()->isVisible());
    EXPECT_FALSE(window().contextMenu()->stopCaptureAction()->isVisible());
    EXPECT_TRUE(services.messages.empty());
}

// Closing the window and the reset key both leave the whole capture on disk.
TEST_F(Capture, ClosingTheWindowOrResetCompletesTheFile) {
    const struct {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {.name = "reset", .end = [this] { altKey(Qt::Key_R); }},
        {.name = "window closed", .end = [this] { window().close(); }},
    };
    for (const auto& c : cases) {
        captureTo(std::string(c.name) + ".txt");
        receive(std::string(300, 'z') + "\r\n");
        c.end();
        EXPECT_FALSE(session().logging()) << c.name;
        EXPECT_EQ(readWholeFile(file(std::string(c.name) + ".txt")), std::string(300, 'z') + "\r\n")
            << c.name;
    }
}

TEST_F(Paste, AltPPastesTheClipboard) {
    Pty pty;
    connectTo(pty);
    services.clipboard = QStringLiteral("10 PRINT\n");
    altKey(Qt::Key_P);
    ASSERT_TRUE(session().pasting());
    runPaste();
    EXPECT_EQ(pty.receive(9), "10 PRINT\r");
}

// What the screen shows of bytes 32..255, copied as text, goes back to the device as the
// same bytes; a character code page 437 lacks goes as '?'.
TEST_F(Paste, ClipboardTextGoesOutAsTheBytesThatShowIt) {
    Pty pty;
    connectTo(pty);
    std::string bytes;
    for (int b = 32; b <= 255; ++b) bytes.push_back(static_cast<char>(b));
    receive("\x1b[2J\x1b[H" + bytes);
    QString copied;
    std::string expected;
    for (int r = 1; r <= 3; ++r) {
        const std::string shown = row(r);
        for (const char ch : shown) copied += QChar(cp437ToUnicode(static_cast<std::uint8_t>(ch)));
        copied += r < 3 ? QStringLiteral("\r\n") : QString(QChar(0x20AC));
        expected += shown + (r < 3 ? "\r" : "?");
    }
    ASSERT_EQ(row(1).size() + row(2).size() + row(3).size(), bytes.size());
    services.clipboard = copied;
    window().updateContextMenu();
    window().contextMenu()->pasteClipboardAction()->trigger();
    ASSERT_TRUE(session().pasting());
    runPaste();
    EXPECT_EQ(pty.receive(expected.size()), expected);
    EXPECT_EQ(pty.drain(std::chrono::milliseconds(50)), "");
}

TEST_F(Paste, FromATextFileAsItsLinesWithCarriageReturns) {
    using namespace std::string_literals;
    Pty pty;
    connectTo(pty);
    writeWholeFile(file("prog.bas"), "10 PRINT \xB0\r\n20 GOTO 10\n30 END\0junk\r\n"s);
    services.openNames.push_back(qfile("prog.bas"));
    window().contextMenu()->pasteFileAction()->trigger();
    ASSERT_TRUE(session().pasting());
    runPaste();
    const std::string expected = "10 PRINT \xB0\r20 GOTO 10\r30 END\r";
    EXPECT_EQ(pty.receive(expected.size()), expected);
    EXPECT_EQ(pty.drain(std::chrono::milliseconds(50)), "");
    // The dialog started in the program's folder, the next one starts where the file was.
    window().contextMenu()->pasteFileAction()->trigger();  // cancelled
    ASSERT_EQ(services.fileDialogs.size(), 2u);
    EXPECT_EQ(services.fileDialogs[0].kind, "open");
    EXPECT_EQ(services.fileDialogs[0].start, QDir::currentPath().toStdString());
    EXPECT_EQ(services.fileDialogs[0].filters, TransferFlow::fileFilters());
    EXPECT_EQ(services.fileDialogs[1].start, folder.path().string());
}

// Nothing to send starts nothing and leaves a running paste alone; CANCEL stops it.
TEST_F(Paste, NothingToSendLeavesARunningPasteAlone) {
    writeWholeFile(file("empty.txt"), "");
    std::filesystem::create_directory(file("folder.txt"));
    const auto fromFile = [this](const char* name) {
        return [this, name] {
            services.openNames.push_back(qfile(name));
            flow().pasteFromFile();
        };
    };
    const struct {
        const char* name;
        std::function<void()> start;
    } cases[] = {
        {.name = "empty clipboard", .start = [this] { flow().pasteFromClipboard(); }},
        {.name = "blanks and controls on the clipboard",
         .start =
             [this] {
                 services.clipboard = QStringLiteral("  \t\x1b \x01  ");
                 flow().pasteFromClipboard();
                 services.clipboard.clear();
             }},
        {.name = "dialog cancelled", .start = [this] { flow().pasteFromFile(); }},
        {.name = "empty file", .start = fromFile("empty.txt")},
        {.name = "unreadable", .start = fromFile("folder.txt")},
        {.name = "missing", .start = fromFile("missing.txt")},
    };
    for (const auto& c : cases) {
        c.start();
        EXPECT_FALSE(session().pasting()) << c.name;
        session().paste().start("10 PRINT 1\r\n");
        c.start();
        EXPECT_EQ(session().paste().size(), 11u) << c.name;
        window().updateContextMenu();
        window().contextMenu()->cancelPasteAction()->trigger();
        EXPECT_FALSE(session().pasting()) << c.name;
    }
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace
}  // namespace tarvik::testing
