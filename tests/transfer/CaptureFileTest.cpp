// The capture file on real files: what a terminal shows goes into it byte for byte,
// 128 bytes at a time, and a failing file ends the capture and says why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/FileErrors.h"
#include "support/FileSizeLimit.h"
#include "support/TerminalFixture.h"
#include "transfer/CaptureFile.h"

namespace tarvik::testing {
namespace {

class CaptureFileTest : public TerminalTest {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "capture-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        terminal->setCapture(&capture);
    }
    void TearDown() override {
        capture.close();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string path(const std::string& name = "log.txt") const { return dir_ + "/" + name; }
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void start() { ASSERT_EQ(capture.open(path()), std::nullopt); }
    void put(const std::string& bytes) {
        for (char c : bytes) capture.put(static_cast<std::uint8_t>(c));
    }

    CaptureFile capture;
    std::string dir_;
};

std::string bytesFrom(int first, int last) {
    std::string s;
    for (int b = first; b <= last; ++b) s.push_back(static_cast<char>(b));
    return s;
}

TEST_F(CaptureFileTest, RecordsWhatTheScreenShowsAndNotTheSequences) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string received;
        std::string recorded;
    };
    const Case cases[] = {
        {.name = "TextAndLineEnds", .received = "Hi\r\n" + esc("[2J"), .recorded = "Hi\r\n"},
        {.name = "BellAndNulAndOtherControls",
         .received = "a\x07\0\x01\x0b\x0c\x0e\x1f"s + "b",
         .recorded = "ab"},
        {.name = "LayoutControlsAsTheyCame", .received = "a\tb\bc", .recorded = "a\tb\bc"},
        {.name = "DelAndTheUpperHalf",
         .received = bytesFrom(127, 255),
         .recorded = bytesFrom(127, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        feed(c.received);
        capture.close();
        EXPECT_EQ(contents(path()), c.recorded);
    }
}

TEST_F(CaptureFileTest, NothingReachesTheDiskBeforeThe129thByteAndCloseWritesTheRest) {
    start();
    put(std::string(128, 'x'));
    EXPECT_EQ(contents(path()), "");
    put("y");
    EXPECT_EQ(contents(path()), std::string(128, 'x'));
    put("z");
    EXPECT_EQ(capture.close(), std::nullopt);
    EXPECT_FALSE(capture.isOpen());
    EXPECT_EQ(contents(path()), std::string(128, 'x') + "yz");
}

TEST_F(CaptureFileTest, ANewCaptureEmptiesTheFileAndEndsTheOneBefore) {
    std::ofstream(path(), std::ios::binary) << "old content";
    start();
    put("first");
    ASSERT_EQ(capture.open(path("second.txt")), std::nullopt);
    EXPECT_EQ(contents(path()), "first");
    put("second");
    capture.close();
    EXPECT_EQ(contents(path("second.txt")), "second");
}

TEST_F(CaptureFileTest, DestroyingTheCaptureLeavesACompleteFile) {
    {
        CaptureFile own;
        ASSERT_EQ(own.open(path("own.txt")), std::nullopt);
        for (int i = 0; i < 300; ++i) own.put('a');
    }
    EXPECT_EQ(contents(path("own.txt")), std::string(300, 'a'));
}

// A disk that fills, a file deleted with its folder: the write that fails ends the
// capture and keeps its reason, and what was written before stays in the file. The
// screen is told nothing; the window says it.
TEST_F(CaptureFileTest, AFailedWriteEndsTheCaptureAndKeepsWhy) {
    const FileError tooLarge{.number = EFBIG, .text = "File too large"};
    const FileError deleted{.number = ENOENT, .text = "No such file or directory"};
    {
        SCOPED_TRACE("full while capturing");
        FileSizeLimit disk(200);
        start();
        put(std::string(128, 'x'));
        put(std::string(128, 'y'));  // the first 128 go to the file
        EXPECT_TRUE(capture.isOpen());
        put("z");  // 72 of the next 128 fit
        EXPECT_FALSE(capture.isOpen());
        put("more");
        EXPECT_EQ(capture.takeFailure(), tooLarge);
        EXPECT_EQ(capture.takeFailure(), std::nullopt) << "told once";
        EXPECT_EQ(capture.close(), std::nullopt);
        EXPECT_EQ(contents(path()), std::string(128, 'x') + std::string(72, 'y'));
        EXPECT_EQ(capture.path(), path());
    }
    {
        SCOPED_TRACE("full when the rest is written");
        FileSizeLimit disk(128);
        start();
        put(std::string(129, 'x'));
        put("few");
        EXPECT_EQ(capture.close(), tooLarge);
        EXPECT_FALSE(capture.isOpen());
        EXPECT_EQ(capture.takeFailure(), std::nullopt);
        EXPECT_EQ(contents(path()), std::string(128, 'x'));
    }
    const std::string folder = path("gone");
    const std::string file = folder + "/log.txt";
    for (const bool whileCapturing : {true, false}) {
        SCOPED_TRACE(whileCapturing ? "folder deleted while capturing"
                                    : "folder deleted, then stop");
        std::filesystem::create_directory(folder);
        ASSERT_EQ(capture.open(file), std::nullopt);
        put(std::string(129, 'x'));
        std::filesystem::remove_all(folder);
        if (whileCapturing) {
            put(std::string(128, 'y'));
            EXPECT_FALSE(capture.isOpen());
            EXPECT_EQ(capture.takeFailure(), deleted);
        } else {
            EXPECT_EQ(capture.close(), deleted);
        }
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CaptureFileTest, AFileThatCannotBeCreatedStartsNothing) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/full", path("full.txt"));
    const FileError notRegular{.number = 0, .text = "Not a regular file"};
    const struct {
        std::string path;
        FileError error;
    } cases[] = {
        {.path = path("no-such-folder/log.txt"),
         .error = {.number = ENOENT, .text = "No such file or directory"}},
        {.path = "/proc/log.txt", .error = {.number = ENOENT, .text = "No such file or directory"}},
        {.path = dir_, .error = notRegular},
        {.path = path("fifo"), .error = notRegular},  // without a reader: never waited on
        {.path = "/dev/zero", .error = notRegular},
        {.path = path("full.txt"), .error = notRegular},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(capture.open(c.path), c.error) << c.path;
        EXPECT_FALSE(capture.isOpen()) << c.path;
        feed("text");
        EXPECT_EQ(capture.close(), std::nullopt) << c.path;
    }
    EXPECT_FALSE(std::filesystem::exists(path("no-such-folder")));
}

}  // namespace
}  // namespace tarvik::testing
