#include "core/CommandLog.h"

#include <cstdio>

namespace tarvik {

void CommandLog::append(Line line) {
    lines_.push_back(std::move(line));
    ++changes_.appended;
}

void CommandLog::addEntry(std::string_view label, std::span<const std::uint8_t> text) {
    // Counting on in wider arithmetic keeps the counter defined past its signed range.
    counter_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter_) + 1u);
    Line line;
    if (counter_ >= 1000 && !lines_.empty()) {
        if (lines_.size() > changes_.appended) {
            ++changes_.removedFront;
        } else {
            --changes_.appended;  // the view never saw the line that goes
        }
        // The oldest line's storage is reused for the new one: a full log that keeps
        // taking entries allocates no strings.
        line = std::move(lines_.front());
        line.clear();
        lines_.pop_front();
    }
    char number[16];
    std::snprintf(number, sizeof number, "%.6u  ",
                  static_cast<unsigned>(static_cast<std::uint32_t>(counter_) % 1000000u));
    line.reserve(8 + label.size() + text.size());
    line.append(number);
    line.append(label);
    line.append(reinterpret_cast<const char*>(text.data()), text.size());
    append(std::move(line));
    changes_.entryAdded = true;
}

void CommandLog::addSeparator() {
    append(Line(kSeparator));
    append(Line());
}

}  // namespace tarvik
