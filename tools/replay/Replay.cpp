#include "tools/replay/Replay.h"

#include <unistd.h>

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/Clock.h"
#include "terminal/RecordingEvents.h"
#include "tools/replay/ReplayOutput.h"
#include "tools/replay/ReplayReport.h"
#include "transfer/CaptureFile.h"
#include "ui/render/GlyphAtlas.h"
#include "ui/render/PngExport.h"

namespace tarvik::replay {

namespace {

constexpr std::size_t kChunk = ReceiveRing::kSize - 1;  // what an empty ring holds

// Status 2 when the input could not be read, 1 when the capture failed, else 0.
int feedCapturing(Terminal& terminal, ReplayInput& input, const std::string& capturePath,
                  std::ostream& err) {
    const auto readFailed = [&] {
        if (input.error().empty()) return false;
        err << "tarvik-replay: " << input.error() << '\n';
        return true;
    };
    if (capturePath.empty()) {
        feedInput(terminal, input);
        return readFailed() ? 2 : 0;
    }
    const auto writeFailed = [&](const FileError& why) {
        err << "tarvik-replay: cannot write '" << capturePath << "': " << why.text << '\n';
        return 1;
    };
    CaptureFile capture;
    // A command line may name a device or a pipe, and waits for it as any tool would.
    if (const std::optional<FileError> why = capture.open(capturePath, FileTarget::AnyFile)) {
        return writeFailed(*why);
    }
    terminal.setCapture(&capture);
    feedInput(terminal, input);
    terminal.setCapture(nullptr);
    if (readFailed()) return 2;
    // Closed already by a failed write, or its last bytes did not reach the file.
    if (const std::optional<FileError> why = capture.takeFailure()) return writeFailed(*why);
    if (const std::optional<FileError> why = capture.close()) return writeFailed(*why);
    return 0;
}

// An output that is the input would empty it before it is read, or overwrite it after:
// the name of the first such output, or "" when there is none. Standard output counts
// only as a plain file, since a terminal is both ends of an interactive run.
std::string outputThatIsTheInput(const ReplayOptions& options, const ReplayInput& input) {
    const std::optional<FileIdentity> in = identityOf(input.descriptor());
    if (!in) return {};
    const struct {
        const char* option;
        const std::string& path;
    } named[] = {
        {"--capture", options.capture},
        {"--text-png", options.textPng},
        {"--gfx-png", options.gfxPng},
    };
    for (const auto& [option, path] : named) {
        if (path.empty()) continue;
        const std::optional<FileIdentity> out = identityOf(path);
        if (out && out->sameFileAs(*in)) return std::string(option) + " '" + path + "'";
    }
    const std::optional<FileIdentity> out = identityOf(STDOUT_FILENO);
    if (out && out->regular && out->sameFileAs(*in)) return "standard output";
    return {};
}

// The picture in the file at `path` (none when empty); false, with the message given,
// when it could not be made or written whole.
bool writePicture(const std::string& path, const QByteArray& png, const QString& why,
                  std::ostream& err) {
    if (path.empty()) return true;
    std::string failure = why.toStdString();
    if (failure.empty()) {
        failure = writeFileWhole(path, std::string_view(png.constData(), png.size()));
    }
    if (failure.empty()) return true;
    err << "tarvik-replay: cannot write '" << path << "': " << failure << '\n';
    return false;
}

}  // namespace

void feedRecording(Terminal& terminal, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const std::span<const std::uint8_t> chunk = bytes.first(std::min(kChunk, bytes.size()));
        bytes = bytes.subspan(chunk.size());
        terminal.receive(chunk);
        // A tick that shows a pending message drains nothing; the next one does.
        while (!terminal.ring().empty()) terminal.drain();
    }
}

bool feedInput(Terminal& terminal, ReplayInput& input) {
    std::vector<std::uint8_t> piece(kChunk);
    while (const std::size_t n = input.read(piece)) {
        feedRecording(terminal, std::span<const std::uint8_t>(piece).first(n));
    }
    return input.error().empty();
}

int runReplay(const ReplayOptions& options, ReplayInput& input, std::ostream& err) {
    if (const std::string same = outputThatIsTheInput(options, input); !same.empty()) {
        err << "tarvik-replay: " << same << " is the input file; nothing was read or written\n";
        return 2;
    }
    const std::unique_ptr<GlyphAtlas> glyphs = GlyphAtlas::forPreset(options.fontSize);
    if (!glyphs) {
        err << "tarvik-replay: no cell font for size " << options.fontSize << '\n';
        return 1;
    }
    FakeClock clock;
    // What the terminal sends is kept for the report; messages go to the error stream.
    RecordingEvents host;
    host.online = !options.offline;
    host.messageStream = &err;
    Terminal terminal(*glyphs, clock, host);
    terminal.setDefaultColour(options.fg);
    terminal.setDimMode(static_cast<DimMode>(options.dim));
    terminal.startUp();
    terminal.log().setVisible(!options.noLog);

    if (const int status = feedCapturing(terminal, input, options.capture, err)) return status;

    QString why;
    QByteArray png;
    if (!options.textPng.empty()) png = encodePng(terminal.textLayer(), why);
    const bool textOk = writePicture(options.textPng, png, why, err);
    why.clear();
    if (!options.gfxPng.empty()) png = encodePng(terminal.overlay().bitmap(), why);
    const bool gfxOk = writePicture(options.gfxPng, png, why, err);
    if (!textOk || !gfxOk) return 1;

    const std::string report = options.json ? reportJson(terminal, host.sent, host.sentTotal) + '\n'
                                            : readableScreen(terminal);
    if (const std::string failure = writeStandardOutput(report); !failure.empty()) {
        err << "tarvik-replay: cannot write standard output: " << failure << '\n';
        return 1;
    }
    return 0;
}

}  // namespace tarvik::replay
