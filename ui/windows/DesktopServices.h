// The desktop's own message box, input box, font dialog, bell tone, keyboard state,
// port list, file dialogs and clipboard.
#pragma once

#include "core/Clock.h"
#include "ui/platform/PortList.h"
#include "ui/platform/Tone.h"
#include "ui/session/UiServices.h"

namespace tarvik {

// The boxes made here last for one call each; only the clock, the tone and the port list live on
// between calls.
class DesktopServices final : public UiServices {
  public:
    void showMessage(const QString& text) override;
    // The text is both the box's first content and the result, and keeps its value when the user
    // cancels.
    bool askText(const QString& caption, const QString& prompt, QString& text) override;
    std::optional<QFont> chooseFont(const QFont& initial) override;
    bool bell() override;
    bool shiftHeld() override;
    PortNames serialPortNames() override;
    std::optional<PortDetails> portDetails(const QString& name) override;
    bool runDialog(QDialog& dialog) override;
    QString saveFileName(const QString& caption, const QString& start,
                         const QStringList& filters) override;
    QString openFileName(const QString& caption, const QString& folder,
                         const QStringList& filters) override;
    bool askYesNo(const QString& caption, const QString& text, DefaultAnswer onEnter) override;
    QString clipboardText() override;

  private:
    // Must stay declared above the tone, which is built from it: members are constructed in the
    // order of declaration and destroyed in reverse.
    MonotonicClock clock_;
    Tone tone_{clock_};
    PortList ports_;
};

}  // namespace tarvik
