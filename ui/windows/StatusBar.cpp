#include "ui/windows/StatusBar.h"

#include "core/StatusText.h"
#include "ui/windows/StatusFont.h"

namespace tarvik {

void setBackground(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

StatusBar::StatusBar(QWidget& window)
    : window_(window), glyphs_(statusFont(), window.palette().color(QPalette::WindowText)) {
    // Left edges in pixels; a width of 0 lets the field fit its text.
    positionLabel_ = makeLabel("positionLabel", 0, "00  row=01  col=01  key=00",
                               "last character sent to screen", 0);
    rxAgeLabel_ = makeLabel("rxAgeLabel", 196, "00000",
                            "time since last character received from serial port", 0);
    txAgeLabel_ = makeLabel("txAgeLabel", 245, "00000", "time since last keypress", 0);
    ringFillLabel_ =
        makeLabel("ringFillLabel", 294, "00%", "%age of serial ring buffer in use", 35);
    onlineLabel_ = makeLabel("onlineLabel", 336, "online", "online/offline status", 70);
    loggingLabel_ = makeLabel("loggingLabel", 413, "logging", "logging to file status", 70);
    pasteLabel_ =
        makeLabel("pasteLabel", 490, "[000000]", "number of characters queued in paste buffer", 70);
    mouseCellLabel_ = makeLabel("mouseCellLabel", 574, "(00,00)", nullptr, 0);

    setBackground(onlineLabel_, QColor(0, 255, 0));
    setBackground(loggingLabel_, QColor(255, 255, 0));
    setBackground(pasteLabel_, QColor(0, 255, 255));
    setBackground(ringFillLabel_, QColor(192, 192, 192));
}

QLabel* StatusBar::makeLabel(const char* name, int left, const char* caption, const char* hint,
                             int fixedWidth) {
    auto* label = new StatusField(QLatin1String(caption), glyphs_, &window_);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QLatin1String(name));
    label->setFont(statusFont());
    label->setAlignment(Qt::AlignCenter);
    if (hint != nullptr) label->setToolTip(QLatin1String(hint));
    label->move(left, 0);
    if (fixedWidth > 0) {
        label->setFixedSize(fixedWidth, 14);
    } else {
        label->adjustSize();
    }
    label->setMouseTracking(true);
    label->installEventFilter(&window_);
    return label;
}

std::array<QLabel*, 8> StatusBar::labels() const {
    return {positionLabel_, rxAgeLabel_,   txAgeLabel_, ringFillLabel_,
            onlineLabel_,   loggingLabel_, pasteLabel_, mouseCellLabel_};
}

int StatusBar::right() const {
    int right = 0;
    for (const QLabel* label : labels()) right = std::max(right, label->geometry().right());
    return right;
}

void StatusBar::show(const StatusReading& r) {
    setText(positionLabel_, cursorStatusText(r.lastShown, r.cursorRow, r.cursorCol, r.lastKey));
    setText(rxAgeLabel_, elapsedText(r.msSinceReceive));
    setShown(rxAgeLabel_, !r.offline);
    setText(txAgeLabel_, elapsedText(r.msSinceSend));
    setShown(txAgeLabel_, !r.offline);
    setText(ringFillLabel_, ringFillText(r.ringFillPercent));
    setColour(ringFillLabel_, ringFillColour(r.ringFillPercent));
    setShown(onlineLabel_, !r.offline);
    setShown(loggingLabel_, r.logging);
    setText(pasteLabel_, pasteQueueText(r.pasteSize, r.pastePos));
    setColour(pasteLabel_, pasteModeColour(r.msSinceSync));
    setShown(pasteLabel_, r.pastePos != 0);
    setText(mouseCellLabel_, mouseCellText(r.mouseCol, r.mouseRow));
}

void StatusBar::setText(QLabel* label, const std::string& text) {
    const QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const QString old = label->text();
    if (old == shown) return;
    label->setText(shown);
    // A field of fixed width keeps it; the others fit their new text. In a fixed-pitch
    // face a text as long as the one before is as wide, so only a new length is measured:
    // measuring lays the text out, a good share of what the 15 ms tick costs.
    const bool sameWidth = glyphs_.fixedPitch() && old.size() == shown.size();
    if (label->minimumWidth() != label->maximumWidth() && !sameWidth) label->adjustSize();
}

void StatusBar::setColour(QLabel* label, std::uint32_t rgb) {
    const QColor colour(static_cast<QRgb>(rgb));
    if (label->palette().color(QPalette::Window) != colour) setBackground(label, colour);
}

void StatusBar::setShown(QLabel* label, bool shown) {
    if (label->isVisibleTo(&window_) != shown) label->setVisible(shown);
}

}  // namespace tarvik
