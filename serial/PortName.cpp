#include "serial/PortName.h"

namespace tarvik {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How many bytes the sequence that `lead` starts claims; 1 for a byte that starts none.
std::size_t claimedLength(unsigned char lead) {
    if (lead < 0xC0) return 1;  // ASCII, or a continuation byte out of place
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    return 1;
}

}  // namespace

std::string_view cutToCharacters(std::string_view text, std::size_t characters) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < characters && at < text.size(); ++n) {
        const std::size_t end = at + claimedLength(static_cast<unsigned char>(text[at]));
        ++at;
        // A sequence cut short by a byte that does not continue it ends there.
        while (at < end && at < text.size() && isContinuation(static_cast<unsigned char>(text[at])))
            ++at;
    }
    return text.substr(0, at);
}

}  // namespace tarvik
