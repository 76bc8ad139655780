// The whole program: its settings, the session, and the three windows wired to it. The
// main window is made last and goes first, while the session whose bitmaps it shows is
// still there. The command window and the connect dialog are made when they are first
// needed, so that the start does not wait for windows that may never be shown.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "ui/session/ConnectFlow.h"
#include "ui/session/Session.h"
#include "ui/session/Settings.h"
#include "ui/session/TerminalActions.h"
#include "ui/session/TransferFlow.h"
#include "ui/session/UiServices.h"
#include "ui/windows/CommandLogWindow.h"
#include "ui/windows/ConnectDialog.h"
#include "ui/windows/MainWindow.h"

namespace tarvik {

class Program : private PortChooser {
  public:
    Program(UiServices& services, const Clock& clock, Session::Options options = {});

    Settings& settings() { return settings_; }
    Session& session() { return session_; }
    // Made at the first call.
    CommandLogWindow& commandWindow();
    ConnectDialog& connectDialog();
    ConnectFlow& connectFlow() { return connectFlow_; }
    TransferFlow& transferFlow() { return transferFlow_; }
    TerminalActions& actions() { return actions_; }
    MainWindow& mainWindow() { return mainWindow_; }

    // Shows the main window and, with a choice from the command line, connects to it as
    // the typed-port box would, once: a failure is shown and the link stays offline.
    void start(const std::optional<std::string>& choice);

    // The menu's "command window": shown, raised and given the focus.
    void showCommandWindow();

  private:
    std::optional<QString> choosePort(const QStringList& ports, int portIndex,
                                      int speedIndex) override;
    void wireCommandWindow();

    UiServices& services_;
    Settings settings_;
    Session session_;
    std::unique_ptr<CommandLogWindow> commandWindow_;
    std::unique_ptr<ConnectDialog> connectDialog_;
    ConnectFlow connectFlow_;
    TransferFlow transferFlow_;
    TerminalActions actions_;
    MainWindow mainWindow_;
};

}  // namespace tarvik
