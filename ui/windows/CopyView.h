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
  public:
    explicit CopyView(QWidget* parent);

    // Over the text layer at `topLeft`, in the atlas's font and cells.
    void fitCell(QPoint topLeft, const GlyphAtlas& glyphs);

    // Shows the snapshot, enabled and focused, its first `historyLines` lines above the
    // view's top: the screen's first row stands at the top.
    void showSnapshot(const QString& text, int historyLines = 0);
    // Empty, disabled and hidden.
    void dismiss();

  protected:
    // What Ctrl+C copies: the selected text alone, without the fonts and spacing that lay
    // it over the cells.
    QMimeData* createMimeDataFromSelection() const override;

  private:
    // The text in lines of one cell, every character spaced out to the cell's width.
    void layOut(const QString& text);

    int cellWidth_ = 1;
    int cellHeight_ = 1;
    QPoint penOrigin_;
};

// The screen's text as the view shows it: each row with the bytes that draw blank (control
// bytes, DEL) as spaces and trailing spaces removed, rows joined by line breaks with none
// after the last, and bytes 128-255 as the characters the screen draws for them.
QString screenText(std::span<const std::uint8_t, kCols * kRows> grid, const GlyphAtlas& glyphs);

// The history's lines, oldest first, each made as screenText makes a row and each followed
// by a line break, so that the screen's text can follow at once.
QString historyText(const ScrollHistory& history, const GlyphAtlas& glyphs);

}  // namespace tarvik
