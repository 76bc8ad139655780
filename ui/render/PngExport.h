// Pictures of the layers as PNG: 8-bit RGB, no alpha, the exact pixel colours.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "core/Bitmap.h"
#include "core/TextLayer.h"

namespace tarvik {

// A copy of `bitmap` in Format_RGB888, pixel for pixel.
QImage toRgbImage(const Bitmap& bitmap);

// The picture as the bytes of a PNG file, made in memory so that the caller writes the
// file and sees every failure of that. No bytes, and `why` set, when there is no picture.
QByteArray encodePng(const Bitmap& bitmap, QString& why);
QByteArray encodePng(const TextLayer& layer, QString& why);

}  // namespace tarvik
