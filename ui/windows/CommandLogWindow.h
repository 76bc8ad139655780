// The command window: every finished escape sequence and graphics command line, numbered,
// with PASS or FAIL, under a status line of colours, margins and mouse mode. Closing it
// hides it; the log records only while it is shown.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

#include "core/CommandLog.h"

namespace tarvik {

class CommandLogWindow : public QWidget {
    Q_OBJECT
  public:
    explicit CommandLogWindow(CommandLog& log, QWidget* parent = nullptr);

    // Shows or hides the window, and with it the recording of the log.
    void setVisible(bool visible) override;

    // Brings the list up to date with the log and scrolls it to its end.
    void followLog();

    // The status text; written only when it changed.
    void setStatus(const QString& text);

    QLabel* stateLabel() const { return stateLabel_; }
    QPlainTextEdit* logList() const { return logList_; }

  private:
    void appendToList(const CommandLog::Changes& changes);
    void rebuildList();

    CommandLog& log_;
    QLabel* stateLabel_;
    QPlainTextEdit* logList_;
    std::size_t shownLines_ = 0;
    bool placed_ = false;
};

// A log line as the list shows it: control bytes as their pictures, bytes from 128 up in
// the screen's code page.
QString logLineText(const CommandLog::Line& line);

}  // namespace tarvik
