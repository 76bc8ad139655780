#include "ui/PngExport.h"

#include <QImageWriter>

namespace tarvik {

QImage ToRgbImage(const Bitmap& bitmap) {
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB888);
    for (int y = 0; y < bitmap.height(); ++y) {
        const Pixel* src = bitmap.row(y);
        uchar* dst = image.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            *dst++ = static_cast<uchar>(PixelRed(src[x]));
            *dst++ = static_cast<uchar>(PixelGreen(src[x]));
            *dst++ = static_cast<uchar>(PixelBlue(src[x]));
        }
    }
    return image;
}

QString WritePng(const Bitmap& bitmap, const QString& path) {
    if (bitmap.width() <= 0 || bitmap.height() <= 0) return QStringLiteral("empty picture");
    // The image carries no colour space, so the writer adds no gamma or profile chunk
    // and a viewer shows the palette values as they are.
    QImageWriter writer(path, "png");
    if (!writer.write(ToRgbImage(bitmap))) return writer.errorString();
    return {};
}

QString WritePng(const TextLayer& layer, const QString& path) {
    Bitmap picture;
    layer.copyTo(picture);
    return WritePng(picture, path);
}

}  // namespace tarvik
