/*
 * Prepares text for a paste along two routes. cleanPasteText() first normalises line ends and then
 * strips blanks in a second pass. readTextFileLines() reads a file, converts it to the device's
 * code page where it is UTF-8, and only then splits it into CR LF lines, which cleanPasteText()
 * would reduce to CR.
 */
#include "transfer/PasteText.h"

#include <span>

#include "core/Cp437.h"

namespace tarvik {

namespace {

// Steps one to three: line ends become single CRs, other control bytes go.
std::string linesOfCr(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The pair is tested first so that it counts as one line end; LF followed by CR gives two.
        if (c == kCr && i + 1 < text.size() && text[i + 1] == kLf) {
            out.push_back(kCr);
            ++i;
        } else if (c == kLf || c == kCr) {
            out.push_back(kCr);
        } else if (static_cast<unsigned char>(c) >= 32) {
            out.push_back(c);
        }
    }
    return out;
}

constexpr char32_t kByteOrderMark = 0xFEFF;

// The characters of `bytes` when they are valid UTF-8: no stray or missing continuation
// byte, no longer form than needed, no surrogate and nothing beyond U+10FFFF.
std::optional<std::u32string> utf8Text(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t more = 0;
        char32_t c = 0;
        // The smallest value that needs this sequence length; a smaller result is an overlong form
        // and is refused below.
        char32_t least = 0;
        if (lead < 0x80) {
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            c = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            c = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            return std::nullopt;
        }
        // Checked before the loop, which would otherwise read past the end on a sequence cut
        // short.
        if (bytes.size() - i - 1 < more) return std::nullopt;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 =
            // 233, U+00E9.
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        text.push_back(c);
        i += more + 1;
    }
    return text;
}

}  // namespace

std::string cleanPasteText(std::string_view text) {
    // Control bytes must be gone before blanks are judged: in "a", blank, tab, CR, the blank is
    // seen to end the line only once the tab is dropped.
    const std::string lines = linesOfCr(text);
    // Steps four and five: a blank is kept only once a byte other than a blank follows
    // it, and that byte is not CR.
    std::string out;
    out.reserve(lines.size());
    std::size_t blanks = 0;
    for (const char c : lines) {
        if (c == ' ') {
            ++blanks;
            continue;
        }
        // Blanks still pending when the loop ends are never written, which trims the end of the
        // text.
        if (c != kCr) out.append(blanks, ' ');
        blanks = 0;
        out.push_back(c);
    }
    return out;
}

std::string textFileLines(std::string_view fileBytes) {
    const std::string_view text = fileBytes.substr(0, fileBytes.find('\0'));
    std::string out;
    out.reserve(text.size() + text.size() / 8 + 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            out.append(text.substr(i));
            out.append("\r\n");
            break;
        }
        out.append(text.substr(i, end - i));
        out.append("\r\n");
        // compare() clamps its length at the end of the text, so a final lone CR is simply unequal
        // and counts as one byte.
        i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return out;
}

std::string fileTextForDevice(std::string_view fileBytes) {
    const std::optional<std::u32string> text = utf8Text(fileBytes);
    // Equal sizes mean one byte per character, so the text is pure ASCII and needs no conversion;
    // any longer sequence makes the character count smaller.
    if (!text || text->size() == fileBytes.size()) return std::string(fileBytes);
    std::u32string_view shown = *text;
    if (!shown.empty() && shown.front() == kByteOrderMark) shown.remove_prefix(1);
    return cp437Bytes(std::span<const char32_t>(shown.data(), shown.size()));
}

TextFileRead readTextFileLines(const std::string& path) {
    // Reading stops at the first NUL, so bytes after it cannot affect whether the text passes as
    // UTF-8.
    FileBytes read = readRegularFile(path, '\0');
    if (read.error) return {.text = {}, .error = std::move(read.error)};
    return {.text = textFileLines(fileTextForDevice(read.bytes)), .error = std::nullopt};
}

}  // namespace tarvik
