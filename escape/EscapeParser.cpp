/*
 * Adds one byte to the sequence and classifies the result.
 */
#include "escape/EscapeParser.h"

namespace tarvik {

EscapeParser::Step EscapeParser::collect(std::uint8_t b) {
    inSequence_ = true;
    buf_[len_++] = b;
    if (len_ == 1) return Step::Pending;
    if (len_ > kMaxSequence) return Step::Overlong;
    if (buf_[1] != '[') return Step::Esc;
    // Without the length test, '[' itself would pass for the final byte.
    if (len_ == 2 || isParamByte(b)) return Step::Pending;
    return Step::Csi;
}

}  // namespace tarvik
