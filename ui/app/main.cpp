// Tarvik: the program's windows on the desktop; it ends when the main window closes.
#include <QApplication>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "ui/app/CommandLine.h"
#include "ui/app/NoDisplay.h"
#include "ui/app/Program.h"
#include "ui/app/StopSignals.h"
#include "ui/windows/DesktopServices.h"

// The C library's streams, not iostreams: the program has no other use for them, and
// setting up their locale would cost every start.
int main(int argc, char** argv) {
    // Read before the window system is reached, so that --help and --version need none.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const tarvik::CommandLine line = tarvik::parseCommandLine(args);
    switch (line.action) {
        case tarvik::CommandLine::Action::Help:
            std::fputs(tarvik::kUsage.c_str(), stdout);
            return 0;
        case tarvik::CommandLine::Action::Version:
            std::printf("%s\n", tarvik::versionText().c_str());
            return 0;
        case tarvik::CommandLine::Action::Error:
            std::fprintf(stderr, "tarvik: %s\n", line.error.c_str());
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
