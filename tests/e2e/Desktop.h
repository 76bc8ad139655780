// A private X server (Xvfb) for a test, and what a person does on it through xdotool and
// a screenshot. Every wait is bounded; a failure comes back as a text saying what failed.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace tarvik::testing {

// A screenshot of the whole screen, 8 bits a channel.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    // 0xRRGGBB; 0 outside the picture.
    std::uint32_t at(int x, int y) const;
    // Reads a binary PPM (P6, maxval 255); nullopt when it is not one.
    static std::optional<Shot> parsePpm(const std::string& bytes);
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class XServer {
  public:
    // Starts Xvfb on a free display; `error()` says why when it did not come up.
    explicit XServer(const std::string& workDir);
    bool up() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // "DISPLAY=:N"
    std::string displayVariable() const { return "DISPLAY=" + display_; }

    // Runs a tool (xdotool, import) against this display; its standard output, or
    // nullopt when it failed or did not end within a few seconds.
    std::optional<std::string> tool(const std::string& program,
                                    const std::vector<std::string>& args);
    // The first visible window whose name holds `name`, waited for up to `limit`.
    std::optional<std::string> findWindow(const std::string& name, std::chrono::milliseconds limit);
    std::optional<Geometry> geometry(const std::string& window);
    // The screen now; also kept in `<workDir>/<name>.ppm` for a person to look at.
    std::optional<Shot> shot(const std::string& name);
    // Takes screenshots until `check` holds for one (true) or `limit` passed (false).
    bool waitForShot(const std::string& name, std::chrono::milliseconds limit,
                     const std::function<bool(const Shot&)>& check);

  private:
    std::string workDir_;
    std::string display_;
    std::string error_;
    std::unique_ptr<ChildProcess> xvfb_;
};

// Polls `done` every 20 ms until it holds (true) or `limit` passed (false).
bool waitUntil(std::chrono::milliseconds limit, const std::function<bool()>& done);

}  // namespace tarvik::testing
