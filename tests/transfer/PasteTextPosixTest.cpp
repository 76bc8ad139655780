// Paste files where POSIX has other things than files to offer: FIFOs and devices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "serial/TempFolder.h"
#include "support/FileErrors.h"
#include "transfer/PasteText.h"

namespace tarvik::testing {
namespace {

// A FIFO without a writer, a device that never ends, a folder: refused before anything
// could wait on them.
TEST(TextFileFromAnythingElse, OnlyARegularFileIsRead) {
    TempFolder folder("paste-");
    const std::string dir = folder.path().string();
    ASSERT_EQ(::mkfifo((dir + "/fifo.txt").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir + "/zero.txt");
    const FileError notRegular{.number = 0, .text = "Not a regular file"};
    const struct {
        std::string path;
        FileError error;
    } cases[] = {
        {.path = dir + "/missing.txt",
         .error = {.number = ENOENT, .text = "No such file or directory"}},
        {.path = dir, .error = notRegular},
        {.path = dir + "/fifo.txt", .error = notRegular},
        {.path = "/dev/zero", .error = notRegular},
        {.path = dir + "/zero.txt", .error = notRegular},
    };
    for (const auto& c : cases) {
        const auto read = readTextFileLines(c.path);
        EXPECT_EQ(read.error, c.error) << c.path;
        EXPECT_EQ(read.text, "") << c.path;
    }
}

}  // namespace
}  // namespace tarvik::testing
