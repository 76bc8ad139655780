// Graphics command lines through a whole terminal's receive road, and the flood fill on
// its own.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/graphics/GraphicsStream.h"
#include "core/Clock.h"
#include "core/SyntheticGlyphs.h"
#include "graphics/Overlay.h"
#include "terminal/Terminal.h"

namespace tarvik::bench {
namespace {

class QuietHost final : public TerminalEvents {
  public:
    bool sendToDevice(std::span<const std::uint8_t>) override { return true; }
    void bell() override {}
    void showMessage(const std::string&) override {}
};

constexpr std::uint32_t kSeed = 20240611;
constexpr int kCommands = 2000;

void BM_GraphicsRoad(benchmark::State& state) {
    SyntheticGlyphs glyphs;
    FakeClock clock(1000);  // never advances: each drain empties the ring
    QuietHost host;
    Terminal terminal(glyphs, clock, host);
    terminal.startUp();
    const GraphicsStream stream = MakeGraphicsStream(kSeed, kCommands, terminal.overlay().width(),
                                                     terminal.overlay().height());
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(stream.bytes.data()), stream.bytes.size());

    // Every line of the stream must be carried out, or the figure would count rejects.
    terminal.log().setVisible(true);
    if (terminal.receive(bytes) != bytes.size()) {
        state.SkipWithError("stream does not fit the ring");
        return;
    }
    terminal.drain();
    for (const auto& line : terminal.log().lines()) {
        if (line.find("FAIL") != std::string::npos) {
            state.SkipWithError(("rejected: " + line).c_str());
            return;
        }
    }
    terminal.log().setVisible(false);

    for (auto _ : state) {
        terminal.receive(bytes);
        terminal.drain();
        benchmark::DoNotOptimize(terminal.overlay().bitmap().data());
    }
    state.counters["commands/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * stream.commands, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_GraphicsRoad)->Unit(benchmark::kMillisecond);

// One fill of the whole 640 x 288 overlay. Each round fills in the colour the previous
// round did not use, so that every fill covers every pixel without a clear between.
void BM_FillWholeOverlay(benchmark::State& state) {
    Overlay layer(640, 288);
    bool red = true;
    for (auto _ : state) {
        layer.ink(red ? 255 : 0, red ? 0 : 255, 0, 1);
        layer.fill(320, 144);
        red = !red;
        benchmark::DoNotOptimize(layer.bitmap().data());
    }
    state.counters["pixels/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 640 * 288, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillWholeOverlay)->Unit(benchmark::kMicrosecond);

// The same fill through a comb of one-pixel walls with alternating gaps: the area is one
// long serpentine, so every row splits into many runs and the seed stack works hardest.
void BM_FillSerpentine(benchmark::State& state) {
    Overlay layer(640, 288);
    const auto walls = [&](int r, int g, int b) {
        layer.ink(r, g, b, 1);
        for (int x = 2; x < 640; x += 2) {
            if ((x / 2) % 2 == 0) {
                layer.line(x, 1, x, 288);
            } else {
                layer.line(x, 0, x, 287);
            }
        }
    };
    bool red = true;
    for (auto _ : state) {
        state.PauseTiming();
        layer.clear(0, 0, 640, 288);
        walls(red ? 255 : 0, red ? 0 : 255, 0);
        state.ResumeTiming();
        layer.fill(0, 0);
        red = !red;
        benchmark::DoNotOptimize(layer.bitmap().data());
    }
}
BENCHMARK(BM_FillSerpentine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik::bench

BENCHMARK_MAIN();
