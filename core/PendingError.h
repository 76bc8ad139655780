// The one message waiting to be shown. Written by the serial code on either thread,
// taken by the drain; taking it reads and clears it in one step.
#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace tarvik {

class PendingError {
  public:
    // A newer message replaces one that has not been shown yet.
    void set(std::string text) {
        std::lock_guard lock(mutex_);
        text_ = std::move(text);
    }

    std::optional<std::string> take() {
        std::lock_guard lock(mutex_);
        if (text_.empty()) return std::nullopt;
        std::string t = std::move(text_);
        text_.clear();
        return t;
    }

  private:
    std::mutex mutex_;
    std::string text_;
};

}  // namespace tarvik
