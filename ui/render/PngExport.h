// Pictures of the layers as files: 8-bit RGB PNG, no alpha, the exact pixel colours.
#pragma once

#include <QImage>
#include <QString>

#include "core/Bitmap.h"
#include "core/TextLayer.h"

namespace tarvik {

// A copy of `bitmap` in Format_RGB888, pixel for pixel.
QImage toRgbImage(const Bitmap& bitmap);

// Writes the picture as a PNG file. Returns an empty string on success, otherwise why
// the file could not be written.
QString writePng(const Bitmap& bitmap, const QString& path);
QString writePng(const TextLayer& layer, const QString& path);

}  // namespace tarvik
