// LOG to file, STOP logging, paste and CANCEL paste through the main window's menu: the
// entries each state shows, the save dialog's questions, the capture file on disk, and
// pasted text as the device receives it.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <functional>
#include <optional>
#include <vector>

#include "TransferFixture.h"
#include "core/Cp437.h"
#include "support/FileSizeLimit.h"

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
    enum class Before { Nothing, File, ReadOnlyFile, Folder };
    const struct {
        const char* name;
        Before before;  // what is at the final path before the dialog runs
        const char* typed;
        std::vector<bool> answers;
        const char* capturesTo;  // nullptr: no capture runs
        const char* asked;       // part of the first question, "" for none
        std::size_t dialogs;
        const char* said = "";  // part of the message shown, "" for none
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
        {.name = "a folder is not replaced but refused with a word",
         .before = Before::Folder,
         .typed = "f",
         .answers = {true},
         .capturesTo = nullptr,
         .asked = "",
         .dialogs = 1,
         .said = "\r\"Not a regular file\""},
        {.name = "a read-only file is refused and the dialog comes back",
         .before = Before::ReadOnlyFile,
         .typed = "r",
         .answers = {true},
         .capturesTo = nullptr,
         .asked = "",
         .dialogs = 2,
         .said = "This file is read-only."},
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
        if (c.before == Before::File || c.before == Before::ReadOnlyFile) {
            writeWholeFile(final, "older capture");
        }
        if (c.before == Before::ReadOnlyFile) {
            std::filesystem::permissions(final, std::filesystem::perms::owner_read);
        }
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
        if (c.before != Before::Nothing && c.before != Before::Folder && !c.capturesTo) {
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
        if (c.said[0] == '\0') {
            EXPECT_TRUE(services.messages.empty()) << c.name;
        } else {
            ASSERT_EQ(services.messages.size(), 1u) << c.name;
            EXPECT_NE(services.messages[0].find(final), std::string::npos) << c.name;
            EXPECT_NE(services.messages[0].find(c.said), std::string::npos) << c.name;
        }
    }
}

// Enter answers Yes to creating a new file and No to replacing one.
TEST_F(Capture, EnterCreatesANewFileButKeepsAnOldOne) {
    using Default = UiServices::DefaultAnswer;
    writeWholeFile(file("old.txt"), "older capture");
    for (const char* name : {"new", "old"}) {
        services.saveNames.push_back(qfile(name));
        window().contextMenu()->captureAction()->trigger();  // No to either: back to the dialog
    }
    ASSERT_EQ(services.questions.size(), 2u);
    EXPECT_NE(services.questions[0].prompt.find("create it"), std::string::npos);
    EXPECT_NE(services.questions[1].prompt.find("replace it"), std::string::npos);
    EXPECT_EQ(services.questionDefaults, (std::vector<Default>{Default::Yes, Default::No}));
}

TEST_F(Capture, TheSaveDialogOffersTheLastNameChosen) {
    captureTo("first.txt");
    window().contextMenu()->stopCaptureAction()->trigger();
    window().contextMenu()->captureAction()->trigger();  // cancelled
    ASSERT_EQ(services.fileDialogs.size(), 2u);
    EXPECT_EQ(services.fileDialogs[1].start, file("first.txt"));
}

// A disk that fills, or the file's folder deleted: the capture ends, "logging" goes, the
// menu offers LOG to file again and a message names the file and the reason; what was
// written before stays on disk. The same when only STOP logging finds the disk full.
TEST_F(Capture, AFailedWriteEndsItWithAMessage) {
    std::filesystem::create_directory(file("sub"));
    const struct {
        const char* name;
        const char* captured;
        std::size_t limit;  // the disk's room, 0 for no limit
        bool removeFolder;
        bool stopFirst;  // the failure comes only when STOP logging writes the rest
        const char* said;
        std::size_t kept;
    } cases[] = {
        {.name = "disk full",
         .captured = "full.txt",
         .limit = 128,
         .removeFolder = false,
         .stopFirst = false,
         .said = "(27)  \"File too large\"",
         .kept = 128},
        {.name = "folder deleted",
         .captured = "sub/cap.txt",
         .limit = 0,
         .removeFolder = true,
         .stopFirst = false,
         .said = "(2)  \"No such file or directory\"",
         .kept = 0},
        {.name = "disk full at STOP logging",
         .captured = "stop.txt",
         .limit = 128,
         .removeFolder = false,
         .stopFirst = true,
         .said = "(27)  \"File too large\"",
         .kept = 128},
    };
    for (const auto& c : cases) {
        services = {};
        captureTo(c.captured);
        receive(std::string(129, 'x'));  // the first 128 reach the disk
        std::optional<FileSizeLimit> disk;
        if (c.limit > 0) disk.emplace(c.limit);
        if (c.removeFolder) std::filesystem::remove_all(file("sub"));
        if (c.stopFirst) {
            receive("y");
            window().contextMenu()->stopCaptureAction()->trigger();
        } else {
            receive(std::string(128, 'y'));
        }
        EXPECT_FALSE(session().logging()) << c.name;
        session().onDrainTick();  // the message comes with the next drain
        disk.reset();
        ASSERT_EQ(services.messages.size(), 1u) << c.name;
        EXPECT_EQ(services.messages[0],
                  "File I/O error: logging to " + file(c.captured) + " stopped\r" + c.said)
            << c.name;
        session().onPollTick();
        EXPECT_FALSE(isShown(status().loggingLabel())) << c.name;
        window().updateContextMenu();
        EXPECT_TRUE(window().contextMenu()->captureAction()->isVisible()) << c.name;
        EXPECT_FALSE(window().contextMenu()->stopCaptureAction()->isVisible()) << c.name;
        if (!c.removeFolder) {
            EXPECT_EQ(readWholeFile(file(c.captured)), std::string(c.kept, 'x')) << c.name;
        }
        receive("more");
        session().onDrainTick();
        EXPECT_EQ(services.messages.size(), 1u) << c.name << ": said once";
    }
}

// A name that cannot be created, a FIFO nobody reads and a device: refused at once with
// the reason, no question about replacing them, and the next dialog does not start where
// the refused name is.
TEST_F(Capture, WhatCannotBeWrittenIsRefusedAtOnceAndSaysWhy) {
    ASSERT_EQ(::mkfifo(file("fifo.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/full", file("full.txt"));
    const struct {
        std::string typed;
        const char* said;
    } cases[] = {
        {.typed = "/proc/x.txt", .said = "(2)  \"No such file or directory\""},
        {.typed = file("fifo.txt"), .said = "\"Not a regular file\""},
        {.typed = file("full.txt"), .said = "\"Not a regular file\""},
    };
    for (const auto& c : cases) {
        services = {};
        services.saveNames.push_back(QString::fromStdString(c.typed));
        services.yesNo.push_back(true);
        window().contextMenu()->captureAction()->trigger();
        EXPECT_FALSE(session().logging()) << c.typed;
        ASSERT_EQ(services.messages.size(), 1u) << c.typed;
        EXPECT_EQ(services.messages[0], "File I/O error: cannot create " + c.typed + "\r" + c.said);
        EXPECT_LE(services.questions.size(), 1u) << c.typed;
        for (const auto& q : services.questions) {
            EXPECT_EQ(q.prompt.find("replace"), std::string::npos) << c.typed;
        }
        window().contextMenu()->captureAction()->trigger();  // cancelled
        ASSERT_EQ(services.fileDialogs.size(), 2u);
        EXPECT_EQ(services.fileDialogs[1].start, QDir::currentPath().toStdString()) << c.typed;
    }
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

// A file that cannot be read, a folder, a FIFO nobody writes and a device: refused at
// once with a message naming the file and the reason; a running paste goes on, and the
// next dialog starts where the last good file was.
TEST_F(Paste, WhatCannotBeReadIsRefusedAtOnceAndSaysWhy) {
    std::filesystem::create_directory(file("folder.txt"));
    ASSERT_EQ(::mkfifo(file("fifo.txt").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* said;
    } cases[] = {
        {.path = file("missing.txt"), .said = "(2)  \"No such file or directory\""},
        {.path = file("folder.txt"), .said = "\"Not a regular file\""},
        {.path = file("fifo.txt"), .said = "\"Not a regular file\""},
        {.path = "/dev/zero", .said = "\"Not a regular file\""},
    };
    for (const auto& c : cases) {
        services = {};
        session().paste().start("10 PRINT 1\r\n");
        services.openNames.push_back(QString::fromStdString(c.path));
        window().contextMenu()->pasteFileAction()->trigger();
        EXPECT_EQ(session().paste().size(), 11u) << c.path;
        ASSERT_EQ(services.messages.size(), 1u) << c.path;
        EXPECT_EQ(services.messages[0], "File I/O error: cannot read " + c.path + "\r" + c.said);
        window().contextMenu()->pasteFileAction()->trigger();  // cancelled
        ASSERT_EQ(services.fileDialogs.size(), 2u);
        EXPECT_EQ(services.fileDialogs[1].start, QDir::currentPath().toStdString()) << c.path;
        flow().cancelPaste();
    }
}

// Text a desktop saved as UTF-8 goes out in the code page the screen shows, as clipboard
// text does; an 8-bit file keeps its bytes.
TEST_F(Paste, AUtf8FileGoesOutInTheScreensCodePage) {
    Pty pty;
    connectTo(pty);
    writeWholeFile(file("utf8.txt"), "PRINT \"caf\xc3\xa9 \xe2\x94\x80\"\n");
    writeWholeFile(file("oem.txt"), "PRINT \"caf\x82 \xc4\"\n");
    for (const char* name : {"utf8.txt", "oem.txt"}) {
        services.openNames.push_back(qfile(name));
        window().contextMenu()->pasteFileAction()->trigger();
        ASSERT_TRUE(session().pasting()) << name;
        runPaste();
        const std::string expected = "PRINT \"caf\x82 \xc4\"\r";
        EXPECT_EQ(pty.receive(expected.size()), expected) << name;
    }
}

}  // namespace
}  // namespace tarvik::testing
