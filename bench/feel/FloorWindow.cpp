// The floor the program's start-up and memory are measured against: a Qt Widgets window
// holding one label and nothing else, on the same toolkit, built the same way.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Tarvik"));
    label.setWindowTitle(QStringLiteral("floor"));
    label.resize(640, 300);
    label.show();
    return QApplication::exec();
}
