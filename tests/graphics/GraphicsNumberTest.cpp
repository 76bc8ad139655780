// Reading one parameter: the accepted forms, truncation toward zero, and the 64-bit
// range with its low 32 bits kept.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "graphics/GraphicsNumber.h"

namespace tarvik {
namespace {

struct NumberCase {
    std::string text;
    std::optional<std::int32_t> value;
};

const NumberCase kNumberCases[] = {
    {"0", 0},
    {"42", 42},
    {"+42", 42},
    {"-42", -42},
    {"007", 7},
    {"1.9", 1},
    {"-1.9", -1},
    {"-0.9", 0},
    {".5", 0},
    {"9.", 9},
    {"1e2", 100},
    {"1E+2", 100},
    {"12345e-2", 123},
    {"-12345e-2", -123},
    {"0.000123e7", 1230},
    {"2147483647", 2147483647},
    {"2147483648", -2147483647 - 1},
    {"-2147483649", 2147483647},
    {"4294967296", 0},
    {"9223372036854775807", -1},
    {"-9223372036854775808", 0},
    {"9223372036854775807.99", -1},
    {"92233720368547758e2", -8},
    {"0.0000000000000000000000000000000000001e37", 1},
    {"000000000000000000000000000000000000005", 5},
    {"9223372036854775808", std::nullopt},
    {"-9223372036854775809", std::nullopt},
    {"1e19", std::nullopt},
    {"1e400", std::nullopt},
    {"1e-400", 0},
    {"", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"e5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"1.2.3", std::nullopt},
    {"--1", std::nullopt},
    {"1-", std::nullopt},
    {" 1", std::nullopt},
    {"1,5", std::nullopt},
    {"0x1A", std::nullopt},
    {"nan", std::nullopt},
    {"inf", std::nullopt},
    {"1d2", std::nullopt},
};

TEST(GfxNumber, ReadsTheTable) {
    for (const NumberCase& c : kNumberCases) {
        EXPECT_EQ(parseGraphicsNumber(c.text), c.value) << "\"" << c.text << "\"";
    }
}

TEST(GfxNumber, DecimalPointDoesNotFollowTheLocale) {
    // A locale whose separator is a comma must not change how "1.5" reads, if the
    // machine has one; the C locale is restored afterwards.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) == nullptr) continue;
        EXPECT_EQ(parseGraphicsNumber("1.5e1"), 15) << name;
        EXPECT_EQ(parseGraphicsNumber("2.9"), 2) << name;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace tarvik
