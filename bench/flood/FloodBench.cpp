// The live window under a flood: the whole program (its windows, real timers and port
// watch) in this process, on a pseudo-terminal that a device process fills as fast as the
// line takes bytes, or at a fixed rate. Reports what a user would see (MB/s, CPU seconds per
// MB, bytes lost, whether every byte was shown in order, the ring's high-water mark, the
// longest the event loop waited). The side-by-side figures against xterm come from
// side-by-side.sh, which runs the real programs; --write-stream FILE writes the flood's
// bytes for it and exits.
//
// flood_bench [--mib N] [--runs N] [--line-seconds S] [--no-line] [--line-rate BYTES_PER_S]
//             [--no-graphics] [--no-flood] [--write-stream FILE]
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "../QuietServices.h"
#include "../drain/Streams.h"
#include "../graphics/GraphicsStream.h"
#include "core/CaptureSink.h"
#include "core/Clock.h"
#include "core/SyntheticGlyphs.h"
#include "terminal/RecordingEvents.h"
#include "terminal/Terminal.h"
#include "ui/app/Program.h"

namespace tarvik::bench {
namespace {

using Steady = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

constexpr double kMB = 1e6;
constexpr double kLineRate = 92160.0;  // 921,600 baud, 10 bits a byte
// How often the benchmark looks whether the flood is through; seldom enough that its own
// wake-ups hardly count in the CPU figures.
constexpr int kWatchMs = 20;

// FNV-1a over every byte shown: the same sum on the window as on the road means the same
// bytes in the same order.
class HashSink : public CaptureSink {
  public:
    void put(std::uint8_t b) override {
        hash = (hash ^ b) * 1099511628211ull;
        ++count;
    }
    std::uint64_t hash = 14695981039346656037ull;
    std::uint64_t count = 0;
};

struct QuietHost : RecordingEvents {
    QuietHost() { online = false; }
};

// The bytes through a terminal with no window: what is shown, and how long it took.
struct RoadResult {
    HashSink shown;
    double seconds = 0;
};
RoadResult road(const Bytes& bytes) {
    SyntheticGlyphs glyphs;
    FakeClock clock(1000);  // never advances: every drain empties the ring
    QuietHost host;
    auto terminal = std::make_unique<Terminal>(glyphs, clock, host);
    terminal->startUp();
    RoadResult r;
    terminal->setCapture(&r.shown);
    const auto t0 = Steady::now();
    for (std::size_t at = 0; at < bytes.size();) {
        at += terminal->receive(std::span(bytes).subspan(at));
        terminal->drain();
    }
    r.seconds = std::chrono::duration<double>(Steady::now() - t0).count();
    terminal->setCapture(nullptr);
    return r;
}

double cpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The device: waits for the go byte, writes everything (at `rate` bytes a second, or as
// fast as the line takes it when 0), and then waits to be killed, so that the line is
// never hung up under bytes still in it.
[[noreturn]] void device(int master, int go, const Bytes& bytes, double rate) {
    char c;
    if (::read(go, &c, 1) != 1) _exit(1);
    const auto t0 = Steady::now();
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t due = bytes.size();
        if (rate > 0) {
            const double s = std::chrono::duration<double>(Steady::now() - t0).count();
            due = std::min(bytes.size(), static_cast<std::size_t>(s * rate));
            if (due <= at) {
                ::usleep(2000);
                continue;
            }
        }
        const ssize_t w =
            ::write(master, bytes.data() + at, std::min<std::size_t>(due - at, 65536));
        if (w > 0) at += static_cast<std::size_t>(w);
        if (w < 0 && errno != EINTR) _exit(2);
    }
    for (;;) pause();
}

struct WindowResult {
    double seconds = 0;
    double cpu = 0;
    std::uint64_t sent = 0;
    std::uint64_t received = 0;
    std::size_t highWater = 0;
    bool sameShown = false;
    double longestWaitMs = 0;
};

// Runs the event loop until every byte has come in and been shown, or nothing has come
// for three seconds.
void runFlood(Session& session, const HashSink& sink, std::uint64_t total, WindowResult& r) {
    QEventLoop loop;
    QTimer watch;
    auto last = Steady::now();
    auto lastProgress = last;
    std::uint64_t lastFilled = 0;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        const auto now = Steady::now();
        r.longestWaitMs =
            std::max(r.longestWaitMs,
                     std::chrono::duration<double, std::milli>(now - last).count() - kWatchMs);
        last = now;
        const ReceiveRing& ring = session.terminal().ring();
        if (ring.totalFilled() != lastFilled) {
            lastFilled = ring.totalFilled();
            lastProgress = now;
        }
        const bool all = ring.totalFilled() >= total && ring.empty() &&
                         !session.terminal().inSequence() && !session.terminal().inCommand();
        if (all || now - lastProgress > std::chrono::seconds(3)) loop.quit();
    });
    watch.start(kWatchMs);
    loop.exec();
    (void)sink;
}

WindowResult floodWindow(const Bytes& bytes, double rate, const RoadResult& expected) {
    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) std::exit(1);
    int go[2];
    if (::pipe(go) != 0) std::exit(1);
    const pid_t child = ::fork();
    if (child == 0) device(master, go[0], bytes, rate);

    QuietServices services;
    MonotonicClock clock;
    auto program = std::make_unique<Program>(
        services, clock, Session::Options{.startTimers = true, .watchDevices = false});
    Session& session = program->session();
    program->mainWindow().show();
    QCoreApplication::processEvents();
    session.link().open(name, "baud=921600 parity=n data=8 stop=1");
    ::close(slave);
    HashSink sink;
    session.terminal().setCapture(&sink);

    WindowResult r;
    r.sent = bytes.size();
    const auto t0 = Steady::now();
    const double cpu0 = cpuSeconds(RUSAGE_SELF);
    if (::write(go[1], "g", 1) != 1) std::exit(1);
    runFlood(session, sink, bytes.size(), r);
    r.seconds = std::chrono::duration<double>(Steady::now() - t0).count();
    r.cpu = cpuSeconds(RUSAGE_SELF) - cpu0;
    r.received = session.terminal().ring().totalFilled();
    r.highWater = session.terminal().ring().highWater();
    r.sameShown = sink.hash == expected.shown.hash && sink.count == expected.shown.count;

    session.terminal().setCapture(nullptr);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    program.reset();
    ::close(master);
    ::close(go[0]);
    ::close(go[1]);
    return r;
}

// The four benchmark streams in turn, again and again, to `bytes` bytes.
Bytes mixedStreams(std::size_t bytes) {
    Bytes all;
    all.reserve(bytes + kStreamBytes);
    while (all.size() < bytes) {
        for (StreamKind kind : kAllStreams) {
            const auto s = GetStream(kind);
            all.insert(all.end(), s.begin(), s.end());
        }
    }
    return all;
}

Bytes graphicsLines(std::size_t bytes) {
    Bytes all;
    for (std::uint32_t seed = 1; all.size() < bytes; ++seed) {
        const GraphicsStream s = MakeGraphicsStream(seed, 2000, 640, 288);
        all.insert(all.end(), s.bytes.begin(), s.bytes.end());
    }
    return all;
}

void printWindow(const char* what, const WindowResult& w) {
    const double mb = static_cast<double>(w.received) / kMB;
    std::printf(
        "%-22s %8.2f MB/s  %7.3f CPU s/MB  %5.1f%% CPU  lost %llu of %llu  high water %zu  "
        "shown %s  longest event-loop wait %.0f ms\n",
        what, mb / w.seconds, w.cpu / std::max(mb, 1e-9), 100.0 * w.cpu / w.seconds,
        static_cast<unsigned long long>(w.sent - w.received),
        static_cast<unsigned long long>(w.sent), w.highWater,
        w.sameShown ? "same as road" : "DIFFERS", w.longestWaitMs);
}

struct Options {
    double mib = 20;
    int runs = 3;
    double lineSeconds = 30;
    double lineRate = kLineRate;
    bool flood = true;
    std::string writeStream;
    bool line = true;
    bool graphics = true;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--mib" && i + 1 < argc) o.mib = std::atof(argv[++i]);
        if (a == "--runs" && i + 1 < argc) o.runs = std::atoi(argv[++i]);
        if (a == "--line-seconds" && i + 1 < argc) o.lineSeconds = std::atof(argv[++i]);
        if (a == "--line-rate" && i + 1 < argc) o.lineRate = std::atof(argv[++i]);
        if (a == "--no-flood") o.flood = false;
        if (a == "--write-stream" && i + 1 < argc) o.writeStream = argv[++i];
        if (a == "--no-line") o.line = false;
        if (a == "--no-graphics") o.graphics = false;
    }
    return o;
}

void floodAndCompare(const Options& o) {
    const Bytes bytes = mixedStreams(static_cast<std::size_t>(o.mib * 1048576));
    const RoadResult expected = road(bytes);
    std::printf("stream: %zu bytes of the four benchmark streams; road alone %.2f MB/s\n",
                bytes.size(), static_cast<double>(bytes.size()) / kMB / expected.seconds);
    WindowResult best;
    for (int run = 1; run <= o.runs; ++run) {
        const WindowResult w = floodWindow(bytes, 0, expected);
        printWindow(("tarvik flood run " + std::to_string(run)).c_str(), w);
        if (best.seconds == 0 || w.seconds < best.seconds) best = w;
    }
    std::printf("%-22s %8.2f MB/s  %7.3f CPU s/MB (fastest of %d)\n", "tarvik flood best",
                static_cast<double>(best.received) / kMB / best.seconds,
                best.cpu / (static_cast<double>(best.received) / kMB), o.runs);
}

void lineRate(const Options& o) {
    const auto n = static_cast<std::size_t>(o.lineRate * o.lineSeconds);
    const Bytes all = mixedStreams(n + 1);
    const Bytes bytes(all.begin(), all.begin() + static_cast<long>(n));
    const WindowResult w = floodWindow(bytes, o.lineRate, road(bytes));
    char what[64];
    std::snprintf(what, sizeof what, "tarvik at %.0f B/s", o.lineRate);
    printWindow(what, w);
}

void graphics() {
    const Bytes bytes = graphicsLines(4u << 20);
    const RoadResult expected = road(bytes);
    const WindowResult w = floodWindow(bytes, 0, expected);
    const double roadMBs = static_cast<double>(bytes.size()) / kMB / expected.seconds;
    const double windowMBs = static_cast<double>(w.received) / kMB / w.seconds;
    std::printf("graphics lines: road %.2f MB/s, window %.2f MB/s: road / window %.2f\n", roadMBs,
                windowMBs, roadMBs / windowMBs);
    printWindow("tarvik graphics flood", w);
}

}  // namespace
}  // namespace tarvik::bench

int main(int argc, char** argv) {
    using namespace tarvik::bench;
    const Options o = parse(argc, argv);
    if (!o.writeStream.empty()) {
        // The flood's bytes for the side-by-side run of the real programs.
        const Bytes bytes = mixedStreams(static_cast<std::size_t>(o.mib * 1048576));
        FILE* f = std::fopen(o.writeStream.c_str(), "wb");
        const bool written =
            f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if (f != nullptr) std::fclose(f);
        return written ? 0 : 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::printf("platform: %s\n", QApplication::platformName().toLocal8Bit().constData());
    if (o.flood) floodAndCompare(o);
    if (o.graphics) graphics();
    if (o.line) lineRate(o);
    return 0;
}
