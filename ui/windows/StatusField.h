// A field of the status line: a label whose text is drawn character by character from
// texts laid out once, instead of being laid out and shaped again on every repaint. The
// status line repaints several fields every 15 ms, and laying out their texts was most of
// what that cost.
//
// This is used only where it gives the very pixels the label would draw itself:
// StatusGlyphs checks that once, by drawing sample texts both ways. In a face that is not
// fixed-pitch, or for any text, colour, font or screen scale it was not made for, the field
// draws as the plain label it is.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QStaticText>
#include <array>
#include <string>
#include <string_view>

namespace tarvik {

class StatusGlyphs {
  public:
    // The printable ASCII characters in `font`, to be drawn in `ink` on a screen of
    // `pixelRatio` device pixels to the pixel. Measuring the face, laying the characters
    // out and checking them against the label wait for prepare() when `prepareNow` is
    // false: until then nothing looks the font up, and the fields draw as labels.
    StatusGlyphs(const QFont& font, QColor ink, qreal pixelRatio = 1, bool prepareNow = true);

    // Measures the face, lays the characters out and checks them, once.
    void prepare();
    bool prepared() const { return prepared_; }

    const QFont& font() const { return font_; }
    // Whether every printable ASCII character is as wide as every other in the face
    // (false until prepared).
    bool fixedPitch() const { return fixedPitch_; }
    // Whether draw() gives the same pixels as the label itself.
    bool usable() const { return usable_; }

    // Whether draw() can show `text` in `font` and `ink` at `pixelRatio`.
    bool covers(const QString& text, const QFont& font, QColor ink, qreal pixelRatio) const;
    // Draws `text` centred in `box`, as a centred label's text is.
    void draw(QPainter& painter, const QRect& box, const QString& text) const;

  private:
    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';
    bool drawsAsLabel() const;

    QFont font_;
    QColor ink_;
    qreal pixelRatio_;
    bool fixedPitch_ = false;
    bool usable_ = false;
    bool prepared_ = false;
    int advance_ = 0;  // in 64ths of a pixel
    qreal lineHeight_ = 0;
    std::array<QStaticText, kLast - kFirst + 1> glyphs_;
};

class StatusField : public QLabel {
    Q_OBJECT
  public:
    // The height a field that fits its text has until fit(): the usual height of the
    // status font's lines.
    static constexpr int kUnfittedHeight = 13;

    // A field `fixedWidth` wide, or as wide as its text when that is 0 (from fit() on;
    // until then 0 wide and kUnfittedHeight high).
    StatusField(std::string_view text, const StatusGlyphs& glyphs, int fixedWidth, QWidget* parent);

    // Takes the size of its text, once, and of every new text from then on.
    void fit();

    // Shows the Latin-1 `text`, or `background`; a field shown as it is stays untouched.
    void showText(std::string_view text);
    void showBackground(QColor background);

  signals:
    // The pointer at `at`, in the field's own coordinates.
    void pointerMoved(QPoint at);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void fitText();

    const StatusGlyphs& glyphs_;
    const bool fitsText_;
    bool fitted_ = false;
    std::string shown_;
    QColor shownBackground_;
};

// Fills the widget's background with `colour`.
void setBackground(QWidget* widget, QColor colour);

}  // namespace tarvik
