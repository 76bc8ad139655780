#include "ui/windows/DesktopServices.h"

#include <QApplication>
#include <QDialog>
#include <QFontDialog>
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

std::optional<QFont> DesktopServices::chooseFont(const QFont& initial) {
    QWidget* parent = QApplication::activeModalWidget();
    if (parent == nullptr) parent = QApplication::activeWindow();
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
    if (!ok) return std::nullopt;
    return chosen;
}

void DesktopServices::bell() {
    tone_.ring();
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
