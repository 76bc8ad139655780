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

    // Takes a new picture of the overlay when it was drawn on since the last one.
    void refresh();

    // The picture as shown: the overlay with black made transparent.
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const Overlay& layer_;
    QImage image_;
    std::uint32_t shownChanges_;
};

}  // namespace tarvik
