// The capture and paste files on Windows: devices are refused as they are on POSIX.
#include <gtest/gtest.h>

#include <string>

#include "serial/TempFolder.h"
#include "support/FileErrors.h"
#include "transfer/FileAccess.h"

namespace tarvik::testing {
namespace {

TEST(FileAccessOnWindows, DevicesAndFoldersAreNotRegularFiles) {
    TempFolder folder("files-");
    const FileError notRegular{.number = 0, .text = std::string(kNotARegularFile)};
    for (const std::string& path :
         {std::string("NUL"), std::string("\\\\.\\NUL"), folder.path().string()}) {
        SCOPED_TRACE(path);
        const CreatedFile created = createFile(path, FileTarget::RegularFileOnly);
        EXPECT_EQ(created.file, kNoFile);
        EXPECT_EQ(created.error, notRegular);
        const FileBytes read = readRegularFile(path, '\0');
        EXPECT_EQ(read.error, notRegular);
    }
    // A command line may still name a device to write to.
    const CreatedFile any = createFile("NUL", FileTarget::AnyFile);
    ASSERT_NE(any.file, kNoFile);
    EXPECT_EQ(closeFile(any.file), std::nullopt);
}

}  // namespace
}  // namespace tarvik::testing
