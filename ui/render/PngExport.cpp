#include "ui/render/PngExport.h"

#include <QImageWriter>

namespace tarvik {

QImage toRgbImage(const Bitmap& bitmap) {
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB888);
    for (int y = 0; y < bitmap.height(); ++y) {
        const Pixel* src = bitmap.row(y);
        uchar* dst = image.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            *dst++ = static_cast<uchar>(pixelRed(src[x]));
            *dst++ = static_cast<uchar>(pixelGreen(src[x]));
            *dst++ = static_cast<uchar>(pixelBlue(src[x]));
        }
    }
    return image;
}

QString writePng(const Bitmap& bitmap, const QString& path) {
    if (bitmap.width() <= 0 || bitmap.height() <= 0) return QStringLiteral("empty picture");
    // The image carries no colour space, so the writer adds no gamma or profile chunk
    // and a viewer shows the palette values as they are.
    QImageWriter writer(path, "png");
    if (!writer.write(toRgbImage(bitmap))) return writer.errorString();
    return {};
}

QString writePng(const TextLayer& layer, const QString& path) {
    Bitmap picture;
    layer.copyTo(picture);
    return writePng(picture, path);
}

}  // namespace tarvik
