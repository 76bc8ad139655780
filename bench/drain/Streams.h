// The byte streams the drain benchmarks feed: what a host typically sends, made up from a
// seed so that every run and every terminal under test sees exactly the same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tarvik::bench {

enum class StreamKind {
    PlainText,     // lines of words ending in CR LF, scrolling the whole screen
    EditorMix,     // a full-screen editor: positioning, colours, erases, scroll regions, text
    ControlsOnly,  // nothing but escape sequences and control bytes
    RegionScroll,  // lines of text scrolling inside a scroll region
};

inline constexpr std::array<StreamKind, 4> kAllStreams = {
    StreamKind::PlainText, StreamKind::EditorMix, StreamKind::ControlsOnly,
    StreamKind::RegionScroll};

// Roughly how long each stream is; a stream ends on a whole line or sequence just past it.
inline constexpr std::size_t kStreamBytes = std::size_t{1} << 20;
inline constexpr std::uint64_t kDefaultSeed = 0x7a41'7669'6b21'0001ull;

std::string_view StreamName(StreamKind kind);

// A stream made from `seed`, at least `minBytes` long. The same arguments always give the
// same bytes. No stream holds ENQ, BEL, DLE or a status request, so feeding one never
// makes a terminal answer, beep or start a graphics line.
std::vector<std::uint8_t> MakeStream(StreamKind kind, std::uint64_t seed,
                                     std::size_t minBytes = kStreamBytes);

// The stream of the default seed, made on first use and kept for the process.
std::span<const std::uint8_t> GetStream(StreamKind kind);

}  // namespace tarvik::bench
