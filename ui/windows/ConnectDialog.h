// The connect dialog: a port from the system's list and one of fifteen speeds.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QStringList>

namespace tarvik {

class ConnectDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ConnectDialog(QWidget* parent = nullptr);

    QFrame* panel;
    QComboBox* portBox;
    QComboBox* speedBox;
    QPushButton* okButton;
    QPushButton* cancelButton;

  protected:
    // Enter takes the pre-selected choice at once.
    void showEvent(QShowEvent* event) override;
    // Neither button is the cancel button: Escape does not close the dialog.
    void keyPressEvent(QKeyEvent* event) override;
};

// Port names in ascending order, ignoring case; digits compare as characters, so COM10
// comes before COM2.
QStringList sortPortNames(QStringList names);

}  // namespace tarvik
