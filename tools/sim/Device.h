// The pretend device behind the line: a menu of demos, a mouse demo, a BASIC-like line
// editor and a check of what the terminal answers.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <string_view>

#include "tools/sim/MouseDecoder.h"
#include "tools/sim/PtyLine.h"

namespace tarvik::sim {

// Bytes shown as names and hex where they are not printable: "ESC [3;12R", "ACK".
std::string Visible(std::string_view bytes);

// The demos that only write: each returns false when the line closed.
bool ColourDemo(Line& line);
bool GraphicsDemo(Line& line);
bool AnswersCheck(Line& line);

class Device {
  public:
    Device(Line& line, std::chrono::milliseconds editorPause);

    // The banner and the menu, as on power-up.
    bool start();
    // Bytes from the terminal; false when the line closed meanwhile.
    bool feed(std::string_view bytes);

  private:
    enum class Mode { Menu, Mouse, Editor };

    bool onMenuKey(char key);
    bool showMenu();
    bool onMouseBytes(std::string_view bytes);
    bool startMouse();
    bool stopMouse();
    bool onEditorKey(char key);
    bool startEditor();
    bool runEditorLine();
    bool listProgram();

    Line& line_;
    std::chrono::milliseconds editorPause_;
    Mode mode_ = Mode::Menu;
    MouseDecoder mouse_;
    std::string editLine_;
    std::map<int, std::string> program_;  // the numbered lines typed into the editor
};

}  // namespace tarvik::sim
