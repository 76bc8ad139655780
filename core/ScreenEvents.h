// What the text screen reports to the terminal that owns it.
#pragma once

#include <string>

namespace tarvik {

class ScreenEvents {
  public:
    virtual ~ScreenEvents() = default;

    // BEL was shown: sounds the terminal's tone and returns when it has ended.
    virtual void bell() = 0;

    // Shows a message to the user and returns when it was dismissed.
    virtual void showMessage(const std::string& text) = 0;
};

}  // namespace tarvik
