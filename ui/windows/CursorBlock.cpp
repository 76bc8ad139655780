/*
 * Draws a red underscore on a red ground and turns pointer moves and presses into signals that
 * carry no position.
 */
#include "ui/windows/CursorBlock.h"

#include <QMouseEvent>

#include "ui/windows/StatusField.h"

namespace tarvik {

CursorBlock::CursorBlock(QWidget* parent) : QLabel(QStringLiteral("_"), parent) {
    setObjectName(QStringLiteral("cursorBlock"));
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::red);
    setPalette(colours);
    setBackground(this, Qt::red);
}

void CursorBlock::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit pointerMoved();
}

void CursorBlock::mousePressEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    event->setAccepted(left);
    emit pressed(left);
}

}  // namespace tarvik
