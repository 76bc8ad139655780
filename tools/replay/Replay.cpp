#include "tools/replay/Replay.h"

#include <QString>
#include <algorithm>

#include "core/Clock.h"
#include "tools/replay/ReplayHost.h"
#include "tools/replay/ReplayReport.h"
#include "transfer/CaptureFile.h"
#include "ui/GlyphAtlas.h"
#include "ui/PngExport.h"

namespace tarvik::replay {

void FeedRecording(Terminal& terminal, std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kChunk = RxRing::kSize - 1;  // what an empty ring holds
    while (!bytes.empty()) {
        const std::span<const std::uint8_t> chunk = bytes.first(std::min(kChunk, bytes.size()));
        bytes = bytes.subspan(chunk.size());
        terminal.ReceiveBytes(chunk);
        // A tick that shows a pending message drains nothing; the next one does.
        while (!terminal.ring.empty()) terminal.Timer2Timer();
    }
}

bool FeedCapturing(Terminal& terminal, std::span<const std::uint8_t> bytes,
                   const std::string& capturePath, std::ostream& err) {
    if (capturePath.empty()) {
        FeedRecording(terminal, bytes);
        return true;
    }
    CaptureFile capture;
    if (const std::string why = capture.open(capturePath); !why.empty()) {
        err << "tarvik-replay: cannot write '" << capturePath << "': " << why << '\n';
        return false;
    }
    terminal.screen.setCapture(&capture);
    FeedRecording(terminal, bytes);
    terminal.screen.setCapture(nullptr);
    // Closed already by a failed write, or its last bytes did not reach the file.
    if (!capture.isOpen() || !capture.close()) {
        err << "tarvik-replay: cannot write '" << capturePath << "': the capture stopped\n";
        return false;
    }
    return true;
}

int RunReplay(const ReplayOptions& options, std::span<const std::uint8_t> recording,
              std::ostream& out, std::ostream& err) {
    const std::unique_ptr<GlyphAtlas> glyphs = GlyphAtlas::ForPreset(options.fontSize);
    if (!glyphs) {
        err << "tarvik-replay: no cell font for size " << options.fontSize << '\n';
        return 1;
    }
    FakeClock clock;
    ReplayHost host(!options.offline, err);
    Terminal terminal(*glyphs, clock, host);
    terminal.attrs.DefaultFg = options.fg;
    terminal.attrs.CurrentFg = options.fg;
    terminal.attrs.DimOption = options.dim;
    terminal.StartUp();
    terminal.log.setVisible(!options.noLog);

    if (!FeedCapturing(terminal, recording, options.capture, err)) return 1;

    auto picture = [&](const std::string& path, auto&& write) {
        if (path.empty()) return true;
        const QString why = write(QString::fromStdString(path));
        if (why.isEmpty()) return true;
        err << "tarvik-replay: cannot write '" << path << "': " << why.toStdString() << '\n';
        return false;
    };
    const bool textOk =
        picture(options.textPng, [&](const QString& p) { return WritePng(terminal.textLayer, p); });
    const bool gfxOk = picture(
        options.gfxPng, [&](const QString& p) { return WritePng(terminal.gfx.bitmap(), p); });
    if (!textOk || !gfxOk) return 1;

    if (options.json) {
        out << ReportJson(terminal, host.sent()) << '\n';
    } else {
        out << ReadableScreen(terminal);
    }
    return out.good() ? 0 : 1;
}

}  // namespace tarvik::replay
