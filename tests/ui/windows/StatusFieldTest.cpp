// The status field draws exactly what a plain label of the same settings draws, whether
// it takes its own way or the label's.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include "ui/windows/StatusField.h"
#include "ui/windows/StatusFont.h"

namespace tarvik::testing {
namespace {

void setUp(QLabel& label, const QFont& font, QColor ink, QColor background, QSize size) {
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(Qt::AlignCenter);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Window, background);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    label.setFixedSize(size);
}

QImage rendered(QLabel& label) {
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image);
    return image;
}

TEST(StatusField, DrawsTheVeryPixelsOfALabel) {
    const StatusGlyphs glyphs(statusFont(), Qt::black);
    ASSERT_TRUE(glyphs.usable()) << "the status face draws as a label would only slowly";
    QFont bold = statusFont();
    bold.setBold(true);
    const struct {
        const char* text;
        QFont font;
        QColor ink;
        QColor background;
        QSize size;
        bool ownWay;
    } cases[] = {
        {"41  row=24  col=17  key=0D", statusFont(), Qt::black, Qt::lightGray, {180, 14}, true},
        {"41  row=24  col=17  key=0D", statusFont(), Qt::black, Qt::lightGray, {181, 15}, true},
        {"007ms", statusFont(), Qt::black, Qt::white, {35, 17}, true},
        {"99%", statusFont(), Qt::black, Qt::red, {35, 14}, true},
        {"[000123]", statusFont(), Qt::black, Qt::cyan, {70, 14}, true},
        {">1min", statusFont(), Qt::black, Qt::white, {36, 14}, true},
        // Wider than its field: both cut it off alike.
        {"a text much wider than its field", statusFont(), Qt::black, Qt::white, {40, 14}, true},
        // Not printable ASCII, another face, another ink: the label draws it.
        {"12\xb5s", statusFont(), Qt::black, Qt::white, {40, 14}, false},
        {"online", bold, Qt::black, Qt::green, {70, 14}, false},
        {"online", statusFont(), Qt::blue, Qt::green, {70, 14}, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(glyphs.covers(text, c.font, c.ink, 1), c.ownWay);
        StatusField field(c.text, glyphs, c.size.width(), nullptr);
        QLabel label(text);
        setUp(field, c.font, c.ink, c.background, c.size);
        setUp(label, c.font, c.ink, c.background, c.size);
        EXPECT_TRUE(rendered(field) == rendered(label));
    }
}

TEST(StatusField, OnlyAFixedPitchFaceIsDrawnItsOwnWay) {
    QFont proportional(QStringLiteral("DejaVu Sans"));
    proportional.setStyleHint(QFont::SansSerif);
    proportional.setPixelSize(11);
    const StatusGlyphs fixed(statusFont(), Qt::black);
    const StatusGlyphs varying(proportional, Qt::black);
    EXPECT_TRUE(fixed.fixedPitch());
    // On screens of more device pixels to the pixel, too, the check finds the same pixels.
    for (const qreal ratio : {1.5, 2.0}) {
        EXPECT_TRUE(StatusGlyphs(statusFont(), Qt::black, ratio).usable()) << ratio;
    }
    // Made to be prepared later, it knows nothing of the face and draws as the label
    // until it is.
    StatusGlyphs later(statusFont(), Qt::black, 1, false);
    EXPECT_FALSE(later.fixedPitch());
    EXPECT_FALSE(later.covers(QStringLiteral("0"), statusFont(), Qt::black, 1));
    later.prepare();
    EXPECT_TRUE(later.fixedPitch());
    EXPECT_TRUE(later.covers(QStringLiteral("0"), statusFont(), Qt::black, 1));
    EXPECT_FALSE(varying.fixedPitch());
    EXPECT_FALSE(varying.usable());
    EXPECT_FALSE(varying.covers(QStringLiteral("0"), proportional, Qt::black, 1));
}

// A field that fits its text takes the size a label gives each text, shorter ones too, and
// from its fit() on: a face of lines shorter than the unfitted height as well.
TEST(StatusField, AFieldThatFitsItsTextTakesTheSizeOfEachText) {
    QFont small = statusFont();
    small.setPixelSize(7);
    for (const QFont& font : {statusFont(), small}) {
        SCOPED_TRACE(font.pixelSize());
        const StatusGlyphs glyphs(font, Qt::black);
        const auto labelSize = [&](const char* text) {
            QLabel label{QLatin1String(text)};
            label.setFont(font);
            label.setAlignment(Qt::AlignCenter);
            return label.sizeHint();
        };
        StatusField field("00000", glyphs, 0, nullptr);
        EXPECT_EQ(field.height(), StatusField::kUnfittedHeight);
        field.fit();
        EXPECT_EQ(field.size(), labelSize("00000"));
        for (const char* text : {"12ms", "1.5s", "00000", "0ms", "[000123]", ">1min"}) {
            field.showText(text);
            EXPECT_EQ(field.size(), labelSize(text)) << text;
            EXPECT_EQ(field.minimumSize(), field.maximumSize()) << "not of fixed size";
        }
    }
}

}  // namespace
}  // namespace tarvik::testing
