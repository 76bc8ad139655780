// A line that also records every byte read from it in a file, as it comes, so that a
// test or a curious user can see exactly what the terminal sent.
#pragma once

#include <string>

#include "tools/sim/PtyLine.h"

namespace tarvik::sim {

class LoggedLine final : public Line {
  public:
    explicit LoggedLine(Line& inner) : inner_(inner) {}
    ~LoggedLine() override;
    LoggedLine(const LoggedLine&) = delete;
    LoggedLine& operator=(const LoggedLine&) = delete;

    // Opens `path` to append to (created if missing); an error text, or empty. Without a
    // file the line records nothing.
    std::string open(const std::string& path);

    bool write(std::string_view bytes) override { return inner_.write(bytes); }
    ReadResult read(std::chrono::milliseconds wait) override;

  private:
    Line& inner_;
    int fd_ = -1;
};

}  // namespace tarvik::sim
