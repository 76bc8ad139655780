#include "ui/windows/StatusField.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace tarvik {

namespace {

// Texts that hold every character drawn this way, one as the status line shows it.
constexpr const char* kSamples[] = {
    "0123456789",
    "41  row=24  col=17  key=0D",
    " !\"#$%&'()*+,-./:;<=>?@",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
};

QImage blankImage(QSize size, qreal pixelRatio, QColor background) {
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(background);
    return image;
}

}  // namespace

StatusGlyphs::StatusGlyphs(const QFont& font, QColor ink, qreal pixelRatio, bool prepareNow)
    : font_(font), ink_(ink), pixelRatio_(pixelRatio) {
    if (prepareNow) prepare();
}

void StatusGlyphs::prepare() {
    if (prepared_) return;
    prepared_ = true;
    const QFontMetricsF metrics(font_);
    const qreal width = metrics.horizontalAdvance(QLatin1Char(kFirst));
    fixedPitch_ = true;
    for (char c = kFirst; c <= kLast; ++c) {
        if (metrics.horizontalAdvance(QLatin1Char(c)) != width) fixedPitch_ = false;
    }
    // Nothing more to prepare in a face of varying widths: the fields draw as labels.
    if (!fixedPitch_ || width <= 0) return;
    // Text positions are kept in 64ths of a pixel; so are these, so that each character
    // falls on the very position, and so the very pixels, it takes in a laid-out line.
    advance_ = qRound(width * 64);
    lineHeight_ = metrics.height();
    for (char c = kFirst; c <= kLast; ++c) {
        QStaticText& glyph = glyphs_[static_cast<std::size_t>(c - kFirst)];
        glyph.setText(QString(QLatin1Char(c)));
        glyph.setTextFormat(Qt::PlainText);
        glyph.prepare(QTransform(), font_);
    }
    usable_ = drawsAsLabel();
}

bool StatusGlyphs::drawsAsLabel() const {
    QLabel label;
    label.setFont(font_);
    label.setAlignment(Qt::AlignCenter);
    label.setTextFormat(Qt::PlainText);
    QPalette palette = label.palette();
    const QColor background(0, 255, 255);
    palette.setColor(QPalette::WindowText, ink_);
    palette.setColor(QPalette::Window, background);
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    for (const char* sample : kSamples) {
        const QString text = QLatin1String(sample);
        label.setText(text);
        const int textWidth = static_cast<int>(text.size() * advance_ + 63) / 64;
        // Both parities of the room left over, and of the height, centre differently.
        for (const QSize size : {QSize(textWidth + 6, 14), QSize(textWidth + 7, 15),
                                 label.sizeHint(), label.sizeHint() + QSize(1, 1)}) {
            label.resize(size);
            QImage asLabel = blankImage(size, pixelRatio_, Qt::white);
            label.render(&asLabel);
            QImage asGlyphs = blankImage(size, pixelRatio_, background);
            QPainter painter(&asGlyphs);
            draw(painter, label.contentsRect(), text);
            painter.end();
            if (asLabel != asGlyphs) return false;
        }
    }
    return true;
}

bool StatusGlyphs::covers(const QString& text, const QFont& font, QColor ink,
                          qreal pixelRatio) const {
    if (!usable_ || ink != ink_ || font != font_ || pixelRatio != pixelRatio_) return false;
    for (const QChar c : text) {
        if (c.unicode() < kFirst || c.unicode() > kLast) return false;
    }
    return true;
}

void StatusGlyphs::draw(QPainter& painter, const QRect& box, const QString& text) const {
    const qreal width = static_cast<qreal>(text.size() * advance_) / 64;
    const auto left = static_cast<int>((box.x() + (box.width() - width) / 2) * 64);
    const qreal top = box.y() + (box.height() - lineHeight_) / 2;
    painter.setFont(font_);
    painter.setPen(ink_);
    int at = left;
    for (const QChar c : text) {
        if (c != QLatin1Char(' ')) {
            painter.drawStaticText(QPointF(static_cast<qreal>(at) / 64, top),
                                   glyphs_[static_cast<std::size_t>(c.unicode() - kFirst)]);
        }
        at += advance_;
    }
}

StatusField::StatusField(std::string_view text, const StatusGlyphs& glyphs, int fixedWidth,
                         QWidget* parent)
    : QLabel(parent), glyphs_(glyphs), fitsText_(fixedWidth == 0), shown_(text) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFont(glyphs.font());
    setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    // A field that fits its text waits for fit() to take its size: measuring looks the font
    // up.
    if (fitsText_) {
        resize(0, kUnfittedHeight);
    } else {
        setFixedSize(fixedWidth, 14);
    }
}

void StatusField::fit() {
    if (fitted_) return;
    fitted_ = true;
    if (fitsText_) fitText();
}

void StatusField::fitText() {
    // A label's size hint is never smaller than its minimum size, which for a field of
    // fixed size is the size it has: the minimum goes first, or a field would only grow.
    // Between texts the field is of fixed size, so that a new text asks no layout of the
    // window.
    setMinimumSize(0, 0);
    setFixedSize(sizeHint());
}

void StatusField::showText(std::string_view text) {
    if (text == shown_) return;
    // In a fixed-pitch face a text as long as the one before is as wide, so only a new
    // length is measured: measuring lays the text out.
    const bool sameWidth = glyphs_.fixedPitch() && text.size() == shown_.size();
    shown_ = text;
    setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    if (fitsText_ && fitted_ && !sameWidth) fitText();
}

void StatusField::showBackground(QColor background) {
    if (background == shownBackground_) return;
    shownBackground_ = background;
    setBackground(this, background);
}

void StatusField::paintEvent(QPaintEvent* event) {
    const bool plain = isEnabled() && frameWidth() == 0 && margin() == 0 &&
                       alignment() == Qt::AlignCenter && textFormat() == Qt::PlainText;
    if (!plain ||
        !glyphs_.covers(text(), font(), palette().color(foregroundRole()), devicePixelRatioF())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    glyphs_.draw(painter, contentsRect(), text());
}

void StatusField::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit pointerMoved(event->position().toPoint());
}

void setBackground(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace tarvik
