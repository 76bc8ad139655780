/*
 * Each byte from the terminal is dispatched by the current mode, and all answers go out through
 * the shared Line. The menu either runs a demo to its end and shows itself again, or switches to
 * the mouse or editor mode, which then keeps the input until its own exit key or word leads back
 * to showMenu. Handlers return false as soon as a write fails, and feed passes that on to its
 * caller. start resets the screen and the mode but leaves the stored program alone.
 */
#include "tools/sim/Device.h"

#include <charconv>
#include <optional>

namespace tarvik::sim {
namespace {

constexpr char kCtrlC = 3;
constexpr char kBs = 8;
constexpr char kCr = 13;
constexpr char kEsc = 27;
constexpr char kDel = 127;

constexpr std::string_view kMenu =
    "\r\n\x1b[1mtarvik-sim\x1b[0m  a pretend device on the line\r\n"
    "  1  colours and attributes\r\n"
    "  2  graphics (every DLE command, and the size query)\r\n"
    "  3  mouse reports\r\n"
    "  4  line editor (BASIC-like, paced after each line)\r\n"
    "  5  answers: ENQ, cursor position report, graphics size\r\n"
    "Choose 1-5: ";

constexpr std::string_view kMouseHelp =
    "Mouse reports on. Click cells; x, s, u choose the X10, SGR or URXVT form;\r\n"
    "q ends.\r\n";

constexpr std::string_view kEditorHelp =
    "Line editor. Numbered lines are stored; LIST shows them, NEW forgets them;\r\n"
    "BYE or Ctrl+C goes back to the menu.\r\n";

// The line number at the start of `text`, and the rest after one blank.
std::optional<std::pair<int, std::string>> numberedLine(const std::string& text) {
    // from_chars skips no leading blanks, so the number must begin at the first byte, and a value
    // too big for int is refused too. "10 PRINT" gives 10 and "PRINT", and so does "10PRINT",
    // since the blank is optional.
    int number = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || ptr == text.data()) return std::nullopt;
    std::string rest(ptr, text.data() + text.size());
    // Just one blank goes, so further indentation stays in the stored text.
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    return std::make_pair(number, rest);
}

std::string upper(std::string text) {
    for (char& c : text) {
        // Letters are matched by range and not by locale, so bytes above 127 pass unchanged.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

Device::Device(Line& line, std::chrono::milliseconds editorPause)
    : line_(line), editorPause_(editorPause) {}

bool Device::start() {
    mode_ = Mode::Menu;
    // Attributes and scrolling region are reset before the erase, so the screen is cleared in the
    // default colours and the menu can use its full height.
    return line_.write("\x1b[0m\x1b[r\x1b[2J\x1b[H") && showMenu();
}

bool Device::feed(std::string_view bytes) {
    if (mode_ == Mode::Mouse) return onMouseBytes(bytes);
    for (const char b : bytes) {
        // The mode is read again for each byte because a key can change it: in "4LIST" the first
        // byte opens the editor and the rest is typed into it.
        const bool ok = mode_ == Mode::Editor ? onEditorKey(b) : onMenuKey(b);
        if (!ok) return false;
    }
    return true;
}

bool Device::showMenu() {
    mode_ = Mode::Menu;
    return line_.write(kMenu);
}

bool Device::onMenuKey(char key) {
    // The closing zero makes this a C string, which the conversion to string_view in write needs
    // to find the end.
    const char echo[] = {key, '\r', '\n', 0};
    switch (key) {
        case '1':
            return line_.write(echo) && ColourDemo(line_) && showMenu();
        case '2':
            return line_.write(echo) && GraphicsDemo(line_) && showMenu();
        case '3':
            return line_.write(echo) && startMouse();
        case '4':
            return line_.write(echo) && startEditor();
        case '5':
            return line_.write(echo) && AnswersCheck(line_) && showMenu();
        case kCr:
            return showMenu();
        default:
            // Anything else is ignored, as a device's menu would, but said so.
            return line_.write("\r\n(" + Visible(std::string_view(&key, 1)) + ")\r\nChoose 1-5: ");
    }
}

bool Device::startMouse() {
    mode_ = Mode::Mouse;
    // A fresh decoder drops any half-received report from an earlier visit.
    mouse_ = MouseDecoder();
    // The SGR form is chosen before reporting is switched on, so the first click already arrives
    // in that form.
    return line_.write("\x1b[?1006h\x1b[?9h") && line_.write(kMouseHelp);
}

bool Device::stopMouse() {
    return line_.write("\x1b[?9l\x1b[?1006l\r\nMouse reports off.\r\n") && showMenu();
}

bool Device::onMouseBytes(std::string_view bytes) {
    for (const char b : bytes) {
        const std::optional<MouseClick> click = mouse_.feed(b);
        if (click) {
            const std::string text = std::string(click->release ? "release" : "click") +
                                     " at column " + std::to_string(click->col) + ", row " +
                                     std::to_string(click->row) + " (" +
                                     std::string(FormName(click->form)) + ", button " +
                                     std::to_string(click->button) + ")\r\n";
            if (!line_.write(text)) return false;
        }
        // Fetched after every byte, so a typed key is answered at once. A sequence that proves to
        // be no report arrives here whole: ESC [ A gives three "key" lines.
        for (const char key : mouse_.takePassed()) {
            std::string_view mode;
            // stopMouse has already gone back to the menu, so this loop must not treat further
            // bytes as mouse input.
            if (key == 'q' || key == kCtrlC) return stopMouse();
            if (key == 'x') mode = "\x1b[?1006l\x1b[?1015lX10 reports\r\n";
            if (key == 's') mode = "\x1b[?1006hSGR reports\r\n";
            if (key == 'u') mode = "\x1b[?1015hURXVT reports\r\n";
            const std::string shown = "key " + Visible(std::string_view(&key, 1)) + "\r\n";
            if (!line_.write(mode.empty() ? std::string_view(shown) : mode)) return false;
        }
    }
    return true;
}

bool Device::startEditor() {
    mode_ = Mode::Editor;
    // Only the half-typed line is dropped; program_ survives a trip to the menu and back.
    editLine_.clear();
    return line_.write(kEditorHelp) && line_.write("> ");
}

bool Device::onEditorKey(char key) {
    if (key == kCtrlC) return line_.write("^C\r\n") && showMenu();
    if (key == kCr) return runEditorLine();
    if (key == kBs || key == kDel) {
        // With nothing to delete there must be no echo, or the cursor would move back over the
        // prompt.
        if (editLine_.empty()) return true;
        editLine_.pop_back();
        return line_.write("\b \b");
    }
    // Escape sequences of keys and other controls are not part of a line.
    if (static_cast<unsigned char>(key) < 32 || key == kEsc) return true;
    editLine_ += key;
    return line_.write(std::string_view(&key, 1));
}

bool Device::runEditorLine() {
    // The time a small interpreter needs for a line; a paste must wait for it.
    PauseFor(editorPause_);
    // Taken over before the first write, so a failed write leaves no old text to be joined to the
    // next line.
    const std::string text = editLine_;
    editLine_.clear();
    if (!line_.write("\r\n")) return false;
    // Capitals serve the command comparison only; program lines are stored as typed.
    const std::string word = upper(text);
    if (word == "BYE") return showMenu();
    if (word == "LIST") {
        if (!listProgram()) return false;
    } else if (word == "NEW") {
        program_.clear();
    } else if (const auto numbered = numberedLine(text)) {
        // A number alone deletes its line: "10" and "10 " both do, and a number that was not
        // stored does no harm.
        if (numbered->second.empty()) {
            program_.erase(numbered->first);
        } else {
            program_[numbered->first] = numbered->second;
        }
        return line_.write("> ");
    } else if (!text.empty()) {
        if (!line_.write("?SYNTAX ERROR\r\n")) return false;
    }
    // An empty line also ends up here and gets a plain OK.
    return line_.write("OK\r\n> ");
}

bool Device::listProgram() {
    // The map is sorted by number, so the listing is in order however the lines were typed.
    for (const auto& [number, text] : program_) {
        if (!line_.write(std::to_string(number) + " " + text + "\r\n")) return false;
    }
    const std::size_t n = program_.size();
    return line_.write("(" + std::to_string(n) + (n == 1 ? " line)\r\n" : " lines)\r\n"));
}

}  // namespace tarvik::sim
