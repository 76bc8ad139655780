#include "tools/replay/Replay.h"

#include <QString>
#include <algorithm>
#include <vector>

#include "core/Clock.h"
#include "tools/replay/ReplayHost.h"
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
    CaptureFile capture;
    if (const std::string why = capture.open(capturePath); !why.empty()) {
        err << "tarvik-replay: cannot write '" << capturePath << "': " << why << '\n';
        return 1;
    }
    terminal.setCapture(&capture);
    feedInput(terminal, input);
    terminal.setCapture(nullptr);
    if (readFailed()) return 2;
    // Closed already by a failed write, or its last bytes did not reach the file.
    if (!capture.isOpen() || !capture.close()) {
        err << "tarvik-replay: cannot write '" << capturePath << "': the capture stopped\n";
        return 1;
    }
    return 0;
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

int runReplay(const ReplayOptions& options, ReplayInput& input, std::ostream& out,
              std::ostream& err) {
    const std::unique_ptr<GlyphAtlas> glyphs = GlyphAtlas::forPreset(options.fontSize);
    if (!glyphs) {
        err << "tarvik-replay: no cell font for size " << options.fontSize << '\n';
        return 1;
    }
    FakeClock clock;
    ReplayHost host(!options.offline, err);
    Terminal terminal(*glyphs, clock, host);
    Attributes& attrs = terminal.attributes();
    attrs.defaultFg = options.fg;
    attrs.currentFg = options.fg;
    attrs.dimMode = static_cast<DimMode>(options.dim);
    terminal.startUp();
    terminal.log().setVisible(!options.noLog);

    if (const int status = feedCapturing(terminal, input, options.capture, err)) return status;

    auto picture = [&](const std::string& path, auto&& write) {
        if (path.empty()) return true;
        const QString why = write(QString::fromStdString(path));
        if (why.isEmpty()) return true;
        err << "tarvik-replay: cannot write '" << path << "': " << why.toStdString() << '\n';
        return false;
    };
    const bool textOk = picture(
        options.textPng, [&](const QString& p) { return writePng(terminal.textLayer(), p); });
    const bool gfxOk = picture(
        options.gfxPng, [&](const QString& p) { return writePng(terminal.overlay().bitmap(), p); });
    if (!textOk || !gfxOk) return 1;

    if (options.json) {
        out << reportJson(terminal, host.sent()) << '\n';
    } else {
        out << readableScreen(terminal);
    }
    return out.good() ? 0 : 1;
}

}  // namespace tarvik::replay
