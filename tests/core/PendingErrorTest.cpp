// The messages waiting for the drain: one of each kind, the newest of a kind winning, and
// every kind shown in the order it came.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PendingError.h"

namespace tarvik {
namespace {

// Empties the queue as repeated drains would, one message for each take(), until nothing is left.
std::vector<std::string> takeAll(PendingError& pending) {
    std::vector<std::string> shown;
    while (auto message = pending.take()) shown.push_back(*message);
    return shown;
}

// set() is given only the text, so the kind has to be told from the message itself. In the case
// with three posts, the second serial failure takes over the place of the first, and so is still
// shown ahead of the capture error that came between them.
TEST(PendingError, TheNewestOfEachKindIsShownInTheOrderTheKindsCame) {
    const struct {
        const char* name;
        std::vector<std::string> posted;
        std::vector<std::string> shown;
    } cases[] = {
        {"nothing", {}, {}},
        {"a serial failure replaces the one before it",
         {"Serial I/O error: ReadFile failed", "Serial I/O error: USB port unplugged"},
         {"Serial I/O error: USB port unplugged"}},
        {"a serial failure leaves a failed capture waiting",
         {"File I/O error: logging to /tmp/c.txt stopped", "Serial I/O error: ReadFile failed"},
         {"File I/O error: logging to /tmp/c.txt stopped", "Serial I/O error: ReadFile failed"}},
        {"a failed capture waits behind a serial failure",
         {"Serial I/O error: ReadFile failed", "File I/O error: logging to /tmp/c.txt stopped",
          "Serial I/O error: USB port unplugged"},
         {"Serial I/O error: USB port unplugged", "File I/O error: logging to /tmp/c.txt stopped"}},
        {"an empty text is no message", {""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that no message is left over from the one before.
        PendingError pending;
        for (const std::string& text : c.posted) pending.set(text);
        // Comparing whole lists checks the order and the number of messages as well as their
        // texts.
        EXPECT_EQ(takeAll(pending), c.shown);
    }
}

}  // namespace
}  // namespace tarvik
