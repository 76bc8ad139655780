// What the session and the windows ask of the desktop: modal boxes, the tone, the Shift
// key, the list of serial ports and running a dialog. The program uses the desktop's own
// (DesktopServices); tests script them.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;

namespace tarvik {

class UiServices {
  public:
    virtual ~UiServices() = default;

    // A modal message box over whatever window is in front; returns when dismissed.
    virtual void showMessage(const QString& text) = 0;

    // A modal one-line input box; true when the user accepted, `text` then holds the answer.
    virtual bool askText(const QString& caption, const QString& prompt, QString& text) = 0;

    // A modal font dialog started at `initial`; the font chosen, nothing when cancelled.
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;

    // The terminal's bell: a short tone, never waited for.
    virtual void bell() = 0;

    // Whether the Shift key is held down right now.
    virtual bool shiftHeld() = 0;

    // The names of the serial ports the system knows, in no particular order.
    virtual QStringList serialPortNames() = 0;

    // Runs a dialog modally; true when it closed with the OK result.
    virtual bool runDialog(QDialog& dialog) = 0;
};

}  // namespace tarvik
