// LOG to file and STOP logging, paste from the clipboard or a text file, and CANCEL paste.
//
// The capture file is chosen in a save dialog: "txt" is added to a name without an
// extension, and the user is asked before an existing file is replaced (Enter answers No)
// and before a new one is created (Enter answers Yes); a No goes back to the dialog, and
// so does a read-only file, after a word about it. A file that cannot be created, or a
// path that is not a regular file, starts no capture and says why in a message; so does a
// capture that a failed write ends. Clipboard text goes out as the code-page-437 bytes
// that show it, a file's bytes as they are unless the file is UTF-8 (PasteText.h); a file
// that cannot be read says why. Each dialog starts in the folder the program started in
// and then where it was last used with success.
#pragma once

#include <QString>
#include <QStringList>

#include "ui/session/Session.h"
#include "ui/session/UiServices.h"

namespace tarvik {

class TransferFlow {
  public:
    TransferFlow(Session& session, UiServices& services, const QString& startFolder);

    // "LOG to file" while no capture runs, "STOP logging" while one does.
    void toggleCapture();
    // Completes and closes the capture file, if one is open.
    void stopCapture();
    bool capturing() const { return session_.logging(); }

    // Queue the text for the device, replacing a running paste; text that cleans to
    // nothing, a cancelled dialog or an unreadable file leave everything as it was.
    void pasteFromClipboard();
    void pasteFromFile();
    void cancelPaste();
    bool pasting() const { return session_.pasting(); }

    // The three filters both dialogs offer.
    static QStringList fileFilters();

  private:
    // The confirmed capture file's path, empty when the user gave up.
    QString chooseCaptureFile();
    bool confirmCaptureFile(const QString& path);

    Session& session_;
    UiServices& services_;
    QString saveStart_;   // the last name captured into, or the start folder
    QString openFolder_;  // the folder of the last file pasted, or the start folder
};

// `path` with ".txt" added when its file name has no extension.
QString withDefaultExtension(const QString& path);

}  // namespace tarvik
