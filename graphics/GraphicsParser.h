// feed: the second filter of the receive road. Finds DLE ... CR command lines,
// draws them on the overlay and hands rejected lines back as text.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/CommandLog.h"
#include "core/Host.h"
#include "graphics/Overlay.h"

namespace tarvik {

class GraphicsParser {
  public:
    static constexpr std::uint8_t kDle = 16;
    static constexpr std::uint8_t kCr = 13;
    static constexpr std::uint8_t kLf = 10;
    // The longest line carried out, DLE and CR included; one byte more rejects it.
    static constexpr std::size_t kMaxLine = 250;
    static constexpr int kMaxParams = 6;

    GraphicsParser(Overlay& layer, CommandLog& log, TerminalHost& host, bool& overlayVisible)
        : layer_(layer), log_(log), host_(host), overlayVisible_(overlayVisible) {}

    // One byte in; the bytes that go on to the screen, valid until the next call.
    std::span<const std::uint8_t> feed(std::uint8_t b) {
        if (!inCommand && !swallowNextLf && b != kDle) {
            one_ = b;
            return {&one_, 1};
        }
        return collect(b);
    }

    bool inCommand = false;
    bool swallowNextLf = false;

    // The line collected so far, exactly as received, DLE first.
    std::span<const std::uint8_t> buffer() const { return {buf_.data(), len_}; }

  private:
    std::span<const std::uint8_t> collect(std::uint8_t b);
    // Parses and carries out the collected line; false when it is to be rejected.
    bool carryOut();
    void accept();
    std::span<const std::uint8_t> reject();

    Overlay& layer_;
    CommandLog& log_;
    TerminalHost& host_;
    bool& overlayVisible_;
    std::uint8_t one_ = 0;
    std::array<std::uint8_t, kMaxLine + 1> buf_{};
    std::size_t len_ = 0;
};

}  // namespace tarvik
