// The desktop's own message box, input box, alert sound, keyboard state and port list.
#pragma once

#include "ui/session/UiServices.h"

namespace tarvik {

class DesktopServices final : public UiServices {
  public:
    void showMessage(const QString& text) override;
    bool askText(const QString& caption, const QString& prompt, QString& text) override;
    void bell() override;
    bool shiftHeld() override;
    QStringList serialPortNames() override;
    bool runDialog(QDialog& dialog) override;
};

}  // namespace tarvik
