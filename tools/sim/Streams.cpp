/*
 * Both senders push bytes through writeCounted, which keeps the running total in the StreamResult.
 * Flood repeats one prepared block and fills the remainder with plain text, while Replay either
 * sends all at once or paces itself by the clock. An early return leaves complete false.
 */
#include "tools/sim/Streams.h"

#include <algorithm>
#include <chrono>
#include <string_view>

namespace tarvik::sim {
namespace {

using Clock = std::chrono::steady_clock;

bool writeCounted(Line& line, std::string_view bytes, StreamResult& result) {
    if (!line.write(bytes)) return false;
    // Counted only after the whole piece went out; a piece that failed midway adds nothing.
    result.written += bytes.size();
    return true;
}

}  // namespace

std::string FloodBlock() {
    std::string block;
    for (int row = 0; row < 24; ++row) {
        const int colour = row % 8;
        // The two colours always differ, as they add up to 7: row 10 gives 2 on 5, "ESC [32;45m".
        block += "\x1b[3" + std::to_string(colour) + ";4" + std::to_string(7 - colour) + "m";
        block +=
            "flood line " + std::to_string(row + 1) + " \x1b[1mbold\x1b[0m \x1b[4munder\x1b[0m ";
        block += "the quick brown fox jumps over the lazy dog 0123456789\x1b[K\r\n";
    }
    // The literals are split after \x1b because a hex escape takes every hex digit that follows,
    // so "\x1bD" would be read as one longer number.
    block +=
        "\x1b[5;20r\x1b[20;1H\x1b"
        "D\x1b"
        "M\x1b[r";
    block +=
        "\x1b"
        "7\x1b[12;30H\x1b[7m centre \x1b[0m\x1b"
        "8";
    block += "\x10INK 255,128,0,1\r\x10LINE 0,0,639,287\r\x10PLOT 320,144\r";
    block += "\x10SCROLL 0,0,639,287,0,-1\r\x1b[H\x1b[J";
    return block;
}

std::string FloodTail(std::uint64_t remaining) {
    std::string tail;
    tail.reserve(remaining);
    const std::string_view line =
        "end of flood ..................................................\r\n";
    while (tail.size() < remaining) {
        // The last copy is cut to fit, so the tail has exactly the length asked for.
        tail += line.substr(0, std::min<std::size_t>(line.size(), remaining - tail.size()));
    }
    return tail;
}

StreamResult Flood(Line& line, std::uint64_t total) {
    StreamResult result;
    const std::string block = FloodBlock();
    // written never exceeds total, so the unsigned subtraction cannot wrap.
    while (total - result.written >= block.size()) {
        if (!writeCounted(line, block, result)) return result;
    }
    result.complete = writeCounted(line, FloodTail(total - result.written), result);
    return result;
}

StreamResult Replay(Line& line, const std::string& bytes, std::uint64_t bytesPerSecond) {
    StreamResult result;
    if (bytesPerSecond == 0) {
        result.complete = writeCounted(line, bytes, result);
        return result;
    }
    const auto start = Clock::now();
    while (result.written < bytes.size()) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The amount due is worked out from the start time, so a late wake-up is made good in the
        // next round. At 11520 bytes a second, 10 ms give 115 + 1 = 116 bytes; the extra one lets
        // sending begin at once.
        const auto due = std::min<std::uint64_t>(
            bytes.size(), static_cast<std::uint64_t>(seconds * double(bytesPerSecond)) + 1);
        const std::string_view next =
            std::string_view(bytes).substr(result.written, due - result.written);
        if (!next.empty() && !writeCounted(line, next, result)) return result;
        PauseFor(std::chrono::milliseconds(10));
        if (gStopRequested) return result;
    }
    result.complete = true;
    return result;
}

}  // namespace tarvik::sim
