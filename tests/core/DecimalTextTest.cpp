// Decimal whole numbers as the settings store them: the value or nothing, never wrapped.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "core/DecimalText.h"

namespace tarvik::testing {
namespace {

// One past INT64_MAX is refused, not wrapped to a negative number. 4294967308 is 2^32 + 12, so a
// reader that cut it to 32 bits would give 12. Leading zeros do not mean octal, and a single sign
// must be followed by digits.
TEST(DecimalText, ReadsSignedDigitsAndRefusesAnythingElse) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"12", 12},
        {"+7", 7},
        {"-3", -3},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"4294967308", 4294967308},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
    };
    // The quotes make an empty text or a stray space visible in a failure.
    for (const auto& c : cases) EXPECT_EQ(decimalInteger(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tarvik::testing
