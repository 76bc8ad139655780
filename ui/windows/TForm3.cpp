/*
 * Builds a small fixed-size dialog with two drop-down lists that closes through accept or reject.
 * The constructor fills only the speed list; ComboBox1 starts empty and needs its entries from
 * outside. SortPortNames stands apart from the dialog and touches none of its state.
 */
#include "ui/windows/TForm3.h"

#include <QCollator>
#include <QKeyEvent>
#include <algorithm>

#include "ui/windows/ConnectRules.h"

namespace tarvik {

TForm3::TForm3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("CONNECT . . ."));
    // Closing this dialog must not end the application, even when no other window is visible.
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont dialogFont = font();
    // Sized in pixels to match the pixel geometry below; child widgets inherit it.
    dialogFont.setPixelSize(11);
    setFont(dialogFont);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 195, 129);
    Panel1->setFrameShape(QFrame::NoFrame);

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(16, 16, 163, 21);
    ComboBox1->setEditable(false);

    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(16, 48, 163, 21);
    ComboBox2->setEditable(false);
    for (const std::string_view speed : kSpeeds) {
        // A string_view need not end in a null, so the length is passed too.
        ComboBox2->addItem(QString::fromLatin1(speed.data(), static_cast<qsizetype>(speed.size())));
    }
    // Must follow the loop, since an empty box has no valid index to select.
    ComboBox2->setCurrentIndex(kDefaultSpeedIndex);

    Button1 = new QPushButton(QStringLiteral("OK"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(16, 88, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    Button2 = new QPushButton(QStringLiteral("Cancel"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(104, 88, 75, 25);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Button1);
    setTabOrder(Button1, Button2);
    setFixedSize(195, 129);
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs at every show, so a reused dialog starts on OK again.
    Button1->setFocus();
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject on Escape; swallowing the key here keeps the dialog open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QStringList SortPortNames(QStringList names) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as characters, so COM10 sorts before COM2.
    collator.setNumericMode(false);
    // Names differing only in case compare equal and keep their input order; duplicates stay.
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

}  // namespace tarvik
