// The capture file on real files: what a terminal shows goes into it byte for byte,
// 128 bytes at a time, and a failing file ends the capture and says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CaptureFixture.h"
#include "support/FileErrors.h"

namespace tarvik::testing {
namespace {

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

// A name in any script names the file it says, and the bytes go in untranslated: LF stays
// LF, CR stays CR, and a byte 26 does not end the file.
TEST_F(CaptureFileTest, AnyNameTakesTheBytesUntranslated) {
    const std::string name = "K\xc3\xa4se \xe2\x82\xac \xf0\x9f\x94\x8c.txt";
    ASSERT_EQ(capture.open(path(name)), std::nullopt);
    put("a\nb\r\n\x1a"
        "c");
    ASSERT_EQ(capture.close(), std::nullopt);
    const auto file = std::filesystem::path(dir_) / std::u8string(name.begin(), name.end());
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "a\nb\r\n\x1a"
              "c");
}

// A folder, or a file in a folder that does not exist, starts no capture.
TEST_F(CaptureFileTest, AFolderOrAMissingFolderStartsNothing) {
    for (const std::string& bad : {path("no-such-folder/log.txt"), dir_}) {
        EXPECT_NE(capture.open(bad), std::nullopt) << bad;
        EXPECT_FALSE(capture.isOpen()) << bad;
        feed("text");
        EXPECT_EQ(capture.close(), std::nullopt) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(path("no-such-folder")));
}

}  // namespace
}  // namespace tarvik::testing
