// One number of a graphics command line: accepted means the text has the number's form
// and the value is the one it denotes, truncated toward zero, in 64 bits and then cut to
// its low 32; refused means the form is wrong or the value lies beyond 64 bits. The
// reference works in exact decimal with the exponent applied by moving the point.
#include <string>

#include "fuzz/FuzzCheck.h"
#include "graphics/GraphicsNumber.h"

using tarvik::fuzz::check;

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

struct Form {
    bool ok = false;
    bool negative = false;
    std::string digits;     // mantissa digits, the point left out
    long long pointAt = 0;  // how many of them stand before the point, after the exponent
};

Form readForm(std::string_view t) {
    Form f;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) f.negative = t[i++] == '-';
    std::size_t before = 0;
    while (i < t.size() && isDigit(t[i])) f.digits.push_back(t[i++]), ++before;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) f.digits.push_back(t[i++]);
    }
    if (f.digits.empty()) return f;
    long long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) negExp = t[i++] == '-';
        const std::size_t start = i;
        while (i < t.size() && isDigit(t[i]))
            exponent = std::min(exponent * 10 + (t[i++] - '0'), 1000000LL);
        if (i == start) return f;
        if (negExp) exponent = -exponent;
    }
    f.ok = i == t.size();
    f.pointAt = static_cast<long long>(before) + exponent;
    return f;
}

// The integer part of the form's value, or nothing past 64 bits.
std::optional<std::int64_t> integerPart(const Form& f) {
    unsigned __int128 v = 0;
    const unsigned __int128 limit =
        (static_cast<unsigned __int128>(1) << 63) + (f.negative ? 1 : 0);
    for (long long k = 0; k < f.pointAt; ++k) {
        const int d = k < static_cast<long long>(f.digits.size())
                          ? f.digits[static_cast<std::size_t>(k)] - '0'
                          : 0;
        v = v * 10 + static_cast<unsigned>(d);
        if (v >= limit) return std::nullopt;
        // Zeros only from here on: a zero value stays zero however long.
        if (v == 0 && k >= static_cast<long long>(f.digits.size())) return 0;
    }
    return f.negative ? static_cast<std::int64_t>(-static_cast<__int128>(v))
                      : static_cast<std::int64_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = tarvik::fuzz::text(data, size);
    const std::optional<std::int32_t> got = tarvik::parseGraphicsNumber(text);
    const Form form = readForm(text);
    if (!form.ok) {
        check(!got);
        return 0;
    }
    const std::optional<std::int64_t> want = integerPart(form);
    check(got.has_value() == want.has_value());
    if (want) check(*got == static_cast<std::int32_t>(static_cast<std::uint32_t>(*want)));
    return 0;
}
