// The main window under a flood: the drain, the status line and the repaint of what
// changed, tick after tick, on Qt's offscreen platform. Reports bytes per second of device
// output shown and how that compares with the fastest line the connect dialog offers.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "../QuietServices.h"
#include "../drain/Streams.h"
#include "core/Clock.h"
#include "ui/app/Program.h"

namespace tarvik::bench {
namespace {

// 921600 baud, 10 bits a byte.
constexpr double kFastestLineBytesPerSecond = 92160.0;

void Flood(benchmark::State& state, StreamKind kind, bool commandWindowShown) {
    QuietServices services;
    services.printMessages = false;
    MonotonicClock clock;
    Program program(services, clock, {.startTimers = false, .watchDevices = false});
    Session& session = program.session();
    program.mainWindow().show();
    if (commandWindowShown) program.showCommandWindow();
    QCoreApplication::processEvents();

    const std::span<const std::uint8_t> stream = GetStream(kind);
    std::int64_t ticks = 0;
    for (auto _ : state) {
        // As the timers would: the ring is filled, then drained and shown tick by tick, and
        // the event loop paints between ticks.
        std::size_t at = 0;
        while (at < stream.size()) {
            const std::size_t piece = std::min<std::size_t>(stream.size() - at, 16384);
            session.terminal().receive(stream.subspan(at, piece));
            at += piece;
            while (!session.terminal().ring().empty()) {
                session.onDrainTick();
                session.onPollTick();
                QCoreApplication::processEvents();
                ++ticks;
            }
        }
    }
    const double bytes =
        static_cast<double>(stream.size()) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["times_fastest_line"] =
        benchmark::Counter(bytes / kFastestLineBytesPerSecond, benchmark::Counter::kIsRate);
    state.counters["ticks_per_MiB"] = static_cast<double>(ticks) * 1048576.0 / bytes;
}

void BM_Window(benchmark::State& state, StreamKind kind) {
    Flood(state, kind, false);
}
void BM_WindowLogShown(benchmark::State& state, StreamKind kind) {
    Flood(state, kind, true);
}

BENCHMARK_CAPTURE(BM_Window, plain_text, StreamKind::PlainText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Window, editor_mix, StreamKind::EditorMix)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowLogShown, editor_mix, StreamKind::EditorMix)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvik::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
