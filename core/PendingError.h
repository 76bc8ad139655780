// The messages waiting to be shown. Written by the serial code on either thread and by the
// capture, taken by the drain one at a time; taking one reads and clears it in one step.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik {

class PendingError {
  public:
    // A newer message replaces one of its own kind that has not been shown yet (a second
    // serial failure says more than the first); a message of another kind waits behind it,
    // so that a failed capture is not hidden by a serial failure in the same moment.
    void set(std::string text) {
        if (text.empty()) return;
        std::lock_guard lock(mutex_);
        for (std::string& waiting : waiting_) {
            if (kindOf(waiting) == kindOf(text)) {
                waiting = std::move(text);
                return;
            }
        }
        waiting_.push_back(std::move(text));
    }

    // The oldest message waiting, taken out.
    std::optional<std::string> take() {
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) return std::nullopt;
        std::string t = std::move(waiting_.front());
        waiting_.pop_front();
        return t;
    }

  private:
    // "Serial I/O error", "File I/O error": the text before the first colon.
    static std::string_view kindOf(std::string_view text) { return text.substr(0, text.find(':')); }

    std::mutex mutex_;
    std::deque<std::string> waiting_;
};

}  // namespace tarvik
