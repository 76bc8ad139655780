// The paste cleaning and the file line loader. Cleaned text has no control byte but CR,
// no blank before a CR or at its end, keeps every other byte in order, and cleaning it
// again changes nothing. Loaded lines end with CR LF, hold no lone CR, LF or NUL, and
// loading them again changes nothing. A UTF-8 file's text for the device is never longer and
// keeps its control bytes.
#include <algorithm>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "transfer/PasteText.h"

using tarvik::fuzz::check;

namespace {

void checkCleaned(std::string_view in) {
    const std::string out = tarvik::cleanPasteText(in);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        check(c >= 32 || c == '\r');
        if (c == '\r' && i > 0) check(out[i - 1] != ' ');
    }
    check(out.empty() || out.back() != ' ');
    // The bytes from 33 up come through, all of them and in their order.
    std::string kept;
    for (const char c : in) {
        if (static_cast<unsigned char>(c) > 32) kept.push_back(c);
    }
    std::string outKept;
    for (const char c : out) {
        if (static_cast<unsigned char>(c) > 32) outKept.push_back(c);
    }
    check(kept == outKept);
    check(out.size() <= in.size());
    check(tarvik::cleanPasteText(out) == out);
}

void checkLines(std::string_view in) {
    const std::string out = tarvik::textFileLines(in);
    check(out.find('\0') == std::string::npos);
    const std::string_view text = in.substr(0, in.find('\0'));
    check(out.empty() == text.empty());
    if (!out.empty()) check(out.ends_with("\r\n"));
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r') check(i + 1 < out.size() && out[i + 1] == '\n');
        if (out[i] == '\n') check(i > 0 && out[i - 1] == '\r');
    }
    check(tarvik::textFileLines(out) == out);
}

// A file's bytes for the device: kept whole, or, for UTF-8 with more than ASCII, one byte
// per character, so never longer; the ASCII control bytes and line ends stay where they
// were in either case.
void checkDeviceText(std::string_view in) {
    const std::string out = tarvik::fileTextForDevice(in);
    if (out == in) return;
    check(out.size() < in.size());
    std::string inControls;
    for (const char c : in) {
        if (static_cast<unsigned char>(c) < 32) inControls.push_back(c);
    }
    std::string outControls;
    for (const char c : out) {
        if (static_cast<unsigned char>(c) < 32) outControls.push_back(c);
    }
    check(inControls == outControls);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in = tarvik::fuzz::text(data, size);
    checkCleaned(in);
    checkLines(in);
    checkDeviceText(in);
    return 0;
}
