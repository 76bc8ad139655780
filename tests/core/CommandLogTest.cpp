/*
 * Checks the command log's text, its numbering and its limit on lines. Entries are added as raw
 * bytes and read back as finished lines, or as counts through takeChanges(). Each log is made
 * visible first where entries are to be kept, since add() does nothing on a hidden one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CommandLog.h"

namespace tarvik {
namespace {

// The span only points into the string, so the string must outlive the call that uses it.
std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The entries added while hidden use up no number, so the DLE line follows as 000002. An empty
// body leaves just the prefix.
TEST(CommandLog, RecordsAndCountsOnlyWhileShown) {
    CommandLog log;
    log.add(CommandLog::kPassEsc, bytes("[2J"));
    EXPECT_EQ(log.counter(), 0);
    EXPECT_TRUE(log.lines().empty());
    log.setVisible(true);
    log.add(CommandLog::kPassEsc, bytes("[2J"));
    log.setVisible(false);
    log.add(CommandLog::kFailEsc, bytes("c"));
    log.setVisible(true);
    log.add(CommandLog::kFailDle, bytes(""));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "000001  PASS: <ESC>[2J");
    EXPECT_EQ(log.lines()[1], "000002  FAIL: <DLE>");
}

TEST(CommandLog, KeepsTheText) {
    CommandLog log;
    log.setVisible(true);
    // Control bytes and a byte above 127 must come back unchanged, neither escaped nor dropped.
    const std::string raw("[1\r\x01\xff", 5);
    log.add(CommandLog::kFailEsc, bytes(raw));
    EXPECT_EQ(log.lines()[0], "000001  FAIL: <ESC>" + raw);
}

// From the 1000th entry on, each one added removes one line, so 999 stay: of 1005 entries, numbers
// 7 to 1005.
TEST(CommandLog, FromThe1000thEntryTheOldestLineGoes) {
    CommandLog log;
    log.setVisible(true);
    for (int i = 0; i < 1005; ++i) log.add(CommandLog::kPassEsc, bytes("m"));
    ASSERT_EQ(log.lines().size(), 999u);
    EXPECT_EQ(log.lines().front(), "000007  PASS: <ESC>m");
    EXPECT_EQ(log.lines().back(), "001005  PASS: <ESC>m");
}

TEST(CommandLog, SeparatorsAreUnnumberedLinesAddedEvenWhileHidden) {
    CommandLog log;
    log.addSeparator();
    EXPECT_EQ(log.counter(), 0);
    log.setVisible(true);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "________________________");
    EXPECT_EQ(log.lines()[1], "");
    // The separator counts as a line for the deletion rule: 999 entries + 2 lines, then
    // the 1000th entry removes the first separator line.
    for (int i = 0; i < 999; ++i) log.add(CommandLog::kPassEsc, bytes("m"));
    EXPECT_EQ(log.lines().size(), 1001u);
    log.add(CommandLog::kPassEsc, bytes("m"));
    EXPECT_EQ(log.lines().size(), 1001u);
    // The separator's rule line went first, which leaves its blank second line in front.
    EXPECT_EQ(log.lines()[0], "");
}

// The number has six digits, so entry 1000000 shows as 000000 and the next as 000001.
TEST(CommandLog, NumberFieldWrapsAtAMillion) {
    CommandLog log;
    log.setVisible(true);
    for (int i = 0; i < 1000001; ++i) log.add(CommandLog::kPassEsc, bytes(""));
    const auto& lines = log.lines();
    EXPECT_EQ(lines[lines.size() - 2], "000000  PASS: <ESC>");
    EXPECT_EQ(lines.back(), "000001  PASS: <ESC>");
}

TEST(CommandLog, ChangesTellAViewWhatToAddAndDrop) {
    CommandLog log;
    log.setVisible(true);
    for (int i = 0; i < 998; ++i) log.add(CommandLog::kPassEsc, bytes(""));
    // Taking the changes also resets them, so the next take reports 5 appended lines and not 1003.
    auto c = log.takeChanges();
    EXPECT_EQ(c.appended, 998u);
    EXPECT_EQ(c.removedFront, 0u);
    for (int i = 0; i < 5; ++i) log.add(CommandLog::kPassEsc, bytes(""));
    c = log.takeChanges();
    EXPECT_EQ(c.appended, 5u);
    // The 999th entry removes nothing; the 1000th to the 1003rd remove one line each.
    EXPECT_EQ(c.removedFront, 4u);
    EXPECT_TRUE(c.entryAdded);
    // Separators are lines, but no entries.
    log.addSeparator();
    c = log.takeChanges();
    EXPECT_EQ(c.appended, 2u);
    EXPECT_FALSE(c.entryAdded);
}

}  // namespace
}  // namespace tarvik
