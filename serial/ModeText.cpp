/*
 * Reads line settings from blank-separated key=value fields, in any order and either letter case.
 * Each field is checked and stored in a working copy, which replaces the caller's settings only
 * once the whole text has passed; the first bad field ends the parse with an error.
 */
#include "serial/ModeText.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>

#include "core/SystemError.h"

namespace tarvik {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for most negative values, which a plain char can hold, hence the
    // unsigned step.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Digits only: no sign, no blanks, nothing after the number.
bool parseNumber(std::string_view s, std::uint64_t max, std::uint64_t& value) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first non-digit, so the end check is what refuses "9600x"; a number
    // too big for 64 bits sets ec.
    return ec == std::errc() && end == s.data() + s.size() && s.front() != '-' && value <= max;
}

bool applyField(std::string_view key, std::string_view value, LineSettings& s) {
    const std::string k = lower(key);
    const std::string v = lower(value);
    std::uint64_t n = 0;
    if (k == "baud") {
        // The UINT32_MAX limit keeps the cast below from losing bits.
        if (!parseNumber(v, UINT32_MAX, n) || n == 0) return false;
        s.baud = static_cast<std::uint32_t>(n);
    } else if (k == "parity") {
        // Testing the length first keeps v[0] from being read on an empty value.
        if (v.size() != 1 || std::string_view("neoms").find(v[0]) == std::string_view::npos)
            return false;
        s.parity = v[0];
    } else if (k == "data") {
        if (!parseNumber(v, 8, n) || n < 5) return false;
        s.dataBits = static_cast<int>(n);
    } else if (k == "stop") {
        if (v != "1" && v != "2") return false;
        s.stopBits = v[0] - '0';
    } else {
        return false;
    }
    return true;
}

}  // namespace

int parseLineSettings(std::string_view modeText, LineSettings& settings) {
    // Fields the text leaves out keep the caller's values; for a repeated key the last one counts.
    LineSettings built = settings;
    std::size_t pos = 0;
    while (pos < modeText.size()) {
        if (isBlank(modeText[pos])) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < modeText.size() && !isBlank(modeText[end])) ++end;
        const std::string_view field = modeText.substr(pos, end - pos);
        const std::size_t eq = field.find('=');
        if (eq == std::string_view::npos ||
            !applyField(field.substr(0, eq), field.substr(eq + 1), built))
            return kInvalidArgumentError;
        pos = end;
    }
    settings = built;
    return 0;
}

}  // namespace tarvik
