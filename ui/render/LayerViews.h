// The two layers on the window: the text layer's bitmap, and above it the graphics
// overlay, whose black pixels let the text show through. Both pass the mouse on to the
// window beneath them and repaint only what changed.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "core/TextLayer.h"
#include "graphics/Overlay.h"

namespace tarvik {

class TextLayerView : public QWidget {
  public:
    TextLayerView(const TextLayer& layer, QWidget* parent);

    // Schedules a repaint of the cell rows drawn since the last call.
    void refresh(TextLayer& layer);
    // Takes the layer's size again, after its cell changed.
    void fitLayer();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const TextLayer& layer_;
};

class OverlayView : public QWidget {
  public:
    OverlayView(const Overlay& layer, QWidget* parent);

    // Converts and schedules a repaint of the part of the overlay drawn on since the last
    // call, and only that.
    void refresh(Overlay& layer);

    // The picture as shown: the overlay with black made transparent; null until the
    // overlay is first drawn on (all transparent until then).
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The overlay's rect as shown: black made transparent.
    void convert(const Overlay& layer, const PixelRect& r);
    void convertAll(const Overlay& layer);

    QImage image_;
};

}  // namespace tarvik
