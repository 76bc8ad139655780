/*
 * Paints the text layer and the graphics overlay as two widgets that let the mouse through. For
 * text, refresh turns dirty rows into update calls, and paintEvent later reads those rows straight
 * from the layer, which must therefore outlive the view. For the overlay, refresh converts changed
 * pixels into an image of its own, and painting reads only that image. It stays null until the
 * overlay first holds a pixel that is not black.
 */
#include "ui/render/LayerViews.h"

#include <QPaintEvent>
#include <QPainter>

namespace tarvik {

TextLayerView::TextLayerView(const TextLayer& layer, QWidget* parent)
    : QWidget(parent), layer_(layer) {
    setObjectName(QStringLiteral("textView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(layer.width(), layer.height());
}

void TextLayerView::refresh(TextLayer& layer) {
    // Bit n stands for row n: with cells 16 pixels high, a value of 5 schedules the bands at y 0
    // and y 32.
    const std::uint32_t rows = layer.takeDirtyRows();
    const int h = layer.cellHeight();
    for (int row = 0; row < TextLayer::kRows; ++row) {
        if ((rows >> row) & 1u) update(0, row * h, width(), h);
    }
}

void TextLayerView::fitLayer() {
    setFixedSize(layer_.width(), layer_.height());
    update();
}

void TextLayerView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int h = layer_.cellHeight();
    const QRect exposed = event->rect();
    // QRect::bottom() is the last pixel row inside the rectangle, so plain division is enough:
    // with 16-pixel cells, an exposed y of 20 to 49 gives rows 1 to 3.
    const int firstRow = std::max(0, exposed.top() / h);
    const int lastRow = std::min(TextLayer::kRows - 1, exposed.bottom() / h);
    for (int row = firstRow; row <= lastRow; ++row) {
        // A view of the row's band, no copy: the layer paints what it still owes first.
        const Pixel* pixels = layer_.rowPixels(row);
        const QImage band(reinterpret_cast<const uchar*>(pixels), layer_.width(), h,
                          layer_.stride() * static_cast<qsizetype>(sizeof(Pixel)),
                          QImage::Format_RGB32);
        painter.drawImage(QPoint(0, row * h), band);
    }
}

namespace {

bool allBlack(const Overlay& layer) {
    // One never drawn on holds no pixels to look at.
    if (!layer.drawnOn()) return true;
    const Bitmap& bitmap = layer.bitmap();
    for (int y = 0; y < layer.height(); ++y) {
        const Pixel* row = bitmap.row(y);
        for (int x = 0; x < layer.width(); ++x) {
            if (row[x] != kBlackPixel) return false;
        }
    }
    return true;
}

}  // namespace

OverlayView::OverlayView(const Overlay& layer, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("overlayView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(layer.width(), layer.height());
    if (!allBlack(layer)) convertAll(layer);
}

void OverlayView::convertAll(const Overlay& layer) {
    image_ = QImage(layer.width(), layer.height(), QImage::Format_ARGB32_Premultiplied);
    convert(layer, {0, 0, layer.width(), layer.height()});
}

void OverlayView::refresh(Overlay& layer) {
    // Taken before the size test, so a resize uses up the pending rectangle too.
    const PixelRect r = layer.takeChanged();
    if (width() != layer.width() || height() != layer.height()) {
        setFixedSize(layer.width(), layer.height());
        // An image that exists has the old size and must be replaced even when the overlay is now
        // all black.
        if (!image_.isNull() || !allBlack(layer)) convertAll(layer);
        update();
        return;
    }
    if (r.empty()) return;
    if (image_.isNull()) {
        // Clearing an overlay that is all black changes nothing shown: the picture waits
        // for the first drawing, until which the overlay is all transparent.
        if (allBlack(layer)) return;
        convertAll(layer);
    } else {
        convert(layer, r);
    }
    update(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void OverlayView::convert(const Overlay& layer, const PixelRect& r) {
    const Bitmap& bitmap = layer.bitmap();
    for (int y = r.top; y < r.bottom; ++y) {
        const Pixel* in = bitmap.row(y);
        auto* out = reinterpret_cast<std::uint32_t*>(image_.scanLine(y));
        // Zero is fully transparent in the premultiplied format; other pixels are copied
        // unchanged, their top byte serving as alpha.
        for (int x = r.left; x < r.right; ++x) out[x] = in[x] == kBlackPixel ? 0u : in[x];
    }
}

void OverlayView::paintEvent(QPaintEvent* event) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

}  // namespace tarvik
