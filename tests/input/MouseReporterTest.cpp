// What a mouse press, move and wheel turn send, and which cell a pixel falls in.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "input/MouseReporter.h"

namespace tarvik {
namespace {

constexpr MouseEncoding kX10 = MouseEncoding::X10;
constexpr MouseEncoding kSgr = MouseEncoding::Sgr;
constexpr MouseEncoding kUrxvt = MouseEncoding::Urxvt;
// Values no host can select, which must still come out as no report.
constexpr MouseEncoding noEncoding(int n) {
    return static_cast<MouseEncoding>(n);
}

struct ReportCase {
    const char* name;
    MouseEncoding mode;
    CellPos cell;
    std::string want;
};

// Cells count from 1, column first. X10 sends button, column and row as single bytes with 32
// added: column 80 becomes 112, 'p', row 24 becomes 56, '8', and button 0 is the space. Sgr writes
// plain decimals, while Urxvt writes decimals too but keeps the 32 on the button alone.
const ReportCase kReports[] = {
    {.name = "X10Col1Row1", .mode = kX10, .cell = {1, 1}, .want = "\x1b[M !!"},
    {.name = "X10Col80Row1", .mode = kX10, .cell = {80, 1}, .want = "\x1b[M p!"},
    {.name = "X10Col1Row24", .mode = kX10, .cell = {1, 24}, .want = "\x1b[M !8"},
    {.name = "X10Col80Row24", .mode = kX10, .cell = {80, 24}, .want = "\x1b[M p8"},
    {.name = "SgrCol1Row1", .mode = kSgr, .cell = {1, 1}, .want = "\x1b[<0;1;1M"},
    {.name = "SgrCol80Row1", .mode = kSgr, .cell = {80, 1}, .want = "\x1b[<0;80;1M"},
    {.name = "SgrCol1Row24", .mode = kSgr, .cell = {1, 24}, .want = "\x1b[<0;1;24M"},
    {.name = "SgrCol80Row24", .mode = kSgr, .cell = {80, 24}, .want = "\x1b[<0;80;24M"},
    {.name = "UrxvtCol1Row1", .mode = kUrxvt, .cell = {1, 1}, .want = "\x1b[32;1;1M"},
    {.name = "UrxvtCol80Row1", .mode = kUrxvt, .cell = {80, 1}, .want = "\x1b[32;80;1M"},
    {.name = "UrxvtCol1Row24", .mode = kUrxvt, .cell = {1, 24}, .want = "\x1b[32;1;24M"},
    {.name = "UrxvtCol80Row24", .mode = kUrxvt, .cell = {80, 24}, .want = "\x1b[32;80;24M"},
    {.name = "UrxvtNoLeadingZeros", .mode = kUrxvt, .cell = {7, 9}, .want = "\x1b[32;7;9M"},
    // Just outside the grid, in every mode, and modes that do not exist.
    {.name = "X10Col0Row1SendsNothing", .mode = kX10, .cell = {0, 1}, .want = ""},
    {.name = "SgrCol81Row1SendsNothing", .mode = kSgr, .cell = {81, 1}, .want = ""},
    {.name = "UrxvtCol1Row0SendsNothing", .mode = kUrxvt, .cell = {1, 0}, .want = ""},
    {.name = "X10Col1Row25SendsNothing", .mode = kX10, .cell = {1, 25}, .want = ""},
    {.name = "SgrColMinus1RowMinus1SendsNothing", .mode = kSgr, .cell = {-1, -1}, .want = ""},
    {.name = "NoEncoding3SendsNothing", .mode = noEncoding(3), .cell = {1, 1}, .want = ""},
    {.name = "NoEncodingMinus1SendsNothing", .mode = noEncoding(-1), .cell = {1, 1}, .want = ""},
};

// googletest finds this through the namespace of its argument, so it has to stay in the same
// namespace as ReportCase.
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

class MouseReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(MouseReports, CornersInEveryModeAndNothingOutside) {
    const ReportCase& c = GetParam();
    EXPECT_EQ(mouseReport(c.mode, c.cell), c.want);
}

// The case name becomes the end of the test's name, so each has to be unique in the table and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(mouseReport, MouseReports, ::testing::ValuesIn(kReports),
                         [](const auto& tp) { return std::string(tp.param.name); });

struct PointCase {
    int x, y;
    CellPos want;
};

TEST(cellAtPoint, CellBordersAndOutsideTheLayer) {
    // 8 x 12 cells, the text layer at (20, 30) of the client area.
    constexpr int L = 20, T = 30;
    // The expected cells fit (offset + cell size) / cell size in integer division. At L + 7 that
    // is 15 / 8 = 1, at L - 15 it is -7 / 8 = 0, and at L - 16 it is -8 / 8 = -1. Column 0
    // therefore covers the 15 pixels from L - 1 to L - 15, not 8.
    const PointCase cases[] = {
        {L, T, {1, 1}},
        {L + 7, T + 11, {1, 1}},  // last pixel of the first cell
        {L + 8, T + 12, {2, 2}},
        {L + 639, T + 287, {80, 24}},
        {L + 640, T + 288, {81, 25}},  // past the grid: not limited
        // Left of / above the layer truncation goes toward zero, not down.
        {L - 1, T - 1, {0, 0}},
        {L - 8, T - 12, {0, 0}},
        {L - 9, T - 13, {0, 0}},
        {L - 15, T - 23, {0, 0}},
        {L - 16, T - 24, {-1, -1}},
        {L - 17, T - 25, {-1, -1}},
        {L - 24, T - 36, {-2, -2}},
    };
    for (const PointCase& c : cases) {
        // All rows share one expectation, so the trace is what tells which pixel failed.
        SCOPED_TRACE(::testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_EQ(cellAtPoint(c.x, c.y, L, T, 8, 12), c.want);
    }
}

TEST(cellAtPoint, DegenerateInputsStayDefined) {
    // One unusable size makes the whole cell {0, 0}, although the other axis could still be
    // divided. Cells count from 1, so this one lies outside the grid.
    EXPECT_EQ(cellAtPoint(100, 100, 0, 0, 0, 12), (CellPos{0, 0}));
    EXPECT_EQ(cellAtPoint(100, 100, 0, 0, 8, -1), (CellPos{0, 0}));
    // One-pixel cells across the whole int range do not overflow.
    EXPECT_EQ(cellAtPoint(INT_MAX, INT_MIN, INT_MIN, INT_MAX, 1, 1), (CellPos{INT_MAX, INT_MIN}));
}

TEST(cursorCell, PendingWrapStandsOnTheLastColumn) {
    EXPECT_EQ(cursorCell(81, 7), (CellPos{80, 7}));
    EXPECT_EQ(cursorCell(80, 24), (CellPos{80, 24}));
    EXPECT_EQ(cursorCell(1, 1), (CellPos{1, 1}));
    // Unless column 81 is brought back to 80 first, mouseReport would treat the cell as outside
    // the grid and return nothing.
    EXPECT_EQ(mouseReport(kSgr, cursorCell(81, 7)), "\x1b[<0;80;7M");
}

TEST(MouseReporter, MoveUpdatesTheCellAndSendsNothing) {
    MouseReporter m;
    // Until the first move the cell is -1, -1, which is outside the grid.
    EXPECT_EQ(m.mouseCol, -1);
    EXPECT_EQ(m.mouseRow, -1);
    // Stored without limiting to the grid: (-30 + 8) / 8 truncates to -2, and (5000 + 12) / 12 to
    // 417.
    m.onMouseMove(cellAtPoint(-30, 5000, 0, 0, 8, 12));
    EXPECT_EQ(m.mouseCol, -2);
    EXPECT_EQ(m.mouseRow, 417);
}

// A press from the cell (5, 6): what is sent, and where the reporter's cell is afterwards.
struct PressCase {
    const char* name;
    // The defaults up to the cell describe a press that can be sent, so a row names only what
    // differs. The last two defaults describe a refused press: nothing sent, and the cell still
    // where the earlier move left it.
    bool online = true;
    bool reporting = true;
    bool left = true;
    bool pasting = false;
    MouseEncoding mode = kX10;
    CellPos cell = {3, 4};
    std::string want = {};
    CellPos wantMouse = {5, 6};
};

// Two kinds of silence are told apart. A press that is taken but has no valid report still moves
// the stored cell to its own, while a press refused by one of the four flags leaves it at (5, 6).
const PressCase kPresses[] = {
    {.name = "Reported", .mode = kSgr, .want = "\x1b[<0;3;4M", .wantMouse = {3, 4}},
    {.name = "OutsideTheGridTakenNotSent", .mode = kSgr, .cell = {0, 4}, .wantMouse = {0, 4}},
    {.name = "UnknownModeTakenNotSent", .mode = noEncoding(7), .wantMouse = {3, 4}},
    {.name = "Offline", .online = false},
    {.name = "ReportingOff", .reporting = false},
    {.name = "RightButton", .left = false},
    {.name = "PasteRunning", .pasting = true},
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class MousePresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(MousePresses, ReportedOnlyWhenEverythingAllows) {
    const PressCase& c = GetParam();
    MouseReporter m;
    // Starts from a cell unlike any pressed one, so that the check below can see whether the press
    // changed it.
    m.onMouseMove({5, 6});
    EXPECT_EQ(m.onMousePress(c.online, c.reporting, c.mode, c.left, c.pasting, c.cell), c.want);
    EXPECT_EQ((CellPos{m.mouseCol, m.mouseRow}), c.wantMouse);
}

INSTANTIATE_TEST_SUITE_P(MouseReporter, MousePresses, ::testing::ValuesIn(kPresses),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Only the sign of the turn counts: 1 and 120 both give one Up sequence, and -360 gives one Down,
// not three. The bytes are those of the cursor keys.
TEST(wheelText, OneSequencePerTurnAndNothingOffline) {
    EXPECT_EQ(wheelText(true, 120), "\x1b[A");
    EXPECT_EQ(wheelText(true, 1), "\x1b[A");
    EXPECT_EQ(wheelText(true, -360), "\x1b[B");
    EXPECT_EQ(wheelText(true, 0), "");
    EXPECT_EQ(wheelText(false, 120), "");
    EXPECT_EQ(wheelText(false, -120), "");
}

}  // namespace
}  // namespace tarvik
