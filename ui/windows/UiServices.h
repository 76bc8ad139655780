// What the windows ask of the desktop: modal boxes, the Shift key, the list of serial
// ports and running a dialog. The program uses the desktop's own; tests script them.
#pragma once

#include <QString>
#include <QStringList>

class QDialog;

namespace tarvik {

class UiServices {
  public:
    virtual ~UiServices() = default;

    // A modal message box over whatever window is in front; returns when dismissed.
    virtual void ShowMessage(const QString& text) = 0;

    // A modal one-line input box; true when the user accepted, `text` then holds the answer.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& text) = 0;

    // Whether the Shift key is held down right now.
    virtual bool ShiftHeld() = 0;

    // The names of the serial ports the system knows, in no particular order.
    virtual QStringList SerialPortNames() = 0;

    // Runs a dialog modally; true when it closed with the OK result.
    virtual bool ExecDialog(QDialog& dialog) = 0;
};

class DesktopServices final : public UiServices {
  public:
    void ShowMessage(const QString& text) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& text) override;
    bool ShiftHeld() override;
    QStringList SerialPortNames() override;
    bool ExecDialog(QDialog& dialog) override;
};

}  // namespace tarvik
