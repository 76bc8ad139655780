// The list of finished escape sequences and graphics command lines that the command
// window shows. Entries are recorded only while that window is shown.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

class CommandLog {
  public:
    static constexpr std::string_view kPassEsc = "PASS: <ESC>";
    static constexpr std::string_view kFailEsc = "FAIL: <ESC>";
    static constexpr std::string_view kPassDle = "PASS: <DLE>";
    static constexpr std::string_view kFailDle = "FAIL: <DLE>";
    static constexpr std::string_view kSeparator = "________________________";

    // Lines are kept as bytes: each byte of a sequence stands in its line as received.
    using Line = std::string;

    // Does nothing at all while the window is hidden; the check is inline because the
    // receive road finishes a sequence every few bytes.
    void add(std::string_view label, std::span<const std::uint8_t> text) {
        if (visible_) addEntry(label, text);
    }
    void addSeparator();

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    std::int32_t counter() const { return counter_; }
    const std::deque<Line>& lines() const { return lines_; }

    // Lines added and removed at the front since the last call, so that a view can
    // follow the list without copying it whole, and whether a numbered entry came among
    // them: an entry scrolls the list to its end, a separator does not.
    struct Changes {
        std::size_t removedFront = 0;
        std::size_t appended = 0;
        bool entryAdded = false;
    };
    Changes takeChanges() {
        const Changes c = changes_;
        changes_ = {};
        return c;
    }

  private:
    void addEntry(std::string_view label, std::span<const std::uint8_t> text);
    void append(Line line);

    bool visible_ = false;
    std::int32_t counter_ = 0;
    std::deque<Line> lines_;
    Changes changes_;
};

}  // namespace tarvik
