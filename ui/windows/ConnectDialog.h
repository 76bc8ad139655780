// The connect dialog: a port from the system's list and one of fifteen speeds. It comes
// up with OK focused, so Enter takes the pre-selection at once; Enter takes the choice shown
// from anywhere but the Cancel button, and the button drawn as the default is the one it
// presses; Escape does not close it. Beside the two lists it shows what the system knows
// of the selected port (description, manufacturer, serial number, USB vendor and product
// id), so that two adapters can be told apart, and under them one line on reaching the
// ports the list cannot show.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <optional>

#include "ui/session/ConnectFlow.h"
#include "ui/session/UiServices.h"

namespace tarvik {

class ConnectDialog : public QDialog, public PortChooser {
    Q_OBJECT
  public:
    // `services` runs the dialog, so that tests can answer it.
    explicit ConnectDialog(UiServices& services, QWidget* parent = nullptr);

    std::optional<QString> choosePort(const QStringList& ports, int portIndex,
                                      int speedIndex) override;

    QComboBox* portBox() const { return portBox_; }
    QComboBox* speedBox() const { return speedBox_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QLabel* detailsLabel() const { return detailsLabel_; }
    QLabel* unlistedLabel() const { return unlistedLabel_; }

  protected:
    void showEvent(QShowEvent* event) override;
    // Neither button is the cancel button: Escape does not close the dialog. Enter accepts.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QComboBox* makeBox(const char* name, int top);
    QPushButton* makeButton(const char* name, const char* caption, int left);
    void showDetails();

    UiServices& services_;
    QFrame* panel_;
    QComboBox* portBox_;
    QComboBox* speedBox_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QLabel* detailsLabel_;
    QLabel* unlistedLabel_;
};

// The details as the dialog shows them, one line each, the ones the system does not know
// left out; a line that says so when it knows none.
QString portDetailsText(const std::optional<PortDetails>& details);

}  // namespace tarvik
