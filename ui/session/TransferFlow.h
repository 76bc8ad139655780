// The capture and paste entries of the menu and their shortcuts: capturing the shown text
// to a file, and pasting the clipboard or a text file to the device.
//
// A stand-in with the agreed interface: its bodies do only what the session already
// offers, until the full flow with its dialogs takes its place.
#pragma once

namespace tarvik {

class Session;

class TransferFlow {
  public:
    explicit TransferFlow(Session& session);

    // "LOG to file" or "STOP logging".
    void toggleCapture();
    void stopCapture();
    bool capturing() const;

    void pasteFromClipboard();
    void pasteFromFile();
    void cancelPaste();
    bool pasting() const;

  private:
    Session& session_;
};

}  // namespace tarvik
