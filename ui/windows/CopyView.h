// The select-and-copy view: a read-only text box laid exactly over the text layer, black
// on silver in the cell font, holding a snapshot of the screen's text so that the user can
// select part of it with the mouse and copy it with Ctrl+C. It is not refreshed while it
// shows; every opening takes a fresh snapshot. Above the screen's text it holds the lines
// that scrolled off the screen, and it opens scrolled down to the screen's first row, so
// that it lies over the text layer as the screen does; the wheel and the keys scroll up
// into the history, and Ctrl+A selects everything.
//
// Every character stands on its own cell: lines are one cell high, each character is
// spaced to the cell's width, and the pen starts where the screen's glyphs start in their
// cells, so that the view's glyphs cover the screen's.
//
// The view takes the keys while it shows: Enter or Escape, pressed while it shows, asks
// for it to close when it comes up (closeRequested); every other key stays with it. It
// reports the pointer's moves over its text (pointerMoved) and still drags its selection
// with them.
#pragma once

#include <QPoint>
#include <QString>
#include <QTextEdit>
#include <cstdint>
#include <span>

#include "core/Grid.h"
#include "core/ScrollHistory.h"
#include "ui/render/GlyphAtlas.h"

class QMimeData;

namespace tarvik {

class CopyView : public QTextEdit {
    Q_OBJECT
  public:
    explicit CopyView(QWidget* parent);

    // Over the text layer at `topLeft`, in the atlas's font and cells.
    void fitCell(QPoint topLeft, const GlyphAtlas& glyphs);

    // Shows the snapshot, enabled and focused, its first `historyLines` lines above the
    // view's top: the screen's first row stands at the top.
    void showSnapshot(const QString& text, int historyLines = 0);
    // Emptied, disabled and hidden.
    void dismiss();

    // A key that went down or came up while the view shows, wherever it was sent: true
    // when it is the release of a closing key pressed since the view opened. The release
    // of the Enter that chose the view in the menu comes after it opened, and closes
    // nothing.
    void keyWentDown(int qtKey);
    bool closesOnRelease(const QKeyEvent& event) const;

  signals:
    void closeRequested();
    // The pointer at `at`, in the coordinates of the view's text area.
    void pointerMoved(QPoint at);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // What Ctrl+C copies: the selected text alone, without the fonts and spacing that lay
    // it over the cells.
    QMimeData* createMimeDataFromSelection() const override;

  private:
    // The text in lines of one cell, every character spaced out to the cell's width.
    void layOut(const QString& text);

    int cellWidth_ = 1;
    int cellHeight_ = 1;
    QPoint penOrigin_;
    // Enter or Escape went down while the view showed.
    bool closeKeyDown_ = false;
};

// The screen's text as the view shows it: each row with the bytes that draw blank (control
// bytes, DEL) as spaces and trailing spaces removed, rows joined by line breaks with none
// after the last, and bytes 128-255 as the characters the screen draws for them.
QString screenText(std::span<const std::uint8_t, kCols * kRows> grid, const GlyphAtlas& glyphs);

// The history's lines, oldest first, each made as screenText makes a row and each followed
// by a line break, so that the screen's text can follow at once.
QString historyText(const ScrollHistory& history, const GlyphAtlas& glyphs);

}  // namespace tarvik
