// CONNECT and DISCONNECT. DISCONNECT closes the port at once. CONNECT asks for a port and
// a speed, starting from the saved choice, and keeps asking with what was tried until the
// port opens or the user cancels; a choice that opened is saved for the next time.
//
// It asks in one of two ways, decided by the Shift key when the flow starts: the connect
// dialog with the system's ports, or (Shift held) a line to type "<port>:<baud>" into,
// which reaches ports the system does not list and speeds the dialog does not offer.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "serial/SerialLink.h"
#include "ui/session/Settings.h"
#include "ui/session/UiServices.h"

namespace tarvik {

// The connect dialog, as the flow uses it.
class PortChooser {
  public:
    virtual ~PortChooser() = default;

    // Offers `ports` (never empty) and the fixed list of speeds, the items at the given
    // indexes pre-selected; the choice as "<port>:<speed>" when the user accepted.
    virtual std::optional<QString> choosePort(const QStringList& ports, int portIndex,
                                              int speedIndex) = 0;
};

class ConnectFlow {
  public:
    ConnectFlow(SerialLink& link, Settings& settings, UiServices& services, PortChooser& chooser);

    // The menu's CONNECT or DISCONNECT, whichever the link state calls for.
    void toggleConnection();

    // One attempt with a choice as typed into the line, asking nothing: a failure leaves
    // its message for the session to show and the link offline; a choice that opened is
    // saved. True when the link came online.
    bool connectTo(const QString& choice);

  private:
    // One question; true and the answer in `choice` when the user accepted.
    bool ask(bool typed, QString& choice);
    bool choosePort(QString& choice);

    SerialLink& link_;
    Settings& settings_;
    UiServices& services_;
    PortChooser& chooser_;
};

// Port names in ascending order, ignoring case; digits compare as characters, so COM10
// comes before COM2.
QStringList sortPortNames(QStringList names);

}  // namespace tarvik
