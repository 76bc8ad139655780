// What the session and the windows ask of the desktop: modal boxes, the tone, the Shift
// key, the list of serial ports, running a dialog, the file dialogs and the clipboard. The program
// uses the desktop's own (DesktopServices); tests script them.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

#include "ui/platform/PortLister.h"

class QDialog;

namespace tarvik {

// The names of the serial ports the system knows, or why it could not list them.
struct PortNames {
    QStringList names;  // in no particular order
    // No text when the system's list was read, even a list of no port.
    QString failure;
};

class UiServices {
  public:
    virtual ~UiServices() = default;

    // A modal message box over whatever window is in front; returns when dismissed.
    virtual void showMessage(const QString& text) = 0;

    // A modal one-line input box; true when the user accepted, `text` then holds the answer.
    virtual bool askText(const QString& caption, const QString& prompt, QString& text) = 0;

    // A modal font dialog started at `initial`; the font chosen, nothing when cancelled.
    virtual std::optional<QFont> chooseFont(const QFont& initial) = 0;

    // The terminal's bell: a short tone, never waited for. False where no tone can sound.
    virtual bool bell() = 0;

    // Whether the Shift key is held down right now.
    virtual bool shiftHeld() = 0;

    // The names of the serial ports the system knows.
    virtual PortNames serialPortNames() = 0;

    // What the system knows of the listed port `name`; nothing for a name it does not list.
    virtual std::optional<PortDetails> portDetails(const QString& name) {
        static_cast<void>(name);
        return std::nullopt;
    }

    // Runs a dialog modally; true when it closed with the OK result.
    virtual bool runDialog(QDialog& dialog) = 0;

    // A file-save dialog starting at `start` (a folder, or a file name to offer) with the
    // given filters; the full path typed or chosen, empty when the user cancelled. It
    // neither adds an extension nor asks about replacing: the caller does both.
    virtual QString saveFileName(const QString& caption, const QString& start,
                                 const QStringList& filters) = 0;

    // A file-open dialog for an existing file, starting in `folder`; empty on cancel.
    virtual QString openFileName(const QString& caption, const QString& folder,
                                 const QStringList& filters) = 0;

    // A modal question with Yes and No; true for Yes. Enter gives `onEnter`.
    enum class DefaultAnswer { Yes, No };
    virtual bool askYesNo(const QString& caption, const QString& text, DefaultAnswer onEnter) = 0;

    // The text on the clipboard; empty when it holds none.
    virtual QString clipboardText() = 0;
};

}  // namespace tarvik
