#include "tools/replay/Replay.h"

#include <QString>
#include <algorithm>

#include "core/Clock.h"
#include "tools/replay/ReplayHost.h"
#include "tools/replay/ReplayReport.h"
#include "transfer/CaptureFile.h"
#include "ui/render/GlyphAtlas.h"
#include "ui/render/PngExport.h"

namespace tarvik::replay {

void feedRecording(Terminal& terminal, std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kChunk = ReceiveRing::kSize - 1;  // what an empty ring holds
    while (!bytes.empty()) {
        const std::span<const std::uint8_t> chunk = bytes.first(std::min(kChunk, bytes.size()));
        bytes = bytes.subspan(chunk.size());
        terminal.receive(chunk);
        // A tick that shows a pending message drains nothing; the next one does.
        while (!terminal.ring().empty()) terminal.drain();
    }
}

bool feedCapturing(Terminal& terminal, std::span<const std::uint8_t> bytes,
                   const std::string& capturePath, std::ostream& err) {
    if (capturePath.empty()) {
        feedRecording(terminal, bytes);
        return true;
    }
    CaptureFile capture;
    if (const std::string why = capture.open(capturePath); !why.empty()) {
        err << "tarvik-replay: cannot write '" << capturePath << "': " << why << '\n';
        return false;
    }
    terminal.setCapture(&capture);
    feedRecording(terminal, bytes);
    terminal.setCapture(nullptr);
    // Closed already by a failed write, or its last bytes did not reach the file.
    if (!capture.isOpen() || !capture.close()) {
        err << "tarvik-replay: cannot write '" << capturePath << "': the capture stopped\n";
        return false;
    }
    return true;
}

int runReplay(const ReplayOptions& options, std::span<const std::uint8_t> recording,
              std::ostream& out, std::ostream& err) {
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

    if (!feedCapturing(terminal, recording, options.capture, err)) return 1;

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
