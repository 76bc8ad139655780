// The second filter of the receive road: finds DLE ... CR command lines among the bytes
// the escape filter let through. It only recognises; GraphicsExecutor carries a line out.
// A line is kept as received, so that one the executor rejects can still be shown as text.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tarvik {

class GraphicsParser {
  public:
    static constexpr std::uint8_t kDle = 16;
    static constexpr std::uint8_t kCr = 13;
    static constexpr std::uint8_t kLf = 10;
    // The longest line carried out, DLE and CR included; one byte more rejects it.
    static constexpr std::size_t kMaxLine = 250;

    enum class Step : std::uint8_t {
        Pass,     // the byte goes on as it is
        Held,     // the byte was taken: into a line, or the LF dropped after one
        Line,     // a line is complete: line(), then accept() or reject()
        Overlong  // the line ran past kMaxLine: reject() it
    };

    // One byte in.
    Step feed(std::uint8_t b) {
        if (!takes(b)) return Step::Pass;
        if (swallowNextLf_ && b == kLf) {
            swallowNextLf_ = false;
            return Step::Held;
        }
        if (b == kDle) inCommand_ = true;
        if (!inCommand_) return Step::Pass;
        buf_[len_++] = b;
        if (len_ > kMaxLine) return Step::Overlong;
        if (buf_[0] == kDle && b == kCr) return Step::Line;
        return Step::Held;
    }

    // Whether feed would hold back the byte `b` or change it rather than pass it on as it
    // is: any byte inside a line, a DLE that opens one, and the LF after a line that was
    // carried out, which is dropped.
    bool takes(std::uint8_t b) const {
        return inCommand_ || b == kDle || (b == kLf && swallowNextLf_);
    }

    // Inside a DLE ... CR line.
    bool inCommand() const { return inCommand_; }
    // A line was carried out and the next LF is dropped.
    bool swallowingLf() const { return swallowNextLf_; }

    // The line collected so far, exactly as received, DLE first.
    std::span<const std::uint8_t> buffer() const { return {buf_.data(), len_}; }
    // After Step::Line or Step::Overlong: the line without its DLE and its last byte (the
    // CR, or the one that made it too long), as the executor reads it and the log shows it.
    std::span<const std::uint8_t> line() const { return buffer().subspan(1, len_ - 2); }

    // Ends the line that was carried out; the next LF is dropped.
    void accept() {
        len_ = 0;
        inCommand_ = false;
        swallowNextLf_ = true;
    }
    // Ends the line; its bytes go on as text and stay valid until the next call.
    std::span<const std::uint8_t> reject() {
        const std::span<const std::uint8_t> raw = buffer();
        len_ = 0;
        inCommand_ = false;
        return raw;
    }

  private:
    bool inCommand_ = false;
    bool swallowNextLf_ = false;
    std::array<std::uint8_t, kMaxLine + 1> buf_{};
    std::size_t len_ = 0;
};

}  // namespace tarvik
