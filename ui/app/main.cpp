// Tarvik: the program's windows on the desktop; it ends when the main window closes.
#include <QApplication>

#include "core/Clock.h"
#include "ui/app/Program.h"
#include "ui/windows/DesktopServices.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvik"));

    tarvik::DesktopServices services;
    tarvik::MonotonicClock clock;
    tarvik::Program program(services, clock);
    program.mainWindow().show();
    return QApplication::exec();
}
