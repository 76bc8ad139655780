// Mouse presses and the wheel as the host wants them: the text cell under the pointer,
// reported in the encoding the host chose (X10, SGR or URXVT).
#pragma once

#include <string>
#include <string_view>

#include "core/MouseEncoding.h"

namespace tarvik {

struct CellPos {
    int col;
    int row;
    bool operator==(const CellPos&) const = default;
};

// Cell under pixel (x, y) of a control whose coordinates are relative to the window's client
// area (or to the sending control): trunc((x - layerLeft) / W + 1), trunc((y - layerTop) / H + 1)
// in double, truncated toward zero. So anything less than two cells left of or above the text
// layer is 0, and farther away negative. A cell size below 1 gives (0, 0), outside the grid.
CellPos cellAtPoint(int x, int y, int layerLeft, int layerTop, int cellWidth, int cellHeight);

// A press on the blinking cursor block is on the cursor's cell; a cursor waiting past the last
// column (col 81) stands on column 80.
CellPos cursorCell(int cursorCol, int cursorRow);

// The report of a left press in the host's encoding. "" outside the grid, or for a value
// that is no encoding.
std::string mouseReport(MouseEncoding encoding, CellPos cell);

// ESC [A for a turn away from the user (delta > 0), ESC [B toward (delta < 0); "" for 0 or
// while offline. Independent of reporting and of a running paste.
std::string_view wheelText(bool online, int delta);

class MouseReporter {
  public:
    // The cell last found under the pointer, not limited to the grid; -1 until the first.
    int mouseCol = -1, mouseRow = -1;

    // The cell under the pointer, nothing sent.
    void onMouseMove(CellPos cell);

    // A button press: "" unless online, reporting on, the left button and no paste running;
    // then the cell becomes mouseCol/mouseRow and the report for it is returned (still ""
    // outside the grid). A refused press leaves mouseCol/mouseRow alone.
    std::string onMousePress(bool online, bool reporting, MouseEncoding encoding, bool leftButton,
                             bool pasting, CellPos cell);
};

}  // namespace tarvik
