// The first filter of the receive road: splits received bytes into text and escape
// sequences. It only recognises; EscapeExecutor carries a sequence out. A sequence is
// kept as received, so that one the executor rejects can still be shown as text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarvik {

// "ESC [ marker params final": the marker is '?' or 0, params the text after it.
struct Csi {
    std::uint8_t final = 0;
    char marker = 0;
    std::string_view params;
};

class EscapeParser {
  public:
    static constexpr std::uint8_t kEsc = 27;
    // The longest sequence, ESC included; one byte more rejects it.
    static constexpr std::size_t kMaxSequence = 250;

    enum class Step : std::uint8_t {
        Print,    // the byte is text: text() holds it
        Pending,  // the byte belongs to a sequence that is not finished
        Csi,      // a CSI sequence is complete: csi()
        Esc,      // "ESC x" is complete: escFinal()
        Overlong  // the sequence ran past kMaxSequence: reject() it
    };

    // The bytes collected between CSI and the final byte.
    static constexpr bool isParamByte(std::uint8_t b) {
        return (b >= '0' && b <= '9') || b == ';' || b == '?';
    }

    // One received byte in.
    Step feed(std::uint8_t b) {
        if (!inSequence_ && b != kEsc) {
            one_ = b;
            return Step::Print;
        }
        // A parameter byte inside a CSI sequence that still has room is only collected.
        if (len_ >= 2 && len_ < kMaxSequence && buf_[1] == '[' && isParamByte(b)) {
            buf_[len_++] = b;
            return Step::Pending;
        }
        return collect(b);
    }

    bool inSequence() const { return inSequence_; }

    // After Step::Csi / Step::Esc: the sequence.
    Csi csi() const {
        std::string_view params(reinterpret_cast<const char*>(buf_.data()) + 2, len_ - 3);
        char marker = 0;
        if (!params.empty() && params.front() == '?') {
            marker = '?';
            params.remove_prefix(1);
        }
        return {buf_[len_ - 1], marker, params};
    }
    std::uint8_t escFinal() const { return buf_[1]; }

    // The sequence so far, exactly as received, ESC first.
    std::span<const std::uint8_t> sequence() const { return {buf_.data(), len_}; }
    // The sequence without its ESC, as the command log shows it.
    std::span<const std::uint8_t> body() const { return sequence().subspan(1); }

    // The byte of Step::Print, valid until the next call.
    std::span<const std::uint8_t> text() const { return {&one_, 1}; }

    // Ends the sequence that was carried out.
    void accept() {
        len_ = 0;
        inSequence_ = false;
    }
    // Ends the sequence; its bytes go on as text and stay valid until the next call.
    std::span<const std::uint8_t> reject() {
        const std::span<const std::uint8_t> raw = sequence();
        len_ = 0;
        inSequence_ = false;
        return raw;
    }

  private:
    Step collect(std::uint8_t b);

    bool inSequence_ = false;
    std::uint8_t one_ = 0;
    std::array<std::uint8_t, kMaxSequence + 1> buf_{};
    std::size_t len_ = 0;
};

}  // namespace tarvik
