// The desktop's own dialogs on the offscreen platform, driven from the event loop they
// run: the file dialogs look at a folder's entries without reading any file in it (a file
// of /proc may never end, and reading it would hold the window), the open dialog takes a
// typed name as it is, and the yes/no box answers Enter as it was told to.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "serial/TempFolder.h"
#include "tools/ProgramRun.h"
#include "ui/session/TransferFlow.h"
#include "ui/windows/DesktopServices.h"

namespace tarvik::testing {
namespace {

// The names of the files in one folder that anything opened, as the system reports them.
class OpenedFiles {
  public:
    explicit OpenedFiles(const std::filesystem::path& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    ~OpenedFiles() { ::close(fd_); }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    // Every file opened or read since the last call; the folder itself, which listing it
    // opens, is not among them.
    std::vector<std::string> take() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && (event->mask & IN_ISDIR) == 0)
                    names.emplace_back(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

  private:
    int fd_;
};

// Runs `step` on the modal dialog as soon as it shows, from inside its event loop.
void whenModal(const std::function<void(QWidget&)>& step) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        // Typed keys reach the focused box only in the active window, as on a desktop.
        modal->activateWindow();
        if (!QTest::qWaitForWindowActive(modal)) ADD_FAILURE() << "the dialog never came up";
        step(*modal);
    });
    poll->start(0);
}

// The rows the dialog's model shows for `folder`, once it has read them all.
bool waitForRows(QWidget& dialog, const std::filesystem::path& folder, int rows) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model == nullptr) return false;
    const QString path = QString::fromStdString(folder.string());
    return QTest::qWaitFor([&] { return model->rowCount(model->index(path)) == rows; }, 10000);
}

class FileDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        // Files whose names say nothing of their type, which only their contents could.
        for (const char* name : {"prog", "notes", "README"}) {
            writeWholeFile((folder.path() / name).string(), "10 PRINT \"HELLO\"\n20 GOTO 10\n");
        }
        std::filesystem::create_directory(folder.path() / "sub");
    }
    static constexpr int kEntries = 4;
    static QStringList allFiles() { return {QStringLiteral("All Files (*)")}; }
    QString at(const std::string& name = {}) const {
        return QString::fromStdString(
            (name.empty() ? folder.path() : folder.path() / name).string());
    }

    TempFolder folder;
    DesktopServices services;
};

TEST_F(FileDialogs, ShowAFolderWithoutReadingItsFiles) {
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save dialog" : "open dialog");
        OpenedFiles opened(folder.path());
        bool listed = false;
        whenModal([&](QWidget& dialog) {
            listed = waitForRows(dialog, folder.path(), kEntries);
            static_cast<QDialog&>(dialog).reject();
        });
        const QString chosen = save ? services.saveFileName("LOG to file", at(), allFiles())
                                    : services.openFileName("paste", at(), allFiles());
        EXPECT_TRUE(listed);
        EXPECT_EQ(chosen, QString());
        EXPECT_EQ(opened.take(), std::vector<std::string>());
    }
}

// Typing a folder into the name box lists it for the completer: no file is read then
// either.
TEST_F(FileDialogs, TypingAFolderReadsNoFileInIt) {
    TempFolder start;
    OpenedFiles opened(folder.path());
    bool listed = false;
    whenModal([&](QWidget& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, at() + QStringLiteral("/"));
        listed = waitForRows(dialog, folder.path(), kEntries);
        static_cast<QDialog&>(dialog).reject();
    });
    services.openFileName("paste", QString::fromStdString(start.path().string()), allFiles());
    EXPECT_TRUE(listed);
    EXPECT_EQ(opened.take(), std::vector<std::string>());
}

// "prog" opens prog, with prog.txt beside it and the text filter chosen.
TEST_F(FileDialogs, TheOpenDialogTakesATypedNameAsItIs) {
    writeWholeFile((folder.path() / "prog.txt").string(), "text");
    for (const char* typed : {"prog", "prog.txt", "sub/../prog"}) {
        whenModal([&](QWidget& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setFocus();
            QTest::keyClicks(name, QString::fromLatin1(typed));
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog.isVisible()) {
                ADD_FAILURE() << typed << " left the dialog open";
                static_cast<QDialog&>(dialog).reject();
            }
        });
        const QString chosen = services.openFileName("paste", at(), TransferFlow::fileFilters());
        EXPECT_EQ(QFileInfo(chosen).canonicalFilePath().toStdString(),
                  QFileInfo(at(typed)).canonicalFilePath().toStdString())
            << typed;
    }
}

TEST(YesNoBox, EnterGivesTheAnswerItWasToldTo) {
    DesktopServices services;
    using Default = UiServices::DefaultAnswer;
    for (const Default onEnter : {Default::Yes, Default::No}) {
        whenModal([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Return); });
        EXPECT_EQ(services.askYesNo("LOG to file", "create it?", onEnter), onEnter == Default::Yes);
    }
}

}  // namespace
}  // namespace tarvik::testing
