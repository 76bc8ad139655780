// The blinking cursor block: a solid red label one cell in size that lies above both
// layers. It stands for the cell under it: a press or a move of the pointer over it is
// one over the cursor's own cell, whatever pixel of the block it falls on.
#pragma once

#include <QLabel>

namespace tarvik {

class CursorBlock : public QLabel {
    Q_OBJECT
  public:
    explicit CursorBlock(QWidget* parent);

  signals:
    void pointerMoved();
    // A press of the left or another button. Only the left one stays with the block; the
    // others go on to the window beneath, whose popup menu they open.
    void pressed(bool leftButton);

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace tarvik
