// Tarvik: the main window first, then the command window, then the connect dialog; the
// program ends when the main window closes.
#include <QApplication>

#include "core/Clock.h"
#include "ui/windows/TForm1.h"
#include "ui/windows/TForm2.h"
#include "ui/windows/TForm3.h"
#include "ui/windows/UiServices.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvik"));

    tarvik::DesktopServices services;
    tarvik::MonotonicClock clock;
    tarvik::TForm1 form1(services, clock);
    tarvik::TForm2 form2(form1.terminal().log);
    tarvik::TForm3 form3;
    form1.setSecondaryWindows(&form2, &form3);
    form1.show();
    return QApplication::exec();
}
