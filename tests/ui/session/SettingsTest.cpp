// The program's settings as the settings file holds them: what start-up takes, what it
// refuses, and the saved port choice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

#include "ui/session/Settings.h"

namespace tarvik::testing {
namespace {

class SettingsFile : public ::testing::Test {
  protected:
    SettingsFile() { QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).clear(); }

    // Writes the settings file as a person with an editor would, then reads it back.
    StartupSettings startupFrom(const char* fileText) {
        const QString path =
            QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).fileName();
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(fileText);
        file.close();
        return Settings().startup();
    }
};

TEST_F(SettingsFile, TakesIntegersInRangeAndRefusesEverythingElseEachOnItsOwn) {
    const struct {
        const char* name;
        const char* text;
        StartupSettings expected;
    } cases[] = {
        {.name = "none", .text = "", .expected = {.fontSize = 9, .defaultFg = 7, .dimMode = 0}},
        {.name = "all taken",
         .text = "[General]\nFontSize=14\nDefaultFG=3\nDimOption=2\n",
         .expected = {.fontSize = 14, .defaultFg = 3, .dimMode = 2}},
        {.name = "a size that is no preset",
         .text = "[General]\nFontSize=10\nDefaultFG=1\n",
         .expected = {.fontSize = 9, .defaultFg = 1, .dimMode = 0}},
        {.name = "a size beyond 32 bits whose low bits are 12",
         .text = "[General]\nFontSize=4294967308\nDimOption=1\n",
         .expected = {.fontSize = 9, .defaultFg = 7, .dimMode = 1}},
        {.name = "a colour below -2^32 whose low bits are 2",
         .text = "[General]\nFontSize=12\nDefaultFG=-4294967294\n",
         .expected = {.fontSize = 12, .defaultFg = 7, .dimMode = 0}},
        {.name = "beyond 64 bits",
         .text = "[General]\nDefaultFG=18446744073709551621\nDimOption=18446744073709551617\n",
         .expected = {.fontSize = 9, .defaultFg = 7, .dimMode = 0}},
        {.name = "edges of the ranges",
         .text = "[General]\nDefaultFG=0\nDimOption=3\n",
         .expected = {.fontSize = 9, .defaultFg = 7, .dimMode = 0}},
        {.name = "not integers",
         .text = "[General]\nFontSize=12.0\nDefaultFG=five\nDimOption=0x1\n",
         .expected = {.fontSize = 9, .defaultFg = 7, .dimMode = 0}},
        {.name = "a list is no integer",
         .text = "[General]\nFontSize=12, 14\nDefaultFG=4\n",
         .expected = {.fontSize = 9, .defaultFg = 4, .dimMode = 0}},
        {.name = "a sign and blanks are allowed",
         .text = "[General]\nFontSize=+12\nDefaultFG=\" 6 \"\nDimOption=-0\n",
         .expected = {.fontSize = 12, .defaultFg = 6, .dimMode = 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StartupSettings got = startupFrom(c.text);
        EXPECT_EQ(got.fontSize, c.expected.fontSize);
        EXPECT_EQ(got.defaultFg, c.expected.defaultFg);
        EXPECT_EQ(got.dimMode, c.expected.dimMode);
    }
}

TEST(IntegerSetting, StoredValuesCountOnlyAsIntegersOfTheirOwnType) {
    const struct {
        const char* name;
        QVariant value;
        std::optional<int> expected;
    } cases[] = {
        {.name = "int", .value = QVariant(5), .expected = 5},
        {.name = "unsigned", .value = QVariant(5u), .expected = 5},
        {.name = "64-bit in range", .value = QVariant(qlonglong(7)), .expected = 7},
        {.name = "64-bit beyond int", .value = QVariant(qlonglong(4294967301)), .expected = {}},
        {.name = "unsigned 64-bit beyond any",
         .value = QVariant(qulonglong(18446744073709551615u)),
         .expected = {}},
        {.name = "below the range", .value = QVariant(0), .expected = {}},
        {.name = "above the range", .value = QVariant(8), .expected = {}},
        {.name = "a fraction", .value = QVariant(5.0), .expected = {}},
        {.name = "true", .value = QVariant(true), .expected = {}},
        {.name = "missing", .value = QVariant(), .expected = {}},
        {.name = "text", .value = QVariant(QStringLiteral("6")), .expected = 6},
        {.name = "empty text", .value = QVariant(QString()), .expected = {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(integerSetting(c.value, 1, 7), c.expected) << c.name;
    }
}

TEST_F(SettingsFile, TheSavedPortIsKeptAsTyped) {
    Settings settings;
    EXPECT_EQ(settings.savedPort(), "");
    settings.savePort(QString::fromUtf8("/dev/pts/7:250000 \u00e9"));
    EXPECT_EQ(Settings().savedPort(), QString::fromUtf8("/dev/pts/7:250000 \u00e9"));
    EXPECT_EQ(QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).value("CommPort"),
              QString::fromUtf8("/dev/pts/7:250000 \u00e9"));
}

// Runs `call` on a thread of its own and tells whether it opened the FIFO at `fifo`. A
// reader that opens it is let through at once with an empty stream, so that a call that
// would wait for a writer for ever ends instead.
bool callOpensFifo(const std::string& fifo, const std::function<void()>& call) {
    std::future<void> done = std::async(std::launch::async, call);
    bool opened = false;
    while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        // Opening the writing end without waiting succeeds only while a reader has it open.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            opened = true;
            ::close(fd);
        }
    }
    done.get();
    return opened;
}

// Something other than a file in the settings file's place: start-up takes the built-in
// values without opening it, and the menu's choices and a connect store nothing there.
TEST_F(SettingsFile, SomethingOtherThanAFileReadsAsMissingAndIsNeverWritten) {
    namespace fs = std::filesystem;
    const fs::path conf =
        QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")).fileName().toStdString();
    const fs::path fifo = conf.parent_path() / "fifo";
    fs::create_directories(conf.parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::function<void()> make;
        fs::file_type type;  // what the place holds, through links
        fs::path watched;    // the FIFO a reader would open
    } cases[] = {
        {.name = "a FIFO",
         .make = [&] { ASSERT_EQ(::mkfifo(conf.c_str(), 0600), 0); },
         .type = fs::file_type::fifo,
         .watched = conf},
        {.name = "a link to a FIFO",
         .make = [&] { fs::create_symlink(fifo, conf); },
         .type = fs::file_type::fifo,
         .watched = fifo},
        {.name = "a folder",
         .make = [&] { fs::create_directory(conf); },
         .type = fs::file_type::directory,
         .watched = fifo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(conf);
        c.make();
        const fs::file_status before = fs::symlink_status(conf);
        StartupSettings got{.fontSize = 0, .defaultFg = 0, .dimMode = 0};
        QString port = QStringLiteral("unread");
        EXPECT_FALSE(callOpensFifo(c.watched, [&] {
            got = Settings().startup();
            port = Settings().savedPort();
            Settings settings;
            settings.saveFontSize(14);
            settings.saveDefaultColour(3);
            settings.saveDimMode(2);
            settings.savePort(QStringLiteral("ttyUSB0:9600"));
        }));
        EXPECT_EQ(got.fontSize, 9);
        EXPECT_EQ(got.defaultFg, 7);
        EXPECT_EQ(got.dimMode, 0);
        EXPECT_EQ(port, QString());
        // The same thing stands there, and no file was put beside it.
        EXPECT_EQ(fs::symlink_status(conf).type(), before.type());
        EXPECT_EQ(fs::status(conf).type(), c.type);
        EXPECT_FALSE(fs::exists(conf.string() + ".lock"));
    }
    fs::remove_all(conf);
    fs::remove(fifo);
    // A file in its place again is read and written as usual.
    Settings().saveFontSize(12);
    EXPECT_EQ(Settings().startup().fontSize, 12);
}

}  // namespace
}  // namespace tarvik::testing
