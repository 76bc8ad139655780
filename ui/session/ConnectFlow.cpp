/*
 * Runs the menu's connect command as a loop of question and attempt over one choice string. The
 * string starts as the saved port, is overwritten by each accepted answer and is split into port
 * and speed for the link. The link's state, read after the attempt, decides whether the choice is
 * saved or the question comes again.
 */
#include "ui/session/ConnectFlow.h"

#include <QCollator>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "serial/ConnectRules.h"

namespace tarvik {

ConnectFlow::ConnectFlow(SerialLink& link, Settings& settings, UiServices& services,
                         PortChooser& chooser)
    : link_(link), settings_(settings), services_(services), chooser_(chooser) {}

void ConnectFlow::toggleConnection() {
    // The Shift key as it is now decides how every attempt below asks.
    const bool typed = services_.shiftHeld();
    QString choice = settings_.savedPort();

    if (link_.linkState() == LinkState::Online) {
        link_.disconnect();
        return;
    }
    for (;;) {
        const bool accepted = ask(typed, choice);
        if (!accepted || connectTo(choice)) return;
    }
}

bool ConnectFlow::connectTo(const QString& choice) {
    // A choice that does not split never reaches the link; the state test below then decides the
    // result.
    if (const auto split = splitChoice(choice.toStdString())) {
        link_.open(split->port, modeText(split->speed));
    }
    if (link_.linkState() != LinkState::Online) return false;
    settings_.savePort(choice);
    return true;
}

bool ConnectFlow::ask(bool typed, QString& choice) {
    if (typed) {
        return services_.askText(QStringLiteral("CONNECT"), QStringLiteral("enter <port>:<baud>"),
                                 choice);
    }
    return choosePort(choice);
}

bool ConnectFlow::choosePort(QString& choice) {
    const PortNames listed = services_.serialPortNames();
    if (!listed.failure.isEmpty()) {
        services_.showMessage(
            QStringLiteral("Cannot list the serial ports: ") + listed.failure +
            QStringLiteral("\rHold Shift while choosing CONNECT to type a port."));
        // False ends the flow as a cancel does, so toggleConnection does not loop on the same
        // message.
        return false;
    }
    const QStringList ports = sortPortNames(listed.names);
    if (ports.isEmpty()) {
        services_.showMessage(QStringLiteral("No Serial Ports Found"));
        return false;
    }
    const PortAndSpeed wanted = dialogPreselection(choice.toStdString());
    // Built from the sorted list, so that an index found here fits the list handed to the dialog.
    std::vector<std::string> portItems;
    for (const QString& p : ports) portItems.push_back(p.toStdString());
    const std::vector<std::string> speedItems(std::begin(kSpeeds), std::end(kSpeeds));
    const std::optional<QString> chosen =
        chooser_.choosePort(ports, preselectIndex(portItems, wanted.port, 0),
                            preselectIndex(speedItems, wanted.speed, kDefaultSpeedIndex));
    if (!chosen) return false;
    choice = *chosen;
    return true;
}

QStringList sortPortNames(QStringList names) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    // Names that differ only in case compare equal; the stable sort keeps them in the order they
    // were listed.
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return names;
}

}  // namespace tarvik
