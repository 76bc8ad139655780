/*
 * Lays eight text fields and a bell strip along the top of a window and refreshes them from one
 * StatusReading at a time. The constructor places the fields with sample captions, fit() later
 * measures the font once, and show() turns each reading into texts, colours and visibility. The
 * fields all draw through the one glyph set held here, so preparing it once serves the whole line.
 */
#include "ui/windows/StatusBar.h"

#include <algorithm>

#include "core/StatusText.h"
#include "ui/windows/StatusFont.h"

namespace tarvik {

StatusBar::StatusBar(QWidget& window)
    : window_(window),
      // Prepared by fit(): nothing looks the status font up before.
      glyphs_(statusFont(), window.palette().color(QPalette::WindowText),
              window.devicePixelRatioF(), false) {
    // Left edges in pixels; a width of 0 lets the field fit its text.
    positionLabel_ = makeLabel("positionLabel", 0, "00  row=01  col=01  key=00",
                               "last character sent to screen", 0);
    rxAgeLabel_ = makeLabel("rxAgeLabel", 196, "00000",
                            "time since last character received from serial port", 0);
    txAgeLabel_ = makeLabel("txAgeLabel", 245, "00000", "time since last keypress", 0);
    // A fixed-width field must end before the next one starts: this one covers pixels 294 to 328,
    // and the next begins at 336.
    ringFillLabel_ =
        makeLabel("ringFillLabel", 294, "00%", "%age of serial ring buffer in use", 35);
    onlineLabel_ = makeLabel("onlineLabel", 336, "online", "online/offline status", 70);
    loggingLabel_ = makeLabel("loggingLabel", 413, "logging", "logging to file status", 70);
    pasteLabel_ =
        makeLabel("pasteLabel", 490, "[000000]", "number of characters queued in paste buffer", 70);
    mouseCellLabel_ = makeLabel("mouseCellLabel", 574, "(00,00)", nullptr, 0);

    onlineLabel_->showBackground(QColor(0, 255, 0));
    loggingLabel_->showBackground(QColor(255, 255, 0));
    pasteLabel_->showBackground(QColor(0, 255, 255));
    ringFillLabel_->showBackground(QColor(192, 192, 192));

    // Made after the fields and transparent to the mouse, so the fields beneath still get the
    // pointer while the strip covers them.
    bellFlash_ = new QWidget(&window_);
    bellFlash_->setObjectName(QStringLiteral("bellFlash"));
    bellFlash_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bellFlash_->setAutoFillBackground(true);
    QPalette white = bellFlash_->palette();
    white.setColor(QPalette::Window, Qt::white);
    bellFlash_->setPalette(white);
    bellFlash_->hide();
}

// The window becomes the field's parent and so deletes it. Mouse tracking makes moves arrive with
// no button held, which pointerMoved relies on.
StatusField* StatusBar::makeLabel(const char* name, int left, const char* caption, const char* hint,
                                  int fixedWidth) {
    auto* label = new StatusField(caption, glyphs_, fixedWidth, &window_);
    label->setObjectName(QLatin1String(name));
    if (hint != nullptr) label->setToolTip(QLatin1String(hint));
    label->move(left, 0);
    label->setMouseTracking(true);
    return label;
}

// Repeated calls do nothing more, since the glyphs and each field remember that they were done.
void StatusBar::fit() {
    glyphs_.prepare();
    for (StatusField* field : fields()) field->fit();
}

std::array<QLabel*, 8> StatusBar::labels() const {
    std::array<QLabel*, 8> labels{};
    std::ranges::copy(fields(), labels.begin());
    return labels;
}

std::array<StatusField*, 8> StatusBar::fields() const {
    return {positionLabel_, rxAgeLabel_,   txAgeLabel_, ringFillLabel_,
            onlineLabel_,   loggingLabel_, pasteLabel_, mouseCellLabel_};
}

// QRect::right() is the last column inside: a field 70 wide at 490 gives 559. Hidden fields count
// too.
int StatusBar::right() const {
    int right = 0;
    for (const QLabel* label : labels()) right = std::max(right, label->geometry().right());
    return right;
}

void StatusBar::show(const StatusReading& r) {
    positionLabel_->showText(cursorStatusText(r.lastShown, r.cursorRow, r.cursorCol, r.lastKey));
    rxAgeLabel_->showText(elapsedText(r.msSinceReceive));
    setShown(rxAgeLabel_, !r.offline);
    txAgeLabel_->showText(elapsedText(r.msSinceSend));
    setShown(txAgeLabel_, !r.offline);
    ringFillLabel_->showText(ringFillText(r.ringFillPercent));
    // QColor built from a QRgb ignores the alpha byte, so a plain 0xRRGGBB value comes out opaque.
    ringFillLabel_->showBackground(QColor(static_cast<QRgb>(ringFillColour(r.ringFillPercent))));
    setShown(onlineLabel_, !r.offline);
    setShown(loggingLabel_, r.logging);
    pasteLabel_->showText(pasteQueueText(r.pasteSize, r.pastePos));
    pasteLabel_->showBackground(QColor(static_cast<QRgb>(pasteModeColour(r.msSinceSync))));
    setShown(pasteLabel_, r.pastePos != 0);
    mouseCellLabel_->showText(mouseCellText(r.mouseCol, r.mouseRow));
    // The strip is sized and raised only when a flash starts; readings that keep it on leave it
    // alone.
    if (r.bellFlash != bellFlash_->isVisibleTo(&window_)) {
        if (r.bellFlash) {
            // The line's width as it stands: the fields fit their texts.
            bellFlash_->setGeometry(0, 0, right() + 1, height());
            bellFlash_->raise();
        }
        bellFlash_->setVisible(r.bellFlash);
    }
}

// isVisibleTo() answers for the field within the window, even while the window itself is hidden;
// isVisible() would then be false for every field.
void StatusBar::setShown(QLabel* label, bool shown) {
    if (label->isVisibleTo(&window_) != shown) label->setVisible(shown);
}

}  // namespace tarvik
