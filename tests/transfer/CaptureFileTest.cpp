// The capture file on real files: what a terminal shows goes into it byte for byte,
// 128 bytes at a time, and a failing file ends the capture without a word.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
    void start() { ASSERT_EQ(capture.open(path()), ""); }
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
    EXPECT_TRUE(capture.close());
    EXPECT_FALSE(capture.isOpen());
    EXPECT_EQ(contents(path()), std::string(128, 'x') + "yz");
}

TEST_F(CaptureFileTest, ANewCaptureEmptiesTheFileAndEndsTheOneBefore) {
    std::ofstream(path(), std::ios::binary) << "old content";
    start();
    put("first");
    ASSERT_EQ(capture.open(path("second.txt")), "");
    EXPECT_EQ(contents(path()), "first");
    put("second");
    capture.close();
    EXPECT_EQ(contents(path("second.txt")), "second");
}

TEST_F(CaptureFileTest, DestroyingTheCaptureLeavesACompleteFile) {
    {
        CaptureFile own;
        ASSERT_EQ(own.open(path("own.txt")), "");
        for (int i = 0; i < 300; ++i) own.put('a');
    }
    EXPECT_EQ(contents(path("own.txt")), std::string(300, 'a'));
}

TEST_F(CaptureFileTest, AFullDiskEndsTheCaptureSilently) {
    ASSERT_EQ(capture.open("/dev/full"), "");
    put(std::string(128, 'x'));
    EXPECT_TRUE(capture.isOpen());
    put("y");  // the write of the first 128 fails
    EXPECT_FALSE(capture.isOpen());
    put("more");
    EXPECT_FALSE(capture.close());
    EXPECT_FALSE(capture.isOpen());

    // Fewer than 128 bytes fail only when the close writes them.
    ASSERT_EQ(capture.open("/dev/full"), "");
    put("few");
    EXPECT_FALSE(capture.close());
    EXPECT_FALSE(capture.isOpen());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CaptureFileTest, AFileThatCannotBeCreatedStartsNothing) {
    for (const std::string& bad : {path("no-such-folder/log.txt"), dir_}) {
        EXPECT_NE(capture.open(bad), "") << bad;
        EXPECT_FALSE(capture.isOpen()) << bad;
        feed("text");
        capture.close();
    }
    EXPECT_FALSE(std::filesystem::exists(path("no-such-folder")));
}

}  // namespace
}  // namespace tarvik::testing
