#include "escape/EscapeParser.h"

namespace tarvik {

EscapeParser::Step EscapeParser::collect(std::uint8_t b) {
    inSequence_ = true;
    buf_[len_++] = b;
    if (len_ == 1) return Step::Pending;
    if (len_ > kMaxSequence) return Step::Overlong;
    if (buf_[1] != '[') return Step::Esc;
    if (len_ == 2 || isParamByte(b)) return Step::Pending;
    return Step::Csi;
}

Csi EscapeParser::csi() const {
    std::string_view params(reinterpret_cast<const char*>(buf_.data()) + 2, len_ - 3);
    char marker = 0;
    if (!params.empty() && params.front() == '?') {
        marker = '?';
        params.remove_prefix(1);
    }
    return {buf_[len_ - 1], marker, params};
}

}  // namespace tarvik
