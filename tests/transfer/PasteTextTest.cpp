// Clipboard and file text turned into the bytes a paste sends.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "serial/TempFolder.h"
#include "support/FileErrors.h"
#include "transfer/PasteText.h"

namespace tarvik::testing {
namespace {

using namespace std::string_literals;

// Checks the steps between a text's raw bytes and what a paste sends, mostly with tables of input
// and expected output. Text from a file is cut at its first NUL, turned from UTF-8 into code page
// 437 where it is valid UTF-8, and given CR LF after every line. Cleaning then drops control bytes
// and trailing blanks and leaves one CR per line end. The steps are tested one by one and also
// through real files in a temporary folder.
struct CleanCase {
    const char* name;
    std::string text;
    std::string cleaned;
};

// Line ends are paired on the raw bytes, before controls are dropped: in "a\r\x01\nb" the CR and
// LF are not neighbours, so they count as two line ends and give "a\r\rb". Bytes from 0x7f up are
// not treated as controls and stay.
const CleanCase kCleanCases[] = {
    {.name = "CrLfPairsBecomeOneCr",
     .text = "10 PRINT 1\r\n20 GOTO 10\r\n",
     .cleaned = "10 PRINT 1\r20 GOTO 10\r"},
    {.name = "LoneLfAndLoneCrEndLines", .text = "a\nb\rc", .cleaned = "a\rb\rc"},
    {.name = "LfCrIsTwoLineEnds", .text = "a\n\rb", .cleaned = "a\r\rb"},
    {.name = "CrCrLfKeepsBothLines", .text = "a\r\r\nb", .cleaned = "a\r\rb"},
    {.name = "TabAndEscAndOtherControlsGo",
     .text = "a\tb\x1b[1mc\x01\x7f\x80\xff",
     .cleaned = "ab[1mc\x7f\x80\xff"},
    {.name = "ControlBetweenCrAndLfLeavesTwoLines", .text = "a\r\x01\nb", .cleaned = "a\r\rb"},
    {.name = "BlanksBeforeLineEndGo", .text = "10 A \t \r\n20 B  \n", .cleaned = "10 A\r20 B\r"},
    {.name = "BlanksInsideALineStay", .text = "  x  y\r", .cleaned = "  x  y\r"},
    {.name = "TrailingBlanksGo", .text = "end   ", .cleaned = "end"},
    {.name = "BlankLinesStay", .text = "a\r\n   \r\n\r\nb", .cleaned = "a\r\r\rb"},
    {.name = "BlanksAndControlsOnlyCleanToNothing", .text = " \t \x1b \x07 ", .cleaned = ""},
    {.name = "NulIsAControlByte", .text = "a\0b"s, .cleaned = "ab"},
};

TEST(PasteTextCleaning, Table) {
    for (const CleanCase& c : kCleanCases) {
        EXPECT_EQ(cleanPasteText(c.text), c.cleaned) << c.name;
    }
}

struct FileCase {
    const char* name;
    std::string bytes;
    std::string text;
};

// The bytes "\n\r\n\r" hold three line ends, LF, CR LF and CR, and so give three CR LF. A cut at a
// NUL can leave an unfinished line, which still gets its end: "tw\0o" becomes "tw\r\n".
const FileCase kFileCases[] = {
    {.name = "EveryLineEndsInCrLf", .bytes = "a\r\nb\rc\nd", .text = "a\r\nb\r\nc\r\nd\r\n"},
    {.name = "LastLineEndIsNotDoubled", .bytes = "a\n", .text = "a\r\n"},
    {.name = "EmptyLinesStay", .bytes = "\n\r\n\r", .text = "\r\n\r\n\r\n"},
    {.name = "StopsAtTheFirstNul", .bytes = "one\r\ntw\0o\r\nthree"s, .text = "one\r\ntw\r\n"},
    {.name = "NulFirstGivesNothing", .bytes = "\0abc"s, .text = ""},
    {.name = "EmptyFileGivesNothing", .bytes = "", .text = ""},
    {.name = "BytesStayAsTheyAre", .bytes = "\xc4\x80\t\x1b", .text = "\xc4\x80\t\x1b\r\n"},
};

TEST(TextFileLines, Table) {
    for (const FileCase& c : kFileCases) {
        EXPECT_EQ(textFileLines(c.bytes), c.text) << c.name;
    }
}

// The file's text ends with a line end where the same clipboard text does not.
TEST(TextFileLines, FileTextAlwaysEndsALineWhereClipboardTextNeedNot) {
    // The file step first makes "10 A\r\n20 B\r\n", and cleaning turns each pair into one CR, so
    // the last line is entered too.
    EXPECT_EQ(cleanPasteText(textFileLines("10 A\r\n20 B")), "10 A\r20 B\r");
    EXPECT_EQ(cleanPasteText("10 A\r\n20 B"), "10 A\r20 B");
}

class TextFileReading : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        dir_ = folder_.path().string();
    }
    std::string write(const std::string& bytes) {
        std::string path = dir_ + "/text.bas";
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the caller reads it. Binary mode keeps LF and CR as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    TempFolder folder_{"paste-"};
    std::string dir_;
};

TEST_F(TextFileReading, ReadsTheWholeFileUpToItsFirstNul) {
    std::string big(100000, 'x');
    // The s suffix keeps the NUL and what follows it; as a plain literal the text would end at
    // "last" and the cut would go untested.
    big += "\nlast\0ignored"s;
    const auto read = readTextFileLines(write(big));
    EXPECT_EQ(read.error, std::nullopt);
    EXPECT_EQ(read.text, std::string(100000, 'x') + "\r\nlast\r\n");
}

// A missing file and a folder give their reason and no text.
TEST_F(TextFileReading, AMissingFileOrAFolderIsRefused) {
    for (const std::string& path : {dir_ + "/missing.txt", dir_}) {
        const auto read = readTextFileLines(path);
        EXPECT_NE(read.error, std::nullopt) << path;
        EXPECT_EQ(read.text, "") << path;
    }
}

// Text a desktop saved as UTF-8 reaches the device in code page 437, as clipboard text
// does; a file in an 8-bit code page, which is no valid UTF-8, keeps its bytes.
TEST(FileTextForDevice, Table) {
    // Validity is judged for the text as a whole: in "\xc0\xaf\xc3\xa9" the overlong first pair
    // keeps even the valid accent after it from being translated. In valid text a character that
    // code page 437 lacks becomes a single '?', whether it took three bytes or four.
    const struct {
        const char* name;
        std::string bytes;
        std::string sent;
    } cases[] = {
        {.name = "ascii stays", .bytes = "10 PRINT 1\r\n", .sent = "10 PRINT 1\r\n"},
        {.name = "utf-8 accent", .bytes = "caf\xc3\xa9", .sent = "caf\x82"},
        {.name = "utf-8 box and block", .bytes = "\xe2\x94\x80\xe2\x96\x88", .sent = "\xc4\xdb"},
        {.name = "utf-8 byte order mark goes", .bytes = "\xef\xbb\xbfn\xc3\xa9", .sent = "n\x82"},
        {.name = "utf-8 character without a byte", .bytes = "\xe2\x82\xac 5", .sent = "? 5"},
        {.name = "utf-8 beyond the plane", .bytes = "\xf0\x9f\x98\x80!", .sent = "?!"},
        {.name = "latin-1 stays", .bytes = "caf\xe9", .sent = "caf\xe9"},
        {.name = "code page 437 stays", .bytes = "\xb0\xb1\xb2 \x82", .sent = "\xb0\xb1\xb2 \x82"},
        {.name = "cut short stays", .bytes = "caf\xc3", .sent = "caf\xc3"},
        {.name = "longer form than needed stays",
         .bytes = "\xc0\xaf\xc3\xa9",
         .sent = "\xc0\xaf\xc3\xa9"},
        {.name = "surrogate stays",
         .bytes = "\xed\xa0\x80\xc3\xa9",
         .sent = "\xed\xa0\x80\xc3\xa9"},
        {.name = "beyond unicode stays", .bytes = "\xf4\x90\x80\x80", .sent = "\xf4\x90\x80\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileTextForDevice(c.bytes), c.sent) << c.name;
    }
}

TEST_F(TextFileReading, AUtf8FileIsSentInCodePage437) {
    const auto read = readTextFileLines(write("10 PRINT \"caf\xc3\xa9\"\n20 END"));
    EXPECT_EQ(read.error, std::nullopt);
    // The two bytes of the accent become the single byte 0x82, the LF becomes CR LF, and the
    // unfinished last line gains its end.
    EXPECT_EQ(read.text, "10 PRINT \"caf\x82\"\r\n20 END\r\n");
}

}  // namespace
}  // namespace tarvik::testing
