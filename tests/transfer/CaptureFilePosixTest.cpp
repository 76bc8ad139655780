// The capture file where POSIX can make it fail: a file size limit, a deleted folder, a
// FIFO, devices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "CaptureFixture.h"
#include "support/FileErrors.h"
#include "support/FileSizeLimit.h"

namespace tarvik::testing {
namespace {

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
