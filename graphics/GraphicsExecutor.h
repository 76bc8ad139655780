// Carries out the command lines GraphicsParser found: parses a line's word and numbers and
// draws on the overlay. It calls nothing out: what it did is its result, which the
// terminal turns into a log line and an answer to the host.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/Overlay.h"

namespace tarvik {

struct GraphicsResult {
    bool accepted = false;
    // The answer for the host ("?" has one), valid until the next execute; mostly empty.
    std::span<const std::uint8_t> reply;
};

class GraphicsExecutor {
  public:
    static constexpr int kMaxParams = 6;

    explicit GraphicsExecutor(Overlay& layer) : layer_(layer) {}

    // One line, its bytes between DLE and CR; a rejected line changes nothing.
    GraphicsResult execute(std::span<const std::uint8_t> line);

  private:
    Overlay& layer_;
    std::array<std::uint8_t, 32> reply_{};  // "width, height\r" at most
};

}  // namespace tarvik
