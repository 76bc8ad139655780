// tarvik-replay --json: the report's shape and what it says after real streams.
#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "ReplayFixture.h"

namespace tarvik::testing {
namespace {

// A member of the report by a path such as "cursor/col" or "screen/0".
QJsonValue at(const QJsonObject& report, const std::string& path) {
    // Each part steps one level down: a number indexes an array, anything else looks up an object
    // member. "screen/0" takes "screen" from the report, then element 0. A wrong name or index
    // ends in an Undefined value, which equals none of the expected ones, so a missing member
    // fails the comparison instead of crashing.
    QJsonValue v = report;
    for (const QString& part : QString::fromStdString(path).split('/')) {
        bool isIndex = false;
        const int index = part.toInt(&isIndex);
        v = isIndex ? v.toArray().at(index) : v.toObject().value(part);
    }
    return v;
}

QString blanks(int n) {
    return QString(n, QChar(' '));
}

TEST_F(ReplayProgram, ReportHasExactlyTheDocumentedMembers) {
    const QJsonObject r = report(esc("[2J") + "Hi");

    QStringList keys = r.keys();
    keys.sort();
    // Comparing the whole sorted list catches an added member as well as a missing one.
    EXPECT_EQ(keys, QStringList({"attrs", "cursor", "last_shown_char", "log", "margins", "mouse",
                                 "overlay", "screen", "sent", "sent_cut", "sent_total"}));

    const QJsonArray screen = r["screen"].toArray();
    // Stops here on a wrong size, because rows 0 and 23 are indexed below.
    ASSERT_EQ(screen.size(), 24);
    for (const auto& row : screen) {
        ASSERT_TRUE(row.isString());
        EXPECT_EQ(row.toString().size(), 80);
    }
    EXPECT_EQ(screen[0].toString(), "Hi" + blanks(78));
    EXPECT_EQ(screen[23].toString(), blanks(80));

    // Rows and columns count from 1, so after "Hi" the cursor is at column 3. The log has one
    // entry, for the escape sequence; the plain text adds none.
    const std::vector<std::pair<const char*, QJsonValue>> expected = {
        {"cursor/row", 1},
        {"cursor/col", 3},
        {"margins/top", 1},
        {"margins/bottom", 24},
        {"attrs/fg", 7},
        {"attrs/bg", 0},
        {"attrs/bold", false},
        {"attrs/underline", false},
        {"attrs/dim", false},
        {"attrs/reverse", false},
        {"mouse/reporting", false},
        {"mouse/mode", 0},
        {"overlay/visible", false},
        {"overlay/width", 640},
        {"overlay/height", 288},
        {"sent", ""},
        {"sent_total", 0},
        {"sent_cut", false},
        {"last_shown_char", int('i')},
        {"log", QJsonArray({"000001  PASS: <ESC>[2J"})},
    };
    for (const auto& [path, value] : expected) EXPECT_EQ(at(r, path), value) << path;
    // The table above names six attributes and two cursor members; the counts make sure that there
    // are no others.
    EXPECT_EQ(r["attrs"].toObject().keys().size(), 6);
    EXPECT_EQ(r["cursor"].toObject().keys().size(), 2);
}

// One run of the program: `args` go before --json and the input file, and `expect` pairs a path
// for at() with its value. Members not listed are not checked.
struct StreamCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::vector<std::pair<const char*, QJsonValue>> expect;
};

class ReplayStreams : public ReplayProgram, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(ReplayStreams, ReportsTheFinalState) {
    const StreamCase& c = GetParam();
    const QJsonObject r = report(c.input, c.args);
    for (const auto& [path, value] : c.expect) EXPECT_EQ(at(r, path), value) << path;
}

const std::string k80(80, 'x');

// "sent" is the reply in hex: 1b 5b 35 3b 31 30 52 is ESC [ 5 ; 1 0 R, seven bytes, hence
// sent_total 7. Each ENQ (05) is answered by one ACK (06), so two give "0606". Eighty characters
// fill row 1 and leave the cursor at 81; only the next byte moves to row 2, and having been
// written there it leaves the cursor at column 2. In the rejected sequence the ESC is not shown,
// "[1" is, and the CR takes the cursor back to column 1.
INSTANTIATE_TEST_SUITE_P(
    Streams, ReplayStreams,
    ::testing::Values(
        StreamCase{"PendingWrapShowsColumn81", {}, k80, {{"cursor/col", 81}, {"cursor/row", 1}}},
        StreamCase{"NextByteWraps",
                   {},
                   k80 + "y",
                   {{"cursor/col", 2}, {"cursor/row", 2}, {"screen/1", "y" + blanks(79)}}},
        StreamCase{"CursorPositionReportIsSent",
                   {},
                   esc("[5;10H") + esc("[6n"),
                   {{"sent", "1b5b353b313052"},
                    {"sent_total", 7},
                    {"sent_cut", false},
                    {"cursor/row", 5},
                    {"cursor/col", 10}}},
        StreamCase{
            "EnqIsAnsweredWithAckAndNotShown",
            {},
            "a\x05"
            "b\x05",
            {{"sent", "0606"}, {"screen/0", "ab" + blanks(78)}, {"last_shown_char", int('b')}}},
        StreamCase{
            "OfflineSendsNothing",
            {"--offline"},
            "\x05" + esc("[6n"),
            {{"sent", ""}, {"sent_total", 0}, {"log", QJsonArray({"000001  PASS: <ESC>[6n"})}}},
        StreamCase{"NoLogRecordsNothing",
                   {"--no-log"},
                   esc("[2J") + esc("[1m") + "z",
                   {{"log", QJsonArray()}, {"attrs/bold", true}, {"screen/0", "z" + blanks(79)}}},
        StreamCase{"RejectedSequenceIsLoggedAndShown",
                   {},
                   esc("[1\r"),
                   {{"log", QJsonArray({"000001  FAIL: <ESC>[1\r"})},
                    {"screen/0", "[1" + blanks(78)},
                    {"cursor/col", 1}}},
        StreamCase{"QuoteAndBackslashSurviveTheJson",
                   {},
                   "a\"b\\c",
                   {{"screen/0", "a\"b\\c" + blanks(75)}}},
        StreamCase{"AllAttributes",
                   {},
                   esc("[1;4;2;7;31;44m"),
                   {{"attrs/fg", 1},
                    {"attrs/bg", 4},
                    {"attrs/bold", true},
                    {"attrs/underline", true},
                    {"attrs/dim", true},
                    {"attrs/reverse", true}}},
        StreamCase{"DefaultColourFromTheCommandLine",
                   {"--fg", "3"},
                   esc("[32m") + esc("[0m"),
                   {{"attrs/fg", 3}}},
        StreamCase{"ScrollRegionAndMouseEncoding",
                   {},
                   esc("[5;10r") + esc("[?9h") + esc("[?1006h"),
                   {{"margins/top", 5},
                    {"margins/bottom", 10},
                    {"mouse/reporting", true},
                    {"mouse/mode", 1}}},
        StreamCase{"LargerPresetGivesLargerOverlay",
                   {"--font-size", "14"},
                   "",
                   {{"overlay/width", 800}, {"overlay/height", 432}, {"last_shown_char", 0}}},
        StreamCase{"BelIsTheLastShownByte", {}, "A\x07", {{"last_shown_char", 7}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ReplayProgram, HighBytesAppearAsTheirOwnCodePoints) {
    std::string input;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 128; b < 256; ++b) input += static_cast<char>(b);
    const QJsonObject r = report(input);
    QString row1, row2;
    // The 128 bytes wrap after 80: 128 to 207 fill the first row, and the remaining 48, 208 to
    // 255, leave 32 blanks on the second. The report gives each byte the code point of the same
    // number, unlike the readable output, which maps through code page 437.
    for (int b = 128; b < 208; ++b) row1 += QChar(b);
    for (int b = 208; b < 256; ++b) row2 += QChar(b);
    row2 += blanks(32);
    EXPECT_EQ(at(r, "screen/0").toString(), row1);
    EXPECT_EQ(at(r, "screen/1").toString(), row2);
    EXPECT_EQ(at(r, "last_shown_char"), 255);
}

// Three rings' worth and a bit: the feed goes round in several fills, and every byte
// must arrive in order. Without line breaks the wrap position counts every byte.
TEST_F(ReplayProgram, LongRecordingLosesNothing) {
    const std::size_t n = 3 * 65536 + 7;
    std::string input(n, ' ');
    // The 26-letter cycle divides neither 80 nor 65536, so a lost row or block shows up as shifted
    // letters: dropping 65536 bytes would shift them by 16.
    for (std::size_t i = 0; i < n; ++i) input[i] = static_cast<char>('a' + i % 26);
    const QJsonObject r = report(input);
    // n is 196615, which is 2457 full rows and 55 characters. The screen has scrolled, so the
    // cursor is on row 24, at column 56.
    const std::size_t onLastRow = n % 80;  // 55
    EXPECT_EQ(at(r, "cursor/row"), 24);
    EXPECT_EQ(at(r, "cursor/col"), static_cast<int>(onLastRow) + 1);
    // The last 55 bytes padded with 25 blanks; the 80 bytes before them make up the row above.
    const QString lastRow = QString::fromStdString(input.substr(n - onLastRow)) +
                            blanks(static_cast<int>(80 - onLastRow));
    const QString rowAbove = QString::fromStdString(input.substr(n - onLastRow - 80, 80));
    EXPECT_EQ(at(r, "screen/23").toString(), lastRow);
    EXPECT_EQ(at(r, "screen/22").toString(), rowAbove);
}

TEST_F(ReplayProgram, StandardInputGivesTheSameReportAsAFile) {
    const std::string input = esc("[2J") + "stdin \xc4\xc4" + esc("[6n") + "\x05";
    const std::string file = writeInput(input);
    // The empty form repeats the comparison for the readable screen.
    for (const std::vector<std::string>& form :
         {std::vector<std::string>{"--json"}, std::vector<std::string>{}}) {
        std::vector<std::string> withFile = form, withDash = form;
        withFile.push_back(file);
        withDash.push_back("-");
        // Standard input is empty in this run, so the text can only come from the named file.
        const ProgramResult fromFile = run(withFile);
        const ProgramResult fromStdin = run(form, input);
        const ProgramResult fromDash = run(withDash, input);
        ASSERT_EQ(fromFile.status, 0) << fromFile.err;
        EXPECT_EQ(fromStdin.status, 0);
        EXPECT_EQ(fromDash.status, 0);
        // Without this, three empty outputs would count as equal.
        EXPECT_FALSE(fromFile.out.empty());
        EXPECT_EQ(fromStdin.out, fromFile.out);
        EXPECT_EQ(fromDash.out, fromFile.out);
    }
}

}  // namespace
}  // namespace tarvik::testing
