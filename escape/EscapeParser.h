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

    // What a sequence came to when the parser hands it on.
    enum class Step : std::uint8_t {
        Csi,      // a CSI sequence is complete: csi()
        Esc,      // "ESC x" is complete: escFinal()
        Overlong  // the sequence ran past kMaxSequence: reject() it
    };

    // The one way in: takes received bytes from the front of `bytes` and hands them on to
    // `sink` as what they are, in order:
    //   sink.text(run)      a run of bytes from 32 up outside any sequence, all shown as
    //                       they are;
    //   sink.control(b)     one byte below 32 outside any sequence, ESC aside;
    //   sink.sequence(step) a finished sequence, which the sink ends with accept() or
    //                       reject() before it returns.
    // A sequence cut off by the end of `bytes` stays open for the next call. Stops once
    // it has taken `most` bytes or more (a sequence read whole may run past them, never
    // past the end of `bytes`) and returns how many it took.
    //
    // Outside any sequence, an ESC followed by a whole CSI sequence of digits with at
    // most one ';', final byte among the next kWholeRead bytes, is read at once; every
    // other sequence byte by byte. Both end alike.
    template <class Sink>
    std::size_t advance(std::span<const std::uint8_t> bytes, std::size_t most, Sink& sink) {
        const std::size_t stop = std::min(most, bytes.size());
        std::size_t i = 0;
        while (i < stop) {
            if (inSequence_) {
                i += continueSequence(bytes.subspan(i, stop - i), sink);
                continue;
            }
            const std::uint8_t b = bytes[i];
            if (b >= 32) {
                std::size_t end = i + 1;
                while (end < stop && bytes[end] >= 32) ++end;
                sink.text(bytes.subspan(i, end - i));
                i = end;
            } else if (b != kEsc) {
                sink.control(b);
                ++i;
            } else if (const std::size_t whole = readWhole(bytes.subspan(i + 1))) {
                i += 1 + whole;
                sink.sequence(Step::Csi);
            } else {
                buf_[0] = kEsc;
                len_ = 1;
                inSequence_ = true;
                ++i;
            }
        }
        return i;
    }

    // How many bytes after an ESC the whole read needs to look at.
    static constexpr std::size_t kWholeRead = 9;

    bool inSequence() const { return inSequence_; }

    // After Step::Csi / Step::Esc: the sequence.
    const Csi& csi() const { return csi_; }
    std::uint8_t escFinal() const { return buf_[1]; }

    // The sequence so far, exactly as received, ESC first.
    std::span<const std::uint8_t> sequence() const { return {buf_.data(), len_}; }
    // The sequence without its ESC, as the command log shows it.
    std::span<const std::uint8_t> body() const { return sequence().subspan(1); }

    // Ends the sequence that was carried out.
    void accept() { end(); }
    // Ends the sequence; its bytes go on as text and stay valid until the next call.
    std::span<const std::uint8_t> reject() {
        const std::span<const std::uint8_t> raw = sequence();
        end();
        return raw;
    }

  private:
    // Inside a sequence: takes the bytes that continue it (the '[' after ESC, then
    // parameter bytes while they fit) in one go, and the byte that finishes it, which
    // goes to `sink`. Returns how many bytes of `bytes` it took.
    template <class Sink>
    std::size_t continueSequence(std::span<const std::uint8_t> bytes, Sink& sink) {
        std::size_t i = 0;
        if (!inCsi_) {
            const std::uint8_t b = bytes[i++];
            buf_[len_++] = b;
            if (b != '[') {
                sink.sequence(Step::Esc);
                return i;
            }
            inCsi_ = true;
            csi_.marker = 0;
            csi_.params.clear();
        }
        const std::size_t fits = std::min(bytes.size(), i + (kMaxSequence - len_));
        while (i < fits && addParamByte(bytes[i])) ++i;
        if (i == bytes.size()) return i;
        // Whatever byte would make the sequence one too long rejects it; any other byte
        // that is no parameter byte is its final.
        buf_[len_++] = bytes[i++];
        if (len_ > kMaxSequence) {
            sink.sequence(Step::Overlong);
        } else {
            finishCsi();
            sink.sequence(Step::Csi);
        }
        return i;
    }

    // Outside any sequence, for the bytes after an ESC: when they begin with a whole CSI
    // sequence whose parameters are digits with at most one ';' and whose final byte is
    // among the first kWholeRead, takes it at once, and the parser holds the finished
    // sequence as if the ESC and every byte of it had come one by one. Returns how many
    // bytes of `rest` that was; 0 leaves the parser as it was.
    std::size_t readWhole(std::span<const std::uint8_t> rest) {
        if (rest.size() < kWholeRead || rest[0] != '[') return 0;
        std::uint64_t word;
        std::memcpy(&word, rest.data() + 1, sizeof word);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        const PlainParams p = scanPlainParams(word);
        // A '?' ends the digits too, but as a marker or a spoilt text; the byte-by-byte
        // road knows those.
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
    std::array<std::uint8_t, kMaxSequence + 1> buf_{};
    std::size_t len_ = 0;
    // The CSI sequence being read; its parameters are counted and converted as they come.
    Csi csi_;
};

}  // namespace tarvik
