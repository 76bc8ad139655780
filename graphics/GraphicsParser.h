// feed: the second filter of the receive road. Finds DLE ... CR command lines,
// draws them on the overlay and hands rejected lines back as text.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/Overlay.h"

namespace tarvik {

// What the graphics parser reports to the terminal that owns it.
class GraphicsEvents {
  public:
    virtual ~GraphicsEvents() = default;
    // A command line was carried out; `line` is its text between DLE and CR.
    virtual void commandAccepted(std::span<const std::uint8_t> line) = 0;
    // A command line was refused and goes on as text; `line` as for commandAccepted.
    virtual void commandRejected(std::span<const std::uint8_t> line) = 0;
    // The answer to "?", for the host.
    virtual void reply(std::span<const std::uint8_t> bytes) = 0;
};

class GraphicsParser {
  public:
    static constexpr std::uint8_t kDle = 16;
    static constexpr std::uint8_t kCr = 13;
    static constexpr std::uint8_t kLf = 10;
    // The longest line carried out, DLE and CR included; one byte more rejects it.
    static constexpr std::size_t kMaxLine = 250;
    static constexpr int kMaxParams = 6;

    GraphicsParser(Overlay& layer, GraphicsEvents& events) : layer_(layer), events_(events) {}

    // One byte in; the bytes that go on to the screen, valid until the next call.
    std::span<const std::uint8_t> feed(std::uint8_t b) {
        if (!inCommand_ && !swallowNextLf_ && b != kDle) {
            one_ = b;
            return {&one_, 1};
        }
        return collect(b);
    }

    // Inside a DLE ... CR line.
    bool inCommand() const { return inCommand_; }
    // Whether feed would hold back or change the control byte `b` rather than hand it
    // straight on: inside a line, a DLE that opens one, and the LF after a line that was
    // carried out, which is dropped.
    bool takes(std::uint8_t b) const {
        return inCommand_ || b == kDle || (b == kLf && swallowNextLf_);
    }
    // A line was carried out and the next LF is dropped.
    bool swallowingLf() const { return swallowNextLf_; }

    // The line collected so far, exactly as received, DLE first.
    std::span<const std::uint8_t> buffer() const { return {buf_.data(), len_}; }

  private:
    std::span<const std::uint8_t> collect(std::uint8_t b);
    // Parses and carries out the collected line; false when it is to be rejected.
    bool carryOut();
    void accept();
    std::span<const std::uint8_t> reject();

    Overlay& layer_;
    GraphicsEvents& events_;
    bool inCommand_ = false;
    bool swallowNextLf_ = false;
    std::uint8_t one_ = 0;
    std::array<std::uint8_t, kMaxLine + 1> buf_{};
    std::size_t len_ = 0;
};

}  // namespace tarvik
