/*
 * Feeds a byte stream piece by piece through either terminal and ends the process if a piece is
 * not taken whole. The Tarvik side alternates receiving with draining and painting, while the
 * libvterm side hands each piece straight to the parser.
 */
#include "bench/drain/Rigs.h"

#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tarvik::bench {

TarvikRig::TarvikRig(std::size_t chunkBytes)
    : chunkBytes_(chunkBytes), terminal_(std::make_unique<Terminal>(glyphs_, clock_, host_)) {
    terminal_->startUp();
}

void TarvikRig::paintChangedRows() {
    TextLayer& layer = terminal_->textLayer();
    const std::uint32_t rows = layer.takeDirtyRows();
    for (int r = 0; r < TextLayer::kRows; ++r) {
        // Bit r of the mask stands for row r. The volatile sink keeps the compiler from dropping
        // the pixel read.
        if (rows & (1u << r)) paintSink_ = paintSink_ ^ layer.rowPixels(r)[0];
    }
}

std::size_t TarvikRig::Drain(std::span<const std::uint8_t> bytes) {
    std::size_t ticks = 0;
    while (!bytes.empty()) {
        // A stream of 1,048,576 bytes in pieces of 65,535 makes 16 full pieces and one of 16
        // bytes. The piece size must not be 0, or the loop would never advance.
        const std::size_t n = std::min(bytes.size(), chunkBytes_);
        if (terminal_->receive(bytes.first(n)) != n) {
            // The ring was not empty: the figures would be for fewer bytes than claimed.
            std::fprintf(stderr, "drain: the ring dropped bytes\n");
            std::abort();
        }
        while (!terminal_->ring().empty()) {
            terminal_->drain();
            paintChangedRows();
            ++ticks;
        }
        bytes = bytes.subspan(n);
    }
    return ticks;
}

VtermRig::VtermRig() : vt_(vterm_new(kRows, kCols)) {
    vterm_set_utf8(vt_, 0);
    // The screen belongs to vt_, so the destructor frees only vt_.
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
}

VtermRig::~VtermRig() {
    vterm_free(vt_);
}

void VtermRig::Drain(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kChunkBytes);
        const std::size_t taken =
            vterm_input_write(vt_, reinterpret_cast<const char*>(bytes.data()), n);
        if (taken != n) {
            std::fprintf(stderr, "drain: libvterm took %zu of %zu bytes\n", taken, n);
            std::abort();
        }
        bytes = bytes.subspan(n);
    }
}

}  // namespace tarvik::bench
