// One terminal: the text screen and its attributes, the receive ring and the road that
// drains it (ring -> escape parser and executor -> graphics parser -> screen), the
// graphics overlay, the command log and the moment of the last accepted sequence. The
// window owns one; a test builds one in a line.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/Attributes.h"
#include "core/CaptureSink.h"
#include "core/Clock.h"
#include "core/CommandLog.h"
#include "core/GlyphSource.h"
#include "core/MouseEncoding.h"
#include "core/PendingError.h"
#include "core/ReceiveRing.h"
#include "core/TextLayer.h"
#include "core/TextScreen.h"
#include "escape/EscapeExecutor.h"
#include "escape/EscapeParser.h"
#include "graphics/GraphicsExecutor.h"
#include "graphics/GraphicsParser.h"
#include "graphics/Overlay.h"
#include "terminal/TerminalEvents.h"

namespace tarvik {

// Where the drain gets more bytes when it has emptied the ring inside its budget: the
// port, read once more.
class ReceiveSource {
  public:
    virtual ~ReceiveSource() = default;
    // Adds what is waiting, as much as fits, to the ring; returns how many bytes.
    virtual std::size_t refill(ReceiveRing& ring) = 0;
};

class Terminal {
  public:
    static constexpr std::uint32_t kDrainBudgetMs = 30;
    // The drain reads the clock once for this many bytes: the budget is tested between
    // bytes, and a byte's work is far below a millisecond, so a check every 64 bytes
    // overshoots the budget by microseconds at most.
    static constexpr std::size_t kBytesPerClockReading = 64;
    static constexpr std::uint8_t kEnq = 5;
    static constexpr std::uint8_t kAck = 6;

    Terminal(const GlyphSource& glyphs, const Clock& clock, TerminalEvents& events);
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // The start-up clear: both layers blank, cursor home, overlay hidden, the sync tick
    // set to now.
    void startUp();

    // The read step's fill: the bytes read go into the ring. Returns how many were kept.
    std::size_t receive(std::span<const std::uint8_t> bytes) { return ring_.fill(bytes); }
    // Drops everything received and not yet drained.
    void discardReceived() { ring_.discardAll(); }

    // A new cell font: both layers take its cell size and are cleared (the overlay keeps
    // its visibility), and the cursor goes home. `glyphs` must outlive its use here.
    void setGlyphs(const GlyphSource& glyphs);
    // The overlay all black and hidden until a graphics command succeeds.
    void clearOverlay();
    // The whole text layer blank in the current background; the cursor stays.
    void clearText() { screen_.erase(1, 1, kCols, kRows); }
    // The terminal's own part of a reset (the session's comes first: capture, ring,
    // paste), in this order: rendition, overlay tools, margins, mouse reporting, text
    // layer, overlay cleared and hidden, cursor home. A half-received sequence or command
    // line, the saved cursor, the overlay's pen position and the log are kept; nothing is
    // sent.
    void reset();

    // The drain: shows a pending message, or feeds ring bytes through the road for at
    // most the budget. When the ring runs empty inside the budget, `more` (if given) is
    // asked once for more bytes, and the drain goes on with what it brought. True when the
    // budget ran out with bytes still waiting: the only end that calls for another drain
    // soon (a limit set by holdBackDrain, a message or a dry ring does not).
    bool drain(ReceiveSource* more = nullptr);
    // For tests: a drain that takes at most this many bytes a tick stands for a screen
    // slower than the device; 0 lifts the limit.
    void holdBackDrain(std::size_t bytesPerTick) { drainLimit_ = bytesPerTick; }

    // One byte through the road, as the drain would take it.
    void feed(std::uint8_t b) { parser_.advance({&b, 1}, 1, *this); }

    // The default text colour, 1..7 (the "DefaultFG" setting), which the pen takes at once.
    void setDefaultColour(int index) {
        attrs_.defaultFg = index;
        attrs_.currentFg = index;
    }
    // How the dim rendition is drawn (the "DimOption" setting).
    void setDimMode(DimMode mode) { attrs_.dimMode = mode; }

    // A byte shown without passing the road (a key typed while offline).
    void showLocally(std::uint8_t b) { screen_.put(b); }

    // When an escape sequence was last carried out (or the terminal started): a sign that
    // the host and the terminal agree, which the paste paces itself by. The link's connect
    // and the paste's start are signs of the same kind, kept by their makers.
    std::uint32_t lastSyncTick() const { return lastSyncTick_; }

    // A message for the user from any thread; the next drain shows it instead of
    // draining. A newer message replaces one not yet shown.
    void postMessage(std::string text) { pendingMessage_.set(std::move(text)); }

    const TextScreen& screen() const { return screen_; }
    // The cursor moved or anything drawn since the last take (the cursor block's blink).
    bool takeCursorDirty() { return screen_.takeCursorDirty(); }
    const Attributes& attributes() const { return attrs_; }
    Attributes& attributes() { return attrs_; }
    const ReceiveRing& ring() const { return ring_; }
    // The read step fills it straight from the port.
    ReceiveRing& ring() { return ring_; }
    TextLayer& textLayer() { return textLayer_; }
    const TextLayer& textLayer() const { return textLayer_; }
    const Overlay& overlay() const { return overlay_; }
    Overlay& overlay() { return overlay_; }
    bool overlayVisible() const { return overlayVisible_; }
    CommandLog& log() { return log_; }
    const CommandLog& log() const { return log_; }
    bool mouseReporting() const { return executor_.mouseReporting(); }
    MouseEncoding mouseEncoding() const { return executor_.mouseEncoding(); }
    const SavedCursorState& savedCursor() const { return executor_.savedCursor(); }
    // Inside an escape sequence or a graphics command line.
    bool inSequence() const { return parser_.inSequence(); }
    bool inCommand() const { return graphics_.inCommand(); }

    // While a sink is set, every shown byte goes to it as well; nullptr stops that.
    void setCapture(CaptureSink* sink) { screen_.setCapture(sink); }

  private:
    friend class EscapeParser;  // the road's sink: text(), control(), sequence()

    // A run of bytes from 32 up outside any sequence. Outside a command line they pass the
    // graphics filter as they are and are never ENQ: straight to the screen.
    void text(std::span<const std::uint8_t> run) {
        std::size_t i = 0;
        while (i < run.size() && graphics_.inCommand()) graphicsStage(run[i++]);
        screen_.putText(run.subspan(i));
    }
    // A control byte outside any sequence: the graphics filter's when it takes it, else
    // on to the answer or the screen.
    void control(std::uint8_t b) {
        if (graphics_.takes(b)) {
            graphicsStage(b);
        } else {
            deliver(b);
        }
    }
    // A finished sequence: carried out, or rejected and its bytes on through the graphics
    // filter as text. Out of the line that shows text, whose registers it would otherwise
    // claim.
    [[gnu::noinline]] void sequence(EscapeParser::Step step);
    // The graphics filter, for a byte the escape filter let through.
    void graphicsStage(std::uint8_t b) {
        switch (graphics_.feed(b)) {
            case GraphicsParser::Step::Pass:
                deliver(b);
                return;
            case GraphicsParser::Step::Held:
                return;
            case GraphicsParser::Step::Line:
                if (carryOutLine()) return;
                break;
            case GraphicsParser::Step::Overlong:
                break;
        }
        rejectLine();
    }
    // The command line the parser finished, drawn: its log line, the overlay shown and the
    // answer sent. False when the executor refused it.
    bool carryOutLine();
    // The line refused (or too long): logged, and its bytes on to the screen as text.
    void rejectLine();
    // One stretch of the drain between clock readings: takes about `most` bytes (a
    // sequence read whole may run past them, up to `limit`) and returns how many it took.
    std::size_t drainRound(std::size_t most, std::size_t limit);
    // Carries out the sequence the parser finished: its answer, its log line, and the
    // drain's clock reading (or now, outside a drain) as the sync tick, for an accepted
    // sequence is a sign that the host and the terminal agree. False when the executor
    // refused it.
    bool carryOut(EscapeParser::Step step);
    // The sequence the executor refused: logged, and its bytes on through the graphics
    // filter.
    [[gnu::noinline]] void showRejected();
    void deliver(std::uint8_t b) {
        if (b == kEnq) {
            events_.sendToDevice({&kAck, 1});
        } else {
            screen_.put(b);
        }
    }

    const Clock& clock_;
    TerminalEvents& events_;
    Attributes attrs_;
    TextLayer textLayer_;
    TextScreen screen_;
    ReceiveRing ring_;
    CommandLog log_;
    PendingError pendingMessage_;
    Overlay overlay_;
    bool overlayVisible_ = false;
    std::uint32_t lastSyncTick_ = 0;
    // The drain's latest clock reading, which an accepted sequence takes as its sync tick
    // while a drain runs.
    std::uint32_t drainNow_ = 0;
    bool draining_ = false;
    std::size_t drainLimit_ = 0;
    EscapeParser parser_;
    EscapeExecutor executor_;
    GraphicsParser graphics_;
    GraphicsExecutor drawing_;
};

}  // namespace tarvik
