// A BASIC program pasted from a file into an echoing host on a pseudo-terminal, on the
// real timers: how long it takes, whether every byte arrived in order, and how many of
// the paste timer's ticks went by in character mode and in line mode.
//
//   paste_bench [char|line] [LINES]
//
// "char": the host redraws (an escape sequence with every echo), so the paste goes a
// character at a time; "line": the host only echoes, so the paste goes over to lines.
#include <pty.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "../QuietServices.h"
#include "serial/ConnectRules.h"
#include "support/EchoHost.h"
#include "ui/app/Program.h"

namespace tarvik {
namespace {

std::string basicProgram(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        const std::string n = std::to_string(i * 10);
        text += n + " PRINT \"LINE " + n + "\";" + n + "*2:IF X>" + n + " THEN GOTO " +
                std::to_string(i * 10 + 10) + "\r\n";
    }
    return text;
}

int run(bool redraw, int lines) {
    const std::string text = basicProgram(lines);
    const QString path = QDir::temp().filePath(QStringLiteral("paste-bench-%1.bas").arg(getpid()));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return 2;
    out.write(text.data(), static_cast<qint64>(text.size()));
    out.close();
    std::string expected = text;
    std::erase(expected, '\n');

    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return 2;
    bench::QuietServices services;
    services.openFile = path;
    MonotonicClock clock;
    Program program(services, clock, {.startTimers = true, .watchDevices = false});
    Session& session = program.session();
    session.link().open(name, modeText("115200"));
    if (session.link().linkState() != LinkState::Online) return 2;

    std::map<int, long> ticksAt;  // paste timer interval -> ticks
    QObject::connect(&session.pasteTimer(), &QTimer::timeout, &session,
                     [&] { ++ticksAt[session.pasteTimer().interval()]; });
    int result = 1;
    {
        testing::EchoHost host(master,
                               {.pauseAfterCr = std::chrono::milliseconds(50), .redraw = redraw});
        const auto start = std::chrono::steady_clock::now();
        program.transferFlow().pasteFromFile();
        while (session.pasting() || host.receivedSize() < expected.size()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string got = host.received();
        result = got == expected ? 0 : 1;
        std::printf("%s mode: %d lines, %zu bytes in %.1f s; host got %zu bytes, %s\n",
                    redraw ? "character" : "line", lines, expected.size(), seconds, got.size(),
                    result == 0 ? "complete and in order" : "DIFFERENT");
    }
    std::printf("paste timer ticks by interval:");
    for (const auto& [ms, n] : ticksAt) std::printf("  %d ms: %ld", ms, n);
    std::printf("\n");
    session.shutDown();
    ::close(master);
    ::close(slave);
    QFile::remove(path);
    return result;
}

}  // namespace
}  // namespace tarvik

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "line";
    const int lines = argc > 2 ? std::atoi(argv[2]) : 2000;
    return tarvik::run(mode == "char", lines);
}
