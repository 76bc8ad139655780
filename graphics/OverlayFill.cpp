// Flood fill bounded by the pen colour. A scanline fill over an explicit stack of seeds:
// each seed grows into the whole run of its row, and the rows above and below get one
// seed per run that touches it. Painting a run in the pen colour is what marks it as
// done, since the fill never enters pen-coloured pixels.
#include <algorithm>

#include "graphics/Overlay.h"

namespace tarvik {

void Overlay::fill(int x, int y) {
    willDraw();
    if (!bitmap_.contains(x, y)) return;
    const Pixel pen = penPixel();
    if (bitmap_.at(x, y) == pen) return;

    const int width = bitmap_.width();
    const int height = bitmap_.height();
    PixelRect painted{x, y, x + 1, y + 1};
    fillStack_.clear();
    fillStack_.push_back({x, y});
    while (!fillStack_.empty()) {
        const Seed s = fillStack_.back();
        fillStack_.pop_back();
        Pixel* row = bitmap_.row(s.y);
        if (row[s.x] == pen) continue;  // reached through another seed already

        int left = s.x;
        while (left > 0 && row[left - 1] != pen) --left;
        int right = s.x;
        while (right + 1 < width && row[right + 1] != pen) ++right;
        std::fill(row + left, row + right + 1, pen);
        painted = {std::min(painted.left, left), std::min(painted.top, s.y),
                   std::max(painted.right, right + 1), std::max(painted.bottom, s.y + 1)};

        for (const int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= height) continue;
            const Pixel* next = bitmap_.row(ny);
            for (int nx = left; nx <= right; ++nx) {
                if (next[nx] != pen && (nx == left || next[nx - 1] == pen)) {
                    fillStack_.push_back({nx, ny});
                }
            }
        }
    }
    noteChanged(painted.left, painted.top, painted.right, painted.bottom);
}

}  // namespace tarvik
