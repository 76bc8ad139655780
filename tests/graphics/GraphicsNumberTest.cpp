// Reading one parameter of a command line: the accepted forms, truncation toward zero, and the
// 64-bit range with its low 32 bits kept.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <ostream>
#include <string>

#include "graphics/GraphicsNumber.h"

namespace tarvik {
namespace {

// One row of the table below. The name becomes part of a test name, so it must be unique and use
// only characters GoogleTest accepts there, such as letters and digits.
struct NumberCase {
    const char* name;
    std::string text;
    // Empty means rejected, which is not the same as 0: "1e-400" is accepted as 0, while "" has no
    // value.
    std::optional<std::int32_t> value;
};

// No value: the text is not a number and the command line is rejected.
constexpr std::nullopt_t kRejected = std::nullopt;

// The exponent applies before the fraction is cut: 0.000123e7 is 1230, where cutting first would
// give 0, and 12345e-2 is 123.45, so 123. The range check looks at the truncated 64-bit value, so
// 9223372036854775807.99 passes and 9223372036854775808 does not. Only then are the low 32 bits
// taken as signed: 92233720368547758e2 is 7 below the 64-bit maximum, its low bits are FFFFFFF8,
// and it reads as -8. The smallest int is written as -2147483647 - 1 because 2147483648 does not
// fit an int.
const NumberCase kNumberCases[] = {
    {.name = "Zero", .text = "0", .value = 0},
    {.name = "Plain", .text = "42", .value = 42},
    {.name = "PlusSign", .text = "+42", .value = 42},
    {.name = "MinusSign", .text = "-42", .value = -42},
    {.name = "LeadingZeros", .text = "007", .value = 7},
    {.name = "FractionTruncates", .text = "1.9", .value = 1},
    {.name = "NegativeFractionTruncates", .text = "-1.9", .value = -1},
    {.name = "SmallNegativeIsZero", .text = "-0.9", .value = 0},
    {.name = "LeadingPoint", .text = ".5", .value = 0},
    {.name = "TrailingPoint", .text = "9.", .value = 9},
    {.name = "Exponent", .text = "1e2", .value = 100},
    {.name = "ExponentWithPlus", .text = "1E+2", .value = 100},
    {.name = "NegativeExponent", .text = "12345e-2", .value = 123},
    {.name = "NegativeWithNegativeExponent", .text = "-12345e-2", .value = -123},
    {.name = "FractionWithExponent", .text = "0.000123e7", .value = 1230},
    {.name = "Int32Max", .text = "2147483647", .value = 2147483647},
    {.name = "Int32MaxPlusOneWraps", .text = "2147483648", .value = -2147483647 - 1},
    {.name = "Int32MinMinusOneWraps", .text = "-2147483649", .value = 2147483647},
    {.name = "TwoToThe32IsZero", .text = "4294967296", .value = 0},
    {.name = "Int64MaxKeepsLowBits", .text = "9223372036854775807", .value = -1},
    {.name = "Int64MinKeepsLowBits", .text = "-9223372036854775808", .value = 0},
    {.name = "Int64MaxWithFraction", .text = "9223372036854775807.99", .value = -1},
    {.name = "Int64RangeByExponent", .text = "92233720368547758e2", .value = -8},
    {.name = "TinyFractionScaledUp",
     .text = "0.0000000000000000000000000000000000001e37",
     .value = 1},
    {.name = "ManyLeadingZeros", .text = "000000000000000000000000000000000000005", .value = 5},
    {.name = "BeyondInt64", .text = "9223372036854775808", .value = kRejected},
    {.name = "BelowInt64", .text = "-9223372036854775809", .value = kRejected},
    {.name = "BeyondInt64ByExponent", .text = "1e19", .value = kRejected},
    {.name = "HugeExponent", .text = "1e400", .value = kRejected},
    {.name = "TinyExponentIsZero", .text = "1e-400", .value = 0},
    {.name = "NoText", .text = "", .value = kRejected},
    {.name = "SignOnlyPlus", .text = "+", .value = kRejected},
    {.name = "SignOnlyMinus", .text = "-", .value = kRejected},
    {.name = "PointOnly", .text = ".", .value = kRejected},
    {.name = "ExponentWithoutMantissa", .text = "e5", .value = kRejected},
    {.name = "ExponentWithoutDigits", .text = "1e", .value = kRejected},
    {.name = "ExponentSignWithoutDigits", .text = "1e+", .value = kRejected},
    {.name = "TwoPoints", .text = "1.2.3", .value = kRejected},
    {.name = "DoubleSign", .text = "--1", .value = kRejected},
    {.name = "TrailingSign", .text = "1-", .value = kRejected},
    {.name = "LeadingBlank", .text = " 1", .value = kRejected},
    {.name = "CommaIsNotAPoint", .text = "1,5", .value = kRejected},
    {.name = "Hex", .text = "0x1A", .value = kRejected},
    {.name = "NotANumber", .text = "nan", .value = kRejected},
    {.name = "Infinity", .text = "inf", .value = kRejected},
    {.name = "OtherExponentLetter", .text = "1d2", .value = kRejected},
};

// Failures name the case; the text shows in the expectation.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class GraphicsNumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(GraphicsNumberTable, Reads) {
    const NumberCase& c = GetParam();
    // Compares optionals, so a rejected case fails if the parser returns any number, 0 included.
    EXPECT_EQ(parseGraphicsNumber(c.text), c.value) << "\"" << c.text << "\"";
}

// The lambda names the tests after their cases instead of by index, so a single one can be picked
// with a filter, as in Gfx/GraphicsNumberTable.Reads/HugeExponent.
INSTANTIATE_TEST_SUITE_P(Gfx, GraphicsNumberTable, ::testing::ValuesIn(kNumberCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(GraphicsNumber, DecimalPointDoesNotFollowTheLocale) {
    // A locale whose separator is a comma must not change how "1.5" reads, if the
    // machine has one; the C locale is restored afterwards.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string that the returned
    // pointer refers to.
    const std::string saved = previous ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        // A null result means the locale is not installed and the current one is unchanged, so the
        // name is skipped and does not fail.
        if (std::setlocale(LC_NUMERIC, name) == nullptr) continue;
        // Getting 15 needs the digit after the point, as a reader that stopped at the point could
        // not reach it. With 2.9 the answer is 2 whether the fraction is read and cut or ignored.
        EXPECT_EQ(parseGraphicsNumber("1.5e1"), 15) << name;
        EXPECT_EQ(parseGraphicsNumber("2.9"), 2) << name;
    }
    // The locale belongs to the whole process, so leaving it changed would affect tests run later
    // in the same program. The checks above are EXPECTs, which do not leave the function on
    // failure, so this line is still reached.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace tarvik
