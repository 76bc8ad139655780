// FeedGraphics: the second filter of the receive road. Finds DLE ... CR command lines,
// draws them on the overlay and hands rejected lines back as text.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/CommandLog.h"
#include "core/Host.h"
#include "graphics/GfxLayer.h"

namespace tarvik {

class GraphicsInterpreter {
public:
    static constexpr std::uint8_t kDle = 16;

    GraphicsInterpreter(GfxLayer& layer, CommandLog& log, TerminalHost& host, bool& overlayVisible)
        : layer_(layer), log_(log), host_(host), overlayVisible_(overlayVisible) {}

    // One byte in; the bytes that go on to the screen, valid until the next call.
    std::span<const std::uint8_t> FeedGraphics(std::uint8_t b) {
        one_ = b;
        return {&one_, 1};
    }

    bool GfxActive = false;
    bool SwallowNextLf = false;

private:
    GfxLayer& layer_;
    CommandLog& log_;
    TerminalHost& host_;
    bool& overlayVisible_;
    std::uint8_t one_ = 0;
};

}  // namespace tarvik
