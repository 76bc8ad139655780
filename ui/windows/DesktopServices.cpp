#include "ui/windows/DesktopServices.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QSerialPortInfo>

namespace tarvik {

void DesktopServices::showMessage(const QString& text) {
    // The serial messages put a bare CR between their two lines.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) parent = QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tarvik"), shown, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool DesktopServices::askText(const QString& caption, const QString& prompt, QString& text) {
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) parent = QApplication::activeWindow();
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, text, &ok);
    if (ok) text = answer;
    return ok;
}

void DesktopServices::bell() {
    QApplication::beep();
}

bool DesktopServices::shiftHeld() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

QStringList DesktopServices::serialPortNames() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        names << info.portName();
    }
    return names;
}

bool DesktopServices::runDialog(QDialog& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace tarvik
