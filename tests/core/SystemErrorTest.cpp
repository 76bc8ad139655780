// The system's error texts go into one-line messages between quotes: whatever the system
// ends them with (a full stop, CR LF on Windows) is cut off.
#include <gtest/gtest.h>

#include <string>

#include "core/SystemError.h"

namespace tarvik::testing {
namespace {

TEST(SystemErrorText, IsTheSystemsTextWithNothingTrailing) {
    for (const int code : {2, 5, kInvalidArgumentError}) {
        const std::string text = systemErrorText(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << code << ": " << text;
        const char last = text.back();
        EXPECT_TRUE(last != '.' && last != ' ' && static_cast<unsigned char>(last) >= 32)
            << code << ": " << text;
    }
    EXPECT_NE(systemErrorText(2), systemErrorText(5));
}

}  // namespace
}  // namespace tarvik::testing
