#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "input/MouseReporter.h"

namespace tarvik {
namespace {

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}

constexpr MouseEncoding kX10 = MouseEncoding::X10;
constexpr MouseEncoding kSgr = MouseEncoding::Sgr;
constexpr MouseEncoding kUrxvt = MouseEncoding::Urxvt;
// Values no host can select, which must still come out as no report.
constexpr MouseEncoding noEncoding(int n) {
    return static_cast<MouseEncoding>(n);
}

struct ReportCase {
    MouseEncoding mode;
    CellPos cell;
    std::string want;
};

const ReportCase kReports[] = {
    {kX10, {1, 1}, Bytes({27, 91, 77, 32, 33, 33})},
    {kX10, {80, 1}, Bytes({27, 91, 77, 32, 112, 33})},
    {kX10, {1, 24}, Bytes({27, 91, 77, 32, 33, 56})},
    {kX10, {80, 24}, Bytes({27, 91, 77, 32, 112, 56})},
    {kSgr, {1, 1}, "\x1b[<0;1;1M"},
    {kSgr, {80, 1}, "\x1b[<0;80;1M"},
    {kSgr, {1, 24}, "\x1b[<0;1;24M"},
    {kSgr, {80, 24}, "\x1b[<0;80;24M"},
    {kUrxvt, {1, 1}, "\x1b[32;1;1M"},
    {kUrxvt, {80, 1}, "\x1b[32;80;1M"},
    {kUrxvt, {1, 24}, "\x1b[32;1;24M"},
    {kUrxvt, {80, 24}, "\x1b[32;80;24M"},
    {kUrxvt, {7, 9}, "\x1b[32;7;9M"},  // no leading zeros
    // Just outside the grid, in every mode, and modes that do not exist.
    {kX10, {0, 1}, ""},
    {kSgr, {81, 1}, ""},
    {kUrxvt, {1, 0}, ""},
    {kX10, {1, 25}, ""},
    {kSgr, {-1, -1}, ""},
    {noEncoding(3), {1, 1}, ""},
    {noEncoding(-1), {1, 1}, ""},
};

TEST(mouseReport, CornersInEveryModeAndNothingOutside) {
    for (const ReportCase& c : kReports) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " cell "
                                          << c.cell.col << "," << c.cell.row);
        EXPECT_EQ(mouseReport(c.mode, c.cell), c.want);
    }
}

struct PointCase {
    int x, y;
    CellPos want;
};

TEST(cellAtPoint, CellBordersAndOutsideTheLayer) {
    // 8 x 12 cells, the text layer at (20, 30) of the client area.
    constexpr int L = 20, T = 30;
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
        SCOPED_TRACE(::testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_EQ(cellAtPoint(c.x, c.y, L, T, 8, 12), c.want);
    }
}

TEST(cellAtPoint, DegenerateInputsStayDefined) {
    EXPECT_EQ(cellAtPoint(100, 100, 0, 0, 0, 12), (CellPos{0, 0}));
    EXPECT_EQ(cellAtPoint(100, 100, 0, 0, 8, -1), (CellPos{0, 0}));
    // One-pixel cells across the whole int range do not overflow.
    EXPECT_EQ(cellAtPoint(INT_MAX, INT_MIN, INT_MIN, INT_MAX, 1, 1), (CellPos{INT_MAX, INT_MIN}));
}

TEST(cursorCell, PendingWrapStandsOnTheLastColumn) {
    EXPECT_EQ(cursorCell(81, 7), (CellPos{80, 7}));
    EXPECT_EQ(cursorCell(80, 24), (CellPos{80, 24}));
    EXPECT_EQ(cursorCell(1, 1), (CellPos{1, 1}));
    EXPECT_EQ(mouseReport(kSgr, cursorCell(81, 7)), "\x1b[<0;80;7M");
}

TEST(MouseReporter, MoveUpdatesTheCellAndSendsNothing) {
    MouseReporter m;
    EXPECT_EQ(m.mouseCol, -1);
    EXPECT_EQ(m.mouseRow, -1);
    m.onMouseMove(cellAtPoint(-30, 5000, 0, 0, 8, 12));
    EXPECT_EQ(m.mouseCol, -2);
    EXPECT_EQ(m.mouseRow, 417);
}

TEST(MouseReporter, PressIsReportedOnlyWhenEverythingAllows) {
    struct Case {
        const char* name;
        bool online, reporting, left, pasting;
        MouseEncoding mode;
        CellPos cell;
        std::string want;
        CellPos wantMouse;  // mouseCol/mouseRow afterwards, from (5, 6)
    };
    const Case cases[] = {
        {"reported", true, true, true, false, kSgr, {3, 4}, "\x1b[<0;3;4M", {3, 4}},
        {"outside the grid: taken, not sent", true, true, true, false, kSgr, {0, 4}, "", {0, 4}},
        {"unknown mode: taken, not sent",
         true,
         true,
         true,
         false,
         noEncoding(7),
         {3, 4},
         "",
         {3, 4}},
        {"offline", false, true, true, false, kX10, {3, 4}, "", {5, 6}},
        {"reporting off", true, false, true, false, kX10, {3, 4}, "", {5, 6}},
        {"right button", true, true, false, false, kX10, {3, 4}, "", {5, 6}},
        {"paste running", true, true, true, true, kX10, {3, 4}, "", {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseReporter m;
        m.onMouseMove({5, 6});
        EXPECT_EQ(m.onMousePress(c.online, c.reporting, c.mode, c.left, c.pasting, c.cell), c.want);
        EXPECT_EQ((CellPos{m.mouseCol, m.mouseRow}), c.wantMouse);
    }
}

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
