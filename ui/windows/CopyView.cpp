#include "ui/windows/CopyView.h"

namespace tarvik {

namespace {

const char* const kHint =
    "Select the text you want to copy using the mouse,\n"
    "then press control-C to copy it to the clipboard.\n"
    "When finished, press ENTER to exit this view.";

}  // namespace

CopyView::CopyView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("copyView"));
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // While the view shows, the window has no popup menu, and the view has none either.
    setContextMenuPolicy(Qt::PreventContextMenu);
    document()->setDocumentMargin(0);
    setToolTip(QLatin1String(kHint));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Base, QColor(192, 192, 192));
    setPalette(colours);
    setEnabled(false);
    hide();
}

void CopyView::fitCell(QPoint topLeft, const GlyphAtlas& glyphs) {
    setGeometry(QRect(topLeft, QSize(kCols * glyphs.cellWidth(), kRows * glyphs.cellHeight())));
    QFont font = glyphs.font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    setFont(font);
}

void CopyView::showSnapshot(const QString& text) {
    clear();
    setPlainText(text);
    setEnabled(true);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void CopyView::dismiss() {
    clear();
    setEnabled(false);
    hide();
}

QString screenText(std::span<const std::uint8_t, kCols * kRows> grid, const GlyphAtlas& glyphs) {
    QString text;
    text.reserve(kRows * (kCols + 1));
    for (int row = 0; row < kRows; ++row) {
        QString line;
        for (int col = 0; col < kCols; ++col) {
            const std::uint8_t b = grid[row * kCols + col];
            const char32_t c = b < 32 ? U' ' : glyphs.character(b);
            line += QString::fromUcs4(&c, 1);
        }
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        if (row > 0) text += QLatin1Char('\n');
        text += line;
    }
    return text;
}

}  // namespace tarvik
