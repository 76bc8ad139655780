// Tarvik: the program's windows on the desktop; it ends when the main window closes.
#include <QApplication>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "ui/app/CommandLine.h"
#include "ui/app/NoDisplay.h"
#include "ui/app/Program.h"
#include "ui/app/StopSignals.h"
#include "ui/windows/DesktopServices.h"

int main(int argc, char** argv) {
    // Read before the window system is reached, so that --help and --version need none.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const tarvik::CommandLine line = tarvik::parseCommandLine(args);
    switch (line.action) {
        case tarvik::CommandLine::Action::Help:
            std::cout << tarvik::kUsage;
            return 0;
        case tarvik::CommandLine::Action::Version:
            std::cout << tarvik::versionText() << "\n";
            return 0;
        case tarvik::CommandLine::Action::Error:
            std::cerr << "tarvik: " << line.error << "\n";
            return 2;
        case tarvik::CommandLine::Action::Run:
            break;
    }

    std::optional<tarvik::NoDisplayReport> noDisplay(std::in_place);
    QApplication app(argc, argv);
    noDisplay.reset();
    QApplication::setApplicationName(QStringLiteral("tarvik"));

    tarvik::DesktopServices services;
    tarvik::MonotonicClock clock;
    tarvik::Program program(services, clock);
    const tarvik::StopSignals stopSignals([&program] { program.mainWindow().close(); });
    program.session().setReconnect(line.reconnect);
    program.start(line.choice);
    return QApplication::exec();
}
