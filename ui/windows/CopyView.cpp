#include "ui/windows/CopyView.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <array>
#include <cmath>
#include <unordered_map>

namespace tarvik {

namespace {

const char* const kHint =
    "Select the text you want to copy using the mouse,\n"
    "then press control-C to copy it to the clipboard.\n"
    "When finished, press ENTER to exit this view.";

// Lines exactly one cell high, whatever the font's own line height.
QTextBlockFormat cellLine(int cellHeight) {
    QTextBlockFormat line;
    line.setLineHeight(cellHeight, QTextBlockFormat::FixedHeight);
    return line;
}

// The font as the screen's glyphs are rendered from it: upright, every pixel ink or not,
// hinted to the pixel grid and without kerning, so that the view draws the same pixels.
QFont cellTextFont(QFont font) {
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Where a line of one cell's height puts its baseline, from the line's top, as drawn.
int baselineInLine(const QFont& font, int cellHeight) {
    QTextDocument probe;
    probe.setDefaultFont(font);
    probe.setDocumentMargin(0);
    QTextCursor cursor(&probe);
    cursor.setBlockFormat(cellLine(cellHeight));
    cursor.insertText(QStringLiteral("M"));
    const QTextBlock block = probe.firstBlock();
    probe.documentLayout()->blockBoundingRect(block);  // lays the block out
    const QTextLine line = block.layout()->lineAt(0);
    return static_cast<int>(std::lround(line.y() + line.ascent()));
}

}  // namespace

CopyView::CopyView(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("copyView"));
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // While the view shows, the window has no popup menu, and the view has none either.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setToolTip(QLatin1String(kHint));
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Base, QColor(192, 192, 192));
    setPalette(colours);
    setEnabled(false);
    hide();
}

void CopyView::fitCell(QPoint topLeft, const GlyphAtlas& glyphs) {
    cellWidth_ = glyphs.cellWidth();
    cellHeight_ = glyphs.cellHeight();
    setGeometry(QRect(topLeft, QSize(kCols * cellWidth_, kRows * cellHeight_)));
    const QFont font = cellTextFont(glyphs.font());
    setFont(font);
    // The pen starts where the screen's does in each cell; a line's own baseline is where
    // the fixed line height puts it, and the lines move by the difference.
    penOrigin_ =
        QPoint(glyphs.penOrigin().x(), glyphs.penOrigin().y() - baselineInLine(font, cellHeight_));
}

void CopyView::showSnapshot(const QString& text, int historyLines) {
    closeKeyDown_ = false;
    layOut(text);
    setEnabled(true);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    if (historyLines > 0) {
        // The text cursor on the screen's first row, and that row where the first line
        // stands when nothing is scrolled: the scroll bar counts pixels.
        const QTextBlock screenTop = document()->findBlockByNumber(historyLines);
        const QAbstractTextDocumentLayout* layout = document()->documentLayout();
        const qreal offset = layout->blockBoundingRect(screenTop).top() -
                             layout->blockBoundingRect(document()->firstBlock()).top();
        setTextCursor(QTextCursor(screenTop));
        verticalScrollBar()->setValue(qRound(offset));
    }
}

void CopyView::layOut(const QString& text) {
    QTextDocument* doc = document();
    doc->clear();
    // The margins move the text by the pen's place in the cell, and give back as much on
    // the far sides, so that the text is exactly as large as the cells it lies on.
    QTextFrameFormat frame = doc->rootFrame()->frameFormat();
    frame.setPadding(0);
    frame.setBorder(0);
    frame.setLeftMargin(penOrigin_.x());
    frame.setRightMargin(-penOrigin_.x());
    frame.setTopMargin(penOrigin_.y());
    frame.setBottomMargin(-penOrigin_.y());
    doc->rootFrame()->setFrameFormat(frame);

    // Each character is spaced out from its own advance to the cell's width; runs of the
    // same spacing go in together.
    const QFontMetricsF metrics(font());
    std::unordered_map<char32_t, qreal> spacings;
    const auto spacingOf = [&](char32_t c) {
        const auto [it, added] = spacings.try_emplace(c, 0.0);
        if (added) it->second = cellWidth_ - metrics.horizontalAdvance(QString::fromUcs4(&c, 1));
        return it->second;
    };
    QTextCharFormat spaced;
    spaced.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    const QTextBlockFormat line = cellLine(cellHeight_);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    cursor.setBlockFormat(line);
    QString run;
    qreal runSpacing = 0;
    const auto flush = [&] {
        if (run.isEmpty()) return;
        spaced.setFontLetterSpacing(runSpacing);
        cursor.insertText(run, spaced);
        run.clear();
    };
    bool firstRow = true;
    for (const QStringView row : QStringView(text).split(QLatin1Char('\n'))) {
        if (!firstRow) {
            flush();
            cursor.insertBlock(line);
        }
        firstRow = false;
        for (const char32_t c : row.toUcs4()) {
            const qreal spacing = spacingOf(c);
            if (spacing != runSpacing) flush();
            runSpacing = spacing;
            run += QString::fromUcs4(&c, 1);
        }
    }
    flush();
    cursor.endEditBlock();
}

void CopyView::dismiss() {
    clear();
    setEnabled(false);
    hide();
}

namespace {

bool isCloseKey(int qtKey) {
    return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter || qtKey == Qt::Key_Escape;
}

}  // namespace

void CopyView::keyWentDown(int qtKey) {
    if (isCloseKey(qtKey)) closeKeyDown_ = true;
}

bool CopyView::closesOnRelease(const QKeyEvent& event) const {
    return !event.isAutoRepeat() && isCloseKey(event.key()) && closeKeyDown_;
}

void CopyView::keyPressEvent(QKeyEvent* event) {
    keyWentDown(event->key());
    QTextEdit::keyPressEvent(event);
}

void CopyView::keyReleaseEvent(QKeyEvent* event) {
    // No release goes on to the window: its keys are the terminal's.
    event->accept();
    if (closesOnRelease(*event)) emit closeRequested();
}

void CopyView::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(event->position().toPoint());
    QTextEdit::mouseMoveEvent(event);
}

QMimeData* CopyView::createMimeDataFromSelection() const {
    auto* selected = new QMimeData;
    selected->setText(textCursor().selection().toPlainText());
    return selected;
}

QString screenText(std::span<const std::uint8_t, kCols * kRows> grid, const GlyphAtlas& glyphs) {
    QString text;
    text.reserve(kRows * (kCols + 1));
    for (int row = 0; row < kRows; ++row) {
        QString line;
        for (int col = 0; col < kCols; ++col) {
            const std::uint8_t b = grid[row * kCols + col];
            const char32_t c = glyphs.drawsBlank(b) ? U' ' : glyphs.character(b);
            line += QString::fromUcs4(&c, 1);
        }
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        if (row > 0) text += QLatin1Char('\n');
        text += line;
    }
    return text;
}

QString historyText(const ScrollHistory& history, const GlyphAtlas& glyphs) {
    // Every byte's character looked up once, not once a cell: the history may hold
    // 800,000 of them.
    std::array<QChar, 256> shown{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char32_t c = glyphs.drawsBlank(byte) ? U' ' : glyphs.character(byte);
        shown[b] = c <= 0xFFFF ? QChar(static_cast<char16_t>(c)) : QChar(u'?');
    }
    QString text;
    text.reserve(static_cast<qsizetype>(history.size()) * (kCols + 1));
    for (std::size_t i = 0; i < history.size(); ++i) {
        const ScrollHistory::Line line = history.line(i);
        int end = kCols;
        while (end > 0 && shown[line[end - 1]] == QLatin1Char(' ')) --end;
        for (int col = 0; col < end; ++col) text += shown[line[col]];
        text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace tarvik
