/*
 * Builds the session, the flows, the actions and the main window in one chain, and makes the
 * command window and connect dialog on demand. A request for a port comes back here: connectFlow_
 * is given this object as its PortChooser, and choosePort passes the question to the dialog. The
 * session's signals drive the command window, which ignores them while hidden.
 */
#include "ui/app/Program.h"

#include <QDir>

#include "core/StatusText.h"

namespace tarvik {

// Members are built in the order Program.h declares them, and this list depends on it: settings_
// must stand before session_ takes its startup values, and transferFlow_ before actions_. The main
// window receives a callable, so the command window need not exist yet.
Program::Program(UiServices& services, const Clock& clock, Session::Options options)
    : services_(services),
      session_(settings_.startup(), services, clock, options),
      connectFlow_(session_.link(), settings_, services, *this),
      transferFlow_(session_, services, QDir::currentPath()),
      actions_(session_, settings_, services, transferFlow_),
      mainWindow_(session_, actions_, connectFlow_,
                  [this]() -> CommandLogWindow& { return commandWindow(); }) {}

CommandLogWindow& Program::commandWindow() {
    if (commandWindow_ == nullptr) {
        commandWindow_ = std::make_unique<CommandLogWindow>(session_.terminal().log());
        // Wired in the same step as it is made, so that repeated calls do not connect the signals
        // twice.
        wireCommandWindow();
    }
    return *commandWindow_;
}

ConnectDialog& Program::connectDialog() {
    if (connectDialog_ == nullptr) connectDialog_ = std::make_unique<ConnectDialog>(services_);
    return *connectDialog_;
}

std::optional<QString> Program::choosePort(const QStringList& ports, int portIndex,
                                           int speedIndex) {
    return connectDialog().choosePort(ports, portIndex, speedIndex);
}

void Program::wireCommandWindow() {
    // While it is shown, the command window follows the log and the terminal's state at
    // the same steps as the main window; connected after the main window, it comes second.
    CommandLogWindow& window = *commandWindow_;
    // With the window as context object, Qt drops the connection when the window is destroyed, and
    // the captured reference is not used after that.
    QObject::connect(&session_, &Session::statusDue, &window, [this, &window] {
        if (!window.isVisible()) return;
        const Terminal& t = session_.terminal();
        const std::string text = commandStatusText(
            t.attributes().currentFg, t.attributes().currentBg, t.screen().marginTop(),
            t.screen().marginBottom(), t.mouseReporting(), t.mouseEncoding());
        window.setStatus(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    });
    QObject::connect(&session_, &Session::layersDue, &window, [&window] {
        if (window.isVisible()) window.followLog();
    });
}

void Program::start(const std::optional<std::string>& choice) {
    mainWindow_.show();
    if (choice) connectFlow_.connectTo(QString::fromStdString(*choice));
}

void Program::showCommandWindow() {
    mainWindow_.showCommandWindow();
}

}  // namespace tarvik
