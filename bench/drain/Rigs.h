// The two terminals the drain benchmarks compare, each behind the same small interface:
// construct once, then feed whole streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/Clock.h"
#include "core/SyntheticGlyphs.h"
#include "terminal/RecordingEvents.h"
#include "terminal/Terminal.h"

struct VTerm;
struct VTermScreen;

namespace tarvik::bench {

// The largest piece one read step can leave in an empty ring.
inline constexpr std::size_t kChunkBytes = 65535;

// A host with no link: writes go nowhere (the streams make none), tones and messages are
// only counted.
struct NullHost : RecordingEvents {
    NullHost() { online = false; }
};

// What one 45 ms drain tick receives from the fastest line the connect dialog offers,
// 921,600 baud (92,160 bytes a second).
inline constexpr std::size_t kFastLineTickBytes = 4147;

// A whole terminal as the window builds it, with the real clock and drawing.
class TarvikRig {
  public:
    explicit TarvikRig(std::size_t chunkBytes = kChunkBytes);

    // The stream through the ring in read-step pieces of `chunkBytes`, each drained by
    // onDrainTick ticks until the ring is empty. After every tick the rows it changed are
    // painted, as the window paints them, so every character shown is drawn into the
    // bitmap. Returns the number of ticks that were needed.
    std::size_t Drain(std::span<const std::uint8_t> bytes);

    Terminal& terminal() { return *terminal_; }

  private:
    void paintChangedRows();

    std::size_t chunkBytes_;
    // Where the painted rows are read to, so that painting them cannot be left out.
    volatile Pixel paintSink_ = 0;
    SyntheticGlyphs glyphs_{8, 12};
    MonotonicClock clock_;
    NullHost host_;
    std::unique_ptr<Terminal> terminal_;
};

// libvterm's parser, state and screen on 80 x 24, with no callbacks: it keeps its cell
// buffer up to date and draws nothing.
class VtermRig {
  public:
    VtermRig();
    ~VtermRig();
    VtermRig(const VtermRig&) = delete;
    VtermRig& operator=(const VtermRig&) = delete;

    // The stream in the same pieces as TarvikRig::Drain.
    void Drain(std::span<const std::uint8_t> bytes);

  private:
    VTerm* vt_;
    VTermScreen* screen_;
};

}  // namespace tarvik::bench
