#include "transfer/PasteText.h"

namespace tarvik {

namespace {

// Steps one to three: line ends become single CRs, other control bytes go.
std::string linesOfCr(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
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

}  // namespace

std::string cleanPasteText(std::string_view text) {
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
        i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return out;
}

TextFileRead readTextFileLines(const std::string& path) {
    FileBytes read = readRegularFile(path, '\0');
    if (read.error) return {.text = {}, .error = std::move(read.error)};
    return {.text = textFileLines(read.bytes), .error = std::nullopt};
}

}  // namespace tarvik
