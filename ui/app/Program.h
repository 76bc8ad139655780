// The whole program: its settings, the session, and the three windows wired to it. The
// main window is made last and goes first, while the session whose bitmaps it shows is
// still there.
#pragma once

#include "core/Clock.h"
#include "ui/session/ConnectFlow.h"
#include "ui/session/Session.h"
#include "ui/session/Settings.h"
#include "ui/session/TransferFlow.h"
#include "ui/session/UiServices.h"
#include "ui/windows/CommandLogWindow.h"
#include "ui/windows/ConnectDialog.h"
#include "ui/windows/MainWindow.h"

namespace tarvik {

class Program {
  public:
    Program(UiServices& services, const Clock& clock, Session::Options options = {});

    Settings& settings() { return settings_; }
    Session& session() { return session_; }
    CommandLogWindow& commandWindow() { return commandWindow_; }
    ConnectDialog& connectDialog() { return connectDialog_; }
    ConnectFlow& connectFlow() { return connectFlow_; }
    TransferFlow& transferFlow() { return transferFlow_; }
    MainWindow& mainWindow() { return mainWindow_; }

    // The menu's "command window": shown, raised and given the focus.
    void showCommandWindow();

  private:
    void wireCommandWindow();
    void wireTransferFlow();

    Settings settings_;
    Session session_;
    CommandLogWindow commandWindow_;
    ConnectDialog connectDialog_;
    ConnectFlow connectFlow_;
    TransferFlow transferFlow_;
    MainWindow mainWindow_;
};

}  // namespace tarvik
