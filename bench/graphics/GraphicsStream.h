// A deterministic stream of graphics command lines for the benchmarks: lines, arcs,
// closed outlines that are filled, scrolls, plots and clears, mixed with INK changes.
#pragma once

#include <cstdint>
#include <string>

namespace tarvik::bench {

struct GraphicsStream {
    std::string bytes;
    int commands = 0;
};

// `commands` command lines drawn from a generator seeded with `seed`, each ended by CR LF
// as a host that prints lines sends them, for an overlay of width x height pixels.
GraphicsStream MakeGraphicsStream(std::uint32_t seed, int commands, int width, int height);

}  // namespace tarvik::bench
