// The select-and-copy view: a read-only text box laid exactly over the text layer, black
// on silver in the cell font, holding a snapshot of the screen's text so that the user can
// select part of it with the mouse and copy it with Ctrl+C. It is not refreshed while it
// shows; every opening takes a fresh snapshot.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <cstdint>
#include <span>

#include "core/Grid.h"
#include "ui/render/GlyphAtlas.h"

namespace tarvik {

class CopyView : public QPlainTextEdit {
  public:
    explicit CopyView(QWidget* parent);

    // Over the text layer at `topLeft`, in the atlas's font and cells.
    void fitCell(QPoint topLeft, const GlyphAtlas& glyphs);

    // Shows the snapshot, enabled and focused.
    void showSnapshot(const QString& text);
    // Empty, disabled and hidden.
    void dismiss();
};

// The screen's text as the view shows it: each row with control bytes as blanks and
// trailing blanks removed, rows joined by line breaks with none after the last, and bytes
// 128-255 as the characters the screen draws for them.
QString screenText(std::span<const std::uint8_t, kCols * kRows> grid, const GlyphAtlas& glyphs);

}  // namespace tarvik
