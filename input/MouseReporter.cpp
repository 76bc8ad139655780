#include "input/MouseReporter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/Grid.h"

namespace tarvik {
namespace {

// Pixel differences are taken in double so that no int can overflow on the way, and the
// truncated result is held to int's range before it is converted.
int CellIndex(int pos, int origin, int size) {
    const double cell = std::trunc((double(pos) - double(origin)) / double(size) + 1.0);
    return int(std::clamp(cell, double(INT_MIN), double(INT_MAX)));
}

}  // namespace

CellPos cellAtPoint(int x, int y, int layerLeft, int layerTop, int cellWidth, int cellHeight) {
    // No cell has a size below one pixel; a zero would divide to infinity.
    if (cellWidth < 1 || cellHeight < 1) return {0, 0};
    return {CellIndex(x, layerLeft, cellWidth), CellIndex(y, layerTop, cellHeight)};
}

CellPos cursorCell(int cursorCol, int cursorRow) {
    return {std::min(cursorCol, kCols), cursorRow};
}

std::string mouseReport(MouseEncoding encoding, CellPos cell) {
    if (cell.col < 1 || cell.col > kCols || cell.row < 1 || cell.row > kRows) return {};
    std::string_view lead;
    switch (encoding) {
        case MouseEncoding::X10:  // button byte: 32 + 0 for the left button; the cell as 32 + c, 32
                                  // + r
            return std::string("\x1b[M ") + char(32 + cell.col) + char(32 + cell.row);
        case MouseEncoding::Sgr:
            lead = "\x1b[<0;";
            break;
        case MouseEncoding::Urxvt:
            lead = "\x1b[32;";
            break;
        default:
            return {};
    }
    return std::string(lead) + std::to_string(cell.col) + ";" + std::to_string(cell.row) + "M";
}

std::string_view wheelText(bool online, int delta) {
    if (!online || delta == 0) return {};
    return delta > 0 ? "\x1b[A" : "\x1b[B";
}

void MouseReporter::onMouseMove(CellPos cell) {
    mouseCol = cell.col;
    mouseRow = cell.row;
}

std::string MouseReporter::onMousePress(bool online, bool reporting, MouseEncoding encoding,
                                        bool leftButton, bool pasting, CellPos cell) {
    if (!online || !reporting || !leftButton || pasting) return {};
    onMouseMove(cell);
    return mouseReport(encoding, cell);
}

}  // namespace tarvik
