// Finds mouse reports in what the terminal sends: X10 (ESC [ M b x y), SGR
// (ESC [ < b ; x ; y M or m) and URXVT (ESC [ b ; x ; y M).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik::sim {

enum class MouseForm { X10, Sgr, Urxvt };

struct MouseClick {
    MouseForm form = MouseForm::X10;
    int button = 0;  // as reported, without the offset of 32 of the X10 and URXVT forms
    int col = 0;     // 1-based cell
    int row = 0;
    bool release = false;  // only the SGR form tells a release apart
};

std::string_view FormName(MouseForm form);

class MouseDecoder {
  public:
    // One byte from the terminal. A finished report comes back as a click; bytes that turn
    // out to be no report collect in `passed()` for the caller to show.
    std::optional<MouseClick> feed(char byte);
    // Bytes that were not part of a report, taken away by this call.
    std::string takePassed();

  private:
    std::optional<MouseClick> finishText(char final);
    std::optional<MouseClick> finishX10();
    void reject();

    std::string pending_;
    std::string passed_;
};

}  // namespace tarvik::sim
