/*
 * Shows the command log in a small fixed-size window and keeps its text view in step by applying
 * only what changed. FollowLog takes the pending changes from the log and either edits or rebuilds
 * the view, with shownLines_ counting the lines already there. setVisible passes the window's
 * visibility on to the log and catches up whenever the window is shown.
 */
#include "ui/windows/TForm2.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "ui/Cp437.h"
#include "ui/windows/StatusFont.h"

namespace tarvik {

QString LogLineText(const CommandLog::Line& line) {
    QString text;
    text.reserve(static_cast<qsizetype>(line.size()));
    for (const char c : line) {
        // char may be signed: without the cast, byte 0xB0 would be negative and be taken for a
        // control character.
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 32) {
            // Control bytes become Unicode's control pictures, so they stay visible and cannot
            // break the line: ESC, 27, gives U+241B.
            text += QChar(0x2400 + b);
        } else if (b == 127) {
            text += QChar(0x2421);
        } else {
            const char32_t u = Cp437ToUnicode(b);
            text += QString::fromUcs4(&u, 1);
        }
    }
    return text;
}

TForm2::TForm2(CommandLog& log, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      log_(log) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("VT and GFX  Commands"));
    // Closing this window does not count towards Qt's quitting when the last window closes.
    setAttribute(Qt::WA_QuitOnClose, false);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(StatusFont());
    Label1->setGeometry(0, 0, 241, 13);

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(0, 16, 241, 137);
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The view changes constantly, and an undo history would only grow with it.
    RichEdit1->setUndoRedoEnabled(false);

    setFixedSize(241, 153);
}

void TForm2::setVisible(bool visible) {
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
    if (visible) FollowLog();
}

void TForm2::SetStatus(const QString& text) {
    if (Label1->text() != text) Label1->setText(text);
}

void TForm2::FollowLog() {
    const CommandLog::Changes changes = log_.takeChanges();
    if (changes.removedFront == 0 && changes.appended == 0) return;
    const auto& lines = log_.lines();

    // Lines dropped at the front are dropped from the view, the new ones appended in one
    // edit. When more changed than the view holds, it is cheaper to start again.
    const bool rebuild = changes.removedFront >= shownLines_ || changes.appended >= lines.size();
    if (rebuild) {
        QString all;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) all += QLatin1Char('\n');
            all += LogLineText(lines[i]);
        }
        RichEdit1->setPlainText(all);
        shownLines_ = lines.size();
    } else {
        QTextCursor cursor(RichEdit1->document());
        cursor.beginEditBlock();
        if (changes.removedFront > 0) {
            cursor.movePosition(QTextCursor::Start);
            cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                                static_cast<int>(changes.removedFront));
            cursor.removeSelectedText();
            shownLines_ -= changes.removedFront;
        }
        cursor.movePosition(QTextCursor::End);
        QString added;
        for (std::size_t i = lines.size() - changes.appended; i < lines.size(); ++i) {
            if (shownLines_ > 0) added += QLatin1Char('\n');
            added += LogLineText(lines[i]);
            ++shownLines_;
        }
        cursor.insertText(added);
        cursor.endEditBlock();
    }
    // Every change scrolls to the newest line, even if the user had scrolled up.
    RichEdit1->verticalScrollBar()->setValue(RichEdit1->verticalScrollBar()->maximum());
}

}  // namespace tarvik
