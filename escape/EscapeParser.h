// The first filter of the receive road: splits received bytes into text and escape
// sequences. It only recognises; EscapeExecutor carries a sequence out. A sequence is
// kept as received, so that one the executor rejects can still be shown as text.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "escape/EscapeParams.h"

namespace tarvik {

// "ESC [ marker params final": the marker is '?' or 0, text the parameter text after it
// and params its numbers.
struct Csi {
    std::uint8_t final = 0;
    char marker = 0;
    std::string_view text;
    CsiParams params;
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

    // One received byte in.
    Step feed(std::uint8_t b) {
        if (!inSequence_) {
            if (b != kEsc) {
                one_ = b;
                return Step::Print;
            }
            inSequence_ = true;
            buf_[0] = b;
            len_ = 1;
            return Step::Pending;
        }
        if (!inCsi_) return secondByte(b);
        // Whatever byte would make the sequence one too long rejects it.
        if (len_ == kMaxSequence) {
            buf_[len_++] = b;
            return Step::Overlong;
        }
        if (addParamByte(b)) return Step::Pending;
        buf_[len_++] = b;
        finishCsi();
        return Step::Csi;
    }

    // Takes from the front of `bytes` those that only continue the open sequence (the
    // '[' after ESC, then parameter bytes while they fit), as feed would one by one, and
    // stops before the first that would finish it. Returns how many it took. They never
    // finish anything, so a caller may take them from its buffer all at once.
    std::size_t continueSequence(std::span<const std::uint8_t> bytes) {
        std::size_t taken = 0;
        if (!inCsi_) {
            if (bytes.empty() || bytes[0] != '[') return 0;
            secondByte('[');
            taken = 1;
        }
        const std::size_t end = std::min(bytes.size(), taken + (kMaxSequence - len_));
        while (taken < end && addParamByte(bytes[taken])) ++taken;
        return taken;
    }

    // How many bytes after an ESC readWhole needs to look at.
    static constexpr std::size_t kWholeRead = 9;

    // Outside any sequence, for the bytes after an ESC: when they begin with a whole CSI
    // sequence whose parameters are digits with at most one ';' and whose final byte is
    // among the first kWholeRead, takes it at once. The parser is then where feed would
    // have left it after the ESC and every byte of the sequence (Step::Csi). Returns how
    // many bytes of `rest` that was; 0 leaves the parser as it was, the ESC not fed.
    std::size_t readWhole(std::span<const std::uint8_t> rest) {
        if (rest.size() < kWholeRead || rest[0] != '[') return 0;
        std::uint64_t word;
        std::memcpy(&word, rest.data() + 1, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        const PlainParams p = scanPlainParams(word);
        // A '?' ends the digits too, but as a marker or a spoilt text; feed knows those.
        if (p.length < 0 || rest[p.length + 1] == '?') return 0;
        const std::size_t taken = static_cast<std::size_t>(p.length) + 2;
        buf_[0] = kEsc;
        std::memcpy(buf_.data() + 1, rest.data(), kWholeRead);
        len_ = taken + 1;
        inSequence_ = true;
        inCsi_ = true;
        csi_.marker = 0;
        csi_.params.setPlain(p.length != 0, p.separators, p.first, p.second);
        finishCsi();
        return taken;
    }

    bool inSequence() const { return inSequence_; }

    // After Step::Csi / Step::Esc: the sequence.
    const Csi& csi() const { return csi_; }
    std::uint8_t escFinal() const { return buf_[1]; }

    // The sequence so far, exactly as received, ESC first.
    std::span<const std::uint8_t> sequence() const { return {buf_.data(), len_}; }
    // The sequence without its ESC, as the command log shows it.
    std::span<const std::uint8_t> body() const { return sequence().subspan(1); }

    // The byte of Step::Print, valid until the next call.
    std::span<const std::uint8_t> text() const { return {&one_, 1}; }

    // Ends the sequence that was carried out.
    void accept() { end(); }
    // Ends the sequence; its bytes go on as text and stay valid until the next call.
    std::span<const std::uint8_t> reject() {
        const std::span<const std::uint8_t> raw = sequence();
        end();
        return raw;
    }

  private:
    // The byte after ESC: '[' opens a CSI sequence, anything else finishes "ESC x".
    Step secondByte(std::uint8_t b) {
        buf_[len_++] = b;
        if (b != '[') return Step::Esc;
        inCsi_ = true;
        csi_.marker = 0;
        csi_.params.clear();
        return Step::Pending;
    }
    // Collects a parameter byte; false for any other byte, which finishes the sequence.
    bool addParamByte(std::uint8_t b) {
        const unsigned digit = static_cast<unsigned>(b) - unsigned{'0'};
        if (digit <= 9) {
            csi_.params.addDigit(digit);
        } else if (b == ';') {
            csi_.params.addSeparator();
        } else if (b != '?') {
            return false;
        } else if (len_ == 2) {
            // A '?' first is the marker; anywhere else it spoils the text.
            csi_.marker = '?';
        } else {
            csi_.params.addOther();
        }
        buf_[len_++] = b;
        return true;
    }
    // The final byte is in: the sequence as the executor reads it.
    void finishCsi() {
        const std::size_t skip = csi_.marker != 0 ? 3 : 2;
        csi_.final = buf_[len_ - 1];
        csi_.text = {reinterpret_cast<const char*>(buf_.data()) + skip, len_ - 1 - skip};
    }
    void end() {
        len_ = 0;
        inSequence_ = false;
        inCsi_ = false;
    }

    bool inSequence_ = false;
    bool inCsi_ = false;  // after "ESC ["
    std::uint8_t one_ = 0;
    std::array<std::uint8_t, kMaxSequence + 1> buf_{};
    std::size_t len_ = 0;
    // The CSI sequence being read; its parameters are counted and converted as they come.
    Csi csi_;
};

}  // namespace tarvik
