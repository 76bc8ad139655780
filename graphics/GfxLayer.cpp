/*
 * Holds the overlay picture in one bitmap, sized at construction and again by resize, where
 * clearing paints a rectangle black.
 */
#include "graphics/GfxLayer.h"

namespace tarvik {

GfxLayer::GfxLayer(int width, int height) : bitmap_(width, height) {}

void GfxLayer::resize(int width, int height) { bitmap_.reset(width, height); }

void GfxLayer::ResetTools() {
    penColor_ = 0x0000FF;
    penWidth_ = 1;
}

void GfxLayer::GfxClear(int x1, int y1, int x2, int y2) {
    // Both corners belong to the area but fillRect excludes its end edges, hence the + 1: x1 = 0,
    // x2 = 7 blanks eight columns.
    bitmap_.fillRect(x1, y1, x2 + 1, y2 + 1, kBlackPixel);
}

// The drawing operations arrive with the graphics command lines.
void GfxLayer::GfxInk(int, int, int, int) {}
void GfxLayer::GfxLine(int, int, int, int) {}
void GfxLayer::GfxPlot(int, int) {}
void GfxLayer::GfxArc(int, int, int, int, int, int) {}
void GfxLayer::GfxFill(int, int) {}
void GfxLayer::GfxMoveTo(int, int) {}
void GfxLayer::GfxDrawTo(int, int) {}
void GfxLayer::GfxScroll(int, int, int, int, int, int) {}

}  // namespace tarvik
