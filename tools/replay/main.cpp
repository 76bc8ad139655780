// tarvik-replay: feeds recorded host output through a headless terminal and reports
// the state it ends in.
#include <QGuiApplication>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/replay/Replay.h"
#include "tools/replay/ReplayInput.h"
#include "tools/replay/ReplayOptions.h"
#include "tools/replay/ReplayOutput.h"

int main(int argc, char** argv) {
    using namespace tarvik::replay;
    holdStandardDescriptors();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parseReplayOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "tarvik-replay: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.options.help) {
        if (const std::string failure = writeStandardOutput(kReplayUsage); !failure.empty()) {
            std::cerr << "tarvik-replay: cannot write standard output: " << failure << '\n';
            return 1;
        }
        return 0;
    }
    ReplayInput input;
    if (const std::string error = input.open(parsed.options.file); !error.empty()) {
        std::cerr << "tarvik-replay: " << error << '\n';
        return 2;
    }

    // Qt's own notes about the desktop session (a missing runtime folder and the like)
    // would land on a standard error that scripts read; only its serious messages may.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << "tarvik-replay: " << text.toStdString() << '\n';
    });
    // Fonts need a GUI application, but no screen: headless unless told otherwise.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees none of our arguments, so it cannot take any of them for its own.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);

    return runReplay(parsed.options, input, std::cerr);
}
