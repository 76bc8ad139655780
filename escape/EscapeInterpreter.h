// feed: the first filter of the receive road. Collects ESC sequences, carries out
// the ones it knows and hands the others back as text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/Attributes.h"
#include "core/Clock.h"
#include "core/CommandLog.h"
#include "core/Host.h"
#include "core/TextScreen.h"

namespace tarvik {

// Parameter helpers over the text between CSI and the final byte.
int paramCount(std::string_view text);
int paramValue(std::string_view text, int n);
std::optional<int> singleParam(std::string_view text);

struct SavedCursorState {
    int col = -1;
    int row = -1;
    int fg = -1;
    int bg = -1;
    std::uint8_t style = 0;
    bool dim = false;
    bool reverse = false;
};

class EscapeInterpreter {
  public:
    static constexpr std::uint8_t kEsc = 27;
    static constexpr std::size_t kMaxSequence = 250;

    EscapeInterpreter(TextScreen& screen, Attributes& attrs, CommandLog& log, TerminalHost& host,
                      const Clock& clock, std::uint32_t& lastSyncTick)
        : screen_(screen),
          attrs_(attrs),
          log_(log),
          host_(host),
          clock_(clock),
          lastSyncTick_(lastSyncTick) {}

    // The bytes collected between CSI and the final byte.
    static constexpr bool isParamByte(std::uint8_t b) {
        return (b >= '0' && b <= '9') || b == ';' || b == '?';
    }

    // One received byte in; the bytes that go on, valid until the next call.
    std::span<const std::uint8_t> feed(std::uint8_t b) {
        if (!inSequence && b != kEsc) {
            one_ = b;
            return {&one_, 1};
        }
        // A parameter byte inside a CSI sequence that still has room is only collected.
        if (len_ >= 2 && len_ < kMaxSequence && buf_[1] == '[' && isParamByte(b)) {
            buf_[len_++] = b;
            return {};
        }
        return collect(b);
    }

    bool inSequence = false;
    SavedCursorState savedCursor;
    bool mouseReporting = false;
    int mouseMode = 0;  // 0 X10, 1 SGR, 2 URXVT

    std::span<const std::uint8_t> buffer() const { return {buf_.data(), len_}; }

  private:
    std::span<const std::uint8_t> collect(std::uint8_t b);
    bool dispatchCsi(std::uint8_t final, std::string_view params);
    bool dispatchEsc(std::uint8_t second);
    void accept();
    std::span<const std::uint8_t> reject();

    TextScreen& screen_;
    Attributes& attrs_;
    CommandLog& log_;
    TerminalHost& host_;
    const Clock& clock_;
    std::uint32_t& lastSyncTick_;

    std::uint8_t one_ = 0;
    std::array<std::uint8_t, 256> buf_{};
    std::size_t len_ = 0;
};

}  // namespace tarvik
