// Tarvik: the main window first, then the command window, then the connect dialog; the
// program ends when the main window closes.
#include <QApplication>

#include "core/Clock.h"
#include "ui/windows/CommandLogWindow.h"
#include "ui/windows/ConnectDialog.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/UiServices.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvik"));

    tarvik::DesktopServices services;
    tarvik::MonotonicClock clock;
    tarvik::MainWindow form1(services, clock);
    tarvik::CommandLogWindow form2(form1.terminal().log());
    tarvik::ConnectDialog form3;
    form1.setSecondaryWindows(&form2, &form3);
    form1.show();
    return QApplication::exec();
}
