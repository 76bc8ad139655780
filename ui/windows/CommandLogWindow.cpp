/*
 * Shows the lines of a CommandLog in a small fixed-size window and keeps the list in step by small
 * edits where it can. followLog() takes the counts of dropped and added lines from the log and
 * passes them to appendToList(), or falls back on rebuildList() when too little of the list would
 * survive. Both turn bytes into text through logLineText() and keep shownLines_ equal to the
 * number of log lines in the list, which the next edit counts on.
 */
#include "ui/windows/CommandLogWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "core/Cp437.h"
#include "ui/windows/StatusFont.h"

namespace tarvik {

// Byte 27 becomes U+241B, the picture of ESC. Line feeds and carriage returns become pictures too,
// so a log line stays one block of the list, as the block counting in appendToList() requires.
QString logLineText(const CommandLog::Line& line) {
    QString text;
    text.reserve(static_cast<qsizetype>(line.size()));
    for (const char c : line) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 32) {
            text += QChar(0x2400 + b);
        } else if (b == 127) {
            text += QChar(0x2421);
        } else {
            const char32_t u = cp437ToUnicode(b);
            text += QString::fromUcs4(&u, 1);
        }
    }
    return text;
}

CommandLogWindow::CommandLogWindow(CommandLog& log, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      log_(log) {
    setObjectName(QStringLiteral("commandLogWindow"));
    setWindowTitle(QStringLiteral("VT and GFX  Commands"));
    setAttribute(Qt::WA_QuitOnClose, false);

    stateLabel_ = new QLabel(this);
    stateLabel_->setObjectName(QStringLiteral("stateLabel"));
    stateLabel_->setFont(statusFont());
    stateLabel_->setGeometry(0, 0, 241, 13);

    logList_ = new QPlainTextEdit(this);
    logList_->setObjectName(QStringLiteral("logList"));
    logList_->setGeometry(0, 16, 241, 137);
    logList_->setReadOnly(true);
    logList_->setLineWrapMode(QPlainTextEdit::NoWrap);
    logList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    logList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    logList_->setUndoRedoEnabled(false);

    setFixedSize(241, 153);
}

// show() and hide() both arrive here, so the recording follows the visibility whichever is called.
void CommandLogWindow::setVisible(bool visible) {
    if (visible && !placed_) {
        // The first time it is shown, the window comes up in the middle of the screen.
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::setVisible(visible);
    log_.setVisible(visible);
    if (visible) followLog();
}

void CommandLogWindow::setStatus(const QString& text) {
    if (stateLabel_->text() != text) stateLabel_->setText(text);
}

void CommandLogWindow::followLog() {
    const CommandLog::Changes changes = log_.takeChanges();
    if (changes.removedFront == 0 && changes.appended == 0) return;
    QScrollBar* bar = logList_->verticalScrollBar();
    // Read before the edit, since replacing the text moves the bar; maximum() below is read after
    // it, when the range covers the new lines.
    const int shownFrom = bar->value();
    // When more changed than the list holds, it is cheaper to start again.
    if (changes.removedFront >= shownLines_ || changes.appended >= log_.lines().size()) {
        // An empty list lands here too, as removedFront >= 0 holds when shownLines_ is 0.
        // appendToList() therefore always starts from a list that keeps at least one line.
        rebuildList();
    } else {
        appendToList(changes);
    }
    // A new entry brings the end of the list into view; separators alone leave the list
    // where the user scrolled it.
    bar->setValue(changes.entryAdded ? bar->maximum() : shownFrom);
}

void CommandLogWindow::rebuildList() {
    const auto& lines = log_.lines();
    QString all;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The break goes between lines; one after the last would add an empty block.
        if (i > 0) all += QLatin1Char('\n');
        all += logLineText(lines[i]);
    }
    logList_->setPlainText(all);
    shownLines_ = lines.size();
}

void CommandLogWindow::appendToList(const CommandLog::Changes& changes) {
    // Lines dropped at the front of the log go from the list, the new ones are appended,
    // all in one edit.
    const auto& lines = log_.lines();
    QTextCursor cursor(logList_->document());
    cursor.beginEditBlock();
    if (changes.removedFront > 0) {
        cursor.movePosition(QTextCursor::Start);
        // Selecting up to the start of the first surviving block takes the line breaks of the
        // dropped lines along.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                            static_cast<int>(changes.removedFront));
        cursor.removeSelectedText();
        shownLines_ -= changes.removedFront;
    }
    cursor.movePosition(QTextCursor::End);
    QString added;
    // With 5 lines shown, 2 dropped and 3 new, shownLines_ goes from 5 to 3 to 6; the log then
    // holds 6 lines and the loop starts at index 3.
    for (std::size_t i = lines.size() - changes.appended; i < lines.size(); ++i) {
        if (shownLines_ > 0) added += QLatin1Char('\n');
        added += logLineText(lines[i]);
        ++shownLines_;
    }
    cursor.insertText(added);
    cursor.endEditBlock();
}

}  // namespace tarvik
