// What the popup menu and the Alt shortcuts do to the session: the cell font, the default
// text colour and the dimming (each stored for the next start), the three clears, the
// reset, the break signal and the log separator. The paste and capture entries are the
// transfer flow's; the window's command table ties each to its menu entry or Alt key.
#pragma once

#include "core/Attributes.h"
#include "terminal/Terminal.h"
#include "ui/session/Session.h"
#include "ui/session/Settings.h"
#include "ui/session/TransferFlow.h"
#include "ui/session/UiServices.h"

namespace tarvik {

class TerminalActions {
  public:
    TerminalActions(Session& session, Settings& settings, UiServices& services,
                    TransferFlow& transfer);

    TransferFlow& transfer() { return transfer_; }
    const TransferFlow& transfer() const { return transfer_; }
    bool shiftHeld() { return services_.shiftHeld(); }

    // The start-up cell font at a preset size, 9, 12 or 14; the size is stored.
    void setPresetFont(int size);
    // A font from the font dialog in cells of a width typed into a box; a negative width
    // takes the PC character set for bytes 128-255. A width that is no number or out of
    // 1..32 keeps the font, but the layers are cleared all the same. Never stored.
    void setManualFont();
    // Colour index 1..7 for text from now on and after every rendition reset; stored.
    void setDefaultColour(int index);
    void setDimMode(DimMode mode);

    void clearOverlay();
    void clearText();
    void discardReceived();
    void reset();
    void requestBreak();
    void addLogSeparator();

  private:
    Session& session_;
    Settings& settings_;
    UiServices& services_;
    TransferFlow& transfer_;
};

}  // namespace tarvik
