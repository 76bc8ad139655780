#include "ui/render/PngExport.h"

#include <QBuffer>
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

QByteArray encodePng(const Bitmap& bitmap, QString& why) {
    if (bitmap.width() <= 0 || bitmap.height() <= 0) {
        why = QStringLiteral("empty picture");
        return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The image carries no colour space, so the writer adds no gamma or profile chunk
    // and a viewer shows the palette values as they are.
    QImageWriter writer(&buffer, "png");
    if (!writer.write(toRgbImage(bitmap))) {
        why = writer.errorString();
        return {};
    }
    return png;
}

QByteArray encodePng(const TextLayer& layer, QString& why) {
    Bitmap picture;
    layer.copyTo(picture);
    return encodePng(picture, why);
}

}  // namespace tarvik
