#include "ui/windows/ConnectDialog.h"

#include <QCollator>
#include <QKeyEvent>
#include <algorithm>

#include "serial/ConnectRules.h"

namespace tarvik {

ConnectDialog::ConnectDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("CONNECT . . ."));
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont dialogFont = font();
    dialogFont.setPixelSize(11);
    setFont(dialogFont);

    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(0, 0, 195, 129);
    panel->setFrameShape(QFrame::NoFrame);

    portBox = new QComboBox(panel);
    portBox->setObjectName(QStringLiteral("portBox"));
    portBox->setGeometry(16, 16, 163, 21);
    portBox->setEditable(false);

    speedBox = new QComboBox(panel);
    speedBox->setObjectName(QStringLiteral("speedBox"));
    speedBox->setGeometry(16, 48, 163, 21);
    speedBox->setEditable(false);
    for (const std::string_view speed : kSpeeds) {
        speedBox->addItem(QString::fromLatin1(speed.data(), static_cast<qsizetype>(speed.size())));
    }
    speedBox->setCurrentIndex(kDefaultSpeedIndex);

    okButton = new QPushButton(QStringLiteral("OK"), panel);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(16, 88, 75, 25);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    cancelButton = new QPushButton(QStringLiteral("Cancel"), panel);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(104, 88, 75, 25);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(portBox, speedBox);
    setTabOrder(speedBox, okButton);
    setTabOrder(okButton, cancelButton);
    setFixedSize(195, 129);
}

void ConnectDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    okButton->setFocus();
}

void ConnectDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QStringList sortPortNames(QStringList names) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return names;
}

}  // namespace tarvik
