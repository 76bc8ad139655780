// The receive road drained end to end, drawing included, against libvterm's parser and
// screen on the same streams. Both report bytes per second; the Tarvik runs also count
// the allocations made while a stream drains.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/drain/AllocationCounter.h"
#include "bench/drain/Rigs.h"
#include "bench/drain/Streams.h"

namespace tarvik::bench {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

void DrainTarvik(benchmark::State& state, StreamKind kind, bool logShown,
                 std::size_t chunkBytes = kChunkBytes) {
    const auto bytes = GetStream(kind);
    TarvikRig rig(chunkBytes);
    rig.terminal().log().setVisible(logShown);
    // One pass first, so that what is set up on first use does not count as per-byte.
    rig.Drain(bytes);

    std::uint64_t allocations = 0;
    std::uint64_t ticks = 0;
    for (auto _ : state) {
        const std::uint64_t before = AllocationCount();
        ticks += rig.Drain(bytes);
        allocations += AllocationCount() - before;
        benchmark::DoNotOptimize(rig.terminal().screen().grid().data());
    }
    const double total =
        static_cast<double>(state.iterations()) * static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
    state.counters["allocs_per_MiB"] = static_cast<double>(allocations) / (total / kMiB);
    state.counters["ticks_per_MiB"] = static_cast<double>(ticks) / (total / kMiB);
}

void BM_Tarvik(benchmark::State& state, StreamKind kind) {
    DrainTarvik(state, kind, false);
}

// The same with the command window shown, which records every finished sequence.
void BM_TarvikLogShown(benchmark::State& state, StreamKind kind) {
    DrainTarvik(state, kind, true);
}

// Ticks as small as the fastest line makes them, each followed by a paint: the share of
// drawing per byte is then as large as it gets in use.
void BM_TarvikFastLineTicks(benchmark::State& state, StreamKind kind) {
    DrainTarvik(state, kind, false, kFastLineTickBytes);
}

void BM_Libvterm(benchmark::State& state, StreamKind kind) {
    const auto bytes = GetStream(kind);
    VtermRig rig;
    rig.Drain(bytes);
    for (auto _ : state) rig.Drain(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

// Each stream's pair next to each other, in stream order.
void RegisterAll() {
    for (StreamKind kind : kAllStreams) {
        const std::string name(StreamName(kind));
        benchmark::RegisterBenchmark(("BM_Tarvik/" + name).c_str(), BM_Tarvik, kind)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Libvterm/" + name).c_str(), BM_Libvterm, kind)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_TarvikLogShown/editor_mix", BM_TarvikLogShown,
                                 StreamKind::EditorMix)
        ->Unit(benchmark::kMillisecond);
    for (StreamKind kind : kAllStreams) {
        benchmark::RegisterBenchmark(
            ("BM_TarvikFastLineTicks/" + std::string(StreamName(kind))).c_str(),
            BM_TarvikFastLineTicks, kind)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace
}  // namespace tarvik::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tarvik::bench::RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
