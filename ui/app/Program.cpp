#include "ui/app/Program.h"

#include <QDir>

#include "core/StatusText.h"

namespace tarvik {

Program::Program(UiServices& services, const Clock& clock, Session::Options options)
    : session_(settings_.startup(), services, clock, options),
      commandWindow_(session_.terminal().log()),
      connectDialog_(services),
      connectFlow_(session_.link(), settings_, services, connectDialog_),
      transferFlow_(session_, services, QDir::currentPath()),
      actions_(session_, settings_, services, transferFlow_),
      mainWindow_(session_, actions_, connectFlow_, commandWindow_) {
    wireCommandWindow();
}

void Program::wireCommandWindow() {
    // While it is shown, the command window follows the log and the terminal's state at
    // the same steps as the main window; connected after the main window, it comes second.
    QObject::connect(&session_, &Session::statusDue, &commandWindow_, [this] {
        if (!commandWindow_.isVisible()) return;
        const Terminal& t = session_.terminal();
        const std::string text = commandStatusText(
            t.attributes().currentFg, t.attributes().currentBg, t.screen().marginTop(),
            t.screen().marginBottom(), t.mouseReporting(), static_cast<int>(t.mouseEncoding()));
        commandWindow_.setStatus(
            QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    });
    QObject::connect(&session_, &Session::layersDue, &commandWindow_, [this] {
        if (commandWindow_.isVisible()) commandWindow_.followLog();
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
