// One session at the terminal: the terminal itself, the serial link and its unplug watch,
// the paste queue, the capture file and the mouse state, driven by these timers:
//
//   pollTimer    15 ms   status due, read step, write step, break step, layers due; once,
//                        timed to what the status line shows (below)
//   drainTimer   45 ms   the terminal's drain (which reads the port again when it runs
//                        dry), layers due; runs while bytes wait in the ring or a message
//                        waits to be shown
//   drainAgainTimer      once, while a drain is due: after a drain that ran out of budget
//                        with bytes waiting or a read that filled the ring, at 0 ms (as
//                        soon as the event loop has served what came in meanwhile); after
//                        bytes came on an empty ring too soon after the last drain, at the
//                        end of kDrainSpacingMs from that drain
//   pasteTimer  100 ms   the paste sender's pace, while a paste runs
//   settleTimer  1 s     once, after the last device change: an Online link is checked
//
// Bytes that come on an empty ring while no drain is due are drained and shown at once,
// the status line with them: a key's echo or a prompt waits for no tick. Drains that a
// trickle brings come at most every kDrainSpacingMs, so a line that trickles is shown in
// steps of that, not once for every few bytes; a stream (reads of kStreamBytes and more)
// is drained again after each turn of the event loop. The ticks remain the latest a byte
// waits.
//
// The status line shows what a poll every 15 ms would show, but the poll wakes only when
// something shown can change: at the next turn of the blink phase, the next step of an
// age shown (every poll under a second, every tenth under a minute, none after that until
// the count wraps), the paste marker's colour; at once after a byte, a key or pointer
// move, an action or another timer's step, which may have changed what is shown. While
// the port is checked, a break is on the line or written bytes wait in the link's queue
// it ticks every 15 ms as the other thread, the break step and the write step need.
//
// The session owns these and wires them together; the windows show it. It reports through
// two signals: statusDue (the poll's comes before its read step, so the status line shows
// what was there before the new bytes) and layersDue after every step that may have drawn.
// Besides the poll timer's read step, the port is read as soon as it signals input, except
// while the ring is full or a drain is due that will read it: what does not fit waits in
// the driver. What is written goes through the link's queue: what the port does not take
// at once goes out at the write steps and as soon as the port signals room, and the paste
// waits until the queue is empty.
//
// It stands between the link and the terminal: the link's failures become the terminal's
// pending message, and the terminal's requests (bytes for the device, the bell, a message)
// go to the link and the desktop. The moments the status line and the paste go by stay
// with whoever makes them: the link's reads, writes and connect, the terminal's accepted
// sequences, the paste's start.
//
// With reconnecting on, a port lost while connected (a failed read or write, or the
// unplug check) is watched for: every quarter of a second the poll tick looks whether its
// device is back, by its path or its stable link, and opens it again with the mode text
// it had, saying so in the command log. The terminal, the capture and the paste go on as
// they were. CONNECT or DISCONNECT by the user ends the watch.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "input/MouseReporter.h"
#include "serial/LinkEvents.h"
#include "serial/PortIdentity.h"
#include "serial/SerialLink.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalEvents.h"
#include "transfer/CaptureFile.h"
#include "transfer/PasteSender.h"
#include "ui/render/GlyphAtlas.h"
#include "ui/session/Settings.h"
#include "ui/session/UiServices.h"

namespace tarvik {

class DeviceChangeMonitor;
class UnplugWatch;

class Session : public QObject,
                private TerminalEvents,
                private LinkEvents,
                private PasteLink,
                private ReceiveSource {
    Q_OBJECT
  public:
    static constexpr int kPollMs = 15;
    static constexpr int kDrainMs = 45;
    // The least time from one drain to the next that a trickle of arriving bytes brings
    // on: a read of fewer than kStreamBytes.
    static constexpr std::uint32_t kDrainSpacingMs = 15;
    static constexpr std::size_t kStreamBytes = 1024;

    struct Options {
        // Tests drive the handlers themselves on a fake clock; without the timers the port
        // is not watched for input either.
        bool startTimers = true;
        // Tests leave the system's device notifications out.
        bool watchDevices = true;
    };

    Session(const StartupSettings& startup, UiServices& services, const Clock& clock,
            Options options);
    ~Session() override;

    // The terminal to change or to read pixels from: the cell font is rendered first if
    // it is still to come.
    Terminal& terminal() {
        renderCellFont();
        return *terminal_;
    }
    const Terminal& terminal() const { return *terminal_; }
    SerialLink& link() { return link_; }
    const SerialLink& link() const { return link_; }
    // The cell font. The running program starts with the preset's cells and no glyphs
    // (GlyphAtlas::blankPreset), so that the window shows without waiting for the
    // font: the glyphs are rendered at the event loop's first turn, or before anything
    // is drawn or read if that comes first, and cellChanged follows.
    const GlyphAtlas& glyphs() const { return *atlas_; }
    bool cellFontRendered() const { return !cellFontDue_; }
    void renderCellFont();
    // The preset font size in force (9, 12 or 14), or 0 while a manual cell is.
    int presetFontSize() const { return presetFontSize_; }

    // A new cell font: the terminal's layers take its cell and are cleared, the cursor
    // goes home, and cellChanged follows. A null atlas keeps the cell font as it is but
    // clears all the same. `presetSize` is 0 for a manual cell.
    void setCellFont(std::unique_ptr<GlyphAtlas> atlas, int presetSize);
    // The windows show what an action outside the timers changed: the layers at once, the
    // status line within a poll period.
    void showChanges();
    const Clock& clock() const { return clock_; }
    PasteSender& paste() { return paste_; }
    const PasteSender& paste() const { return paste_; }
    const MouseReporter& mouse() const { return mouse_; }
    // The latest sign that the host and the terminal agree: the last accepted escape
    // sequence, connect or paste start, whichever came last.
    std::uint32_t lastSyncTick() const {
        return clock_.latest(
            {terminal_->lastSyncTick(), link_.connectedTick(), paste_.startTick()});
    }

    // A bell that found no tone to sound is shown instead, as a flash of the status line
    // that lasts this long.
    static constexpr std::uint32_t kBellFlashMs = 100;
    bool bellFlashing() const {
        return silentBell_ && clock_.ticksSince(silentBellTick_) < kBellFlashMs;
    }

    // Whether a lost port is opened again when its device comes back; off at first. The
    // stable links of USB adapters are looked for in `stableFolder`.
    static constexpr std::uint32_t kReconnectLookMs = 250;
    void setReconnect(bool on, std::string_view stableFolder = kStableLinkFolder);
    // A lost port is being watched for.
    bool awaitingPort() const { return awaitingPort_; }
    // The user's CONNECT or DISCONNECT: a lost port is no longer watched for.
    void stopReconnecting();

    // The last byte typed, whether or not it went anywhere.
    std::uint8_t lastKey() const { return lastKey_; }
    // Whether a capture file is being written; false again after a write failed.
    bool logging() const { return capture_.isOpen(); }
    // Creates the regular file at `path`, emptying one that is there, and records every
    // byte the screen shows into it; nothing, or why the file cannot be used (nothing is
    // recorded then). A running capture is closed first.
    std::optional<FileError> startCapture(const std::string& path);
    // Writes what is left and closes the file. A write that fails then, or that ended the
    // capture before, leaves its message for the next drain tick, as one that fails while
    // the capture runs does.
    void stopCapture();
    bool pasting() const { return paste_.isRunning(); }
    // Queues `text` as the paste sender's start() does; the paste timer, which sleeps
    // while no paste runs, wakes for it.
    bool startPaste(std::string_view text);

    // The terminal back to the state of a fresh start, without touching the link, in this
    // order: the capture stopped (as stopCapture does), the bytes not yet drained dropped,
    // the paste cancelled, then the terminal's own reset. Nothing is sent.
    void reset();

    const QTimer& pollTimer() const { return pollTimer_; }
    const QTimer& drainTimer() const { return drainTimer_; }
    const QTimer& drainAgainTimer() const { return drainAgainTimer_; }
    const QTimer& pasteTimer() const { return pasteTimer_; }
    const QTimer& settleTimer() const { return settleTimer_; }
    // Watches the port for input while the link is Online and the ring has room; null
    // otherwise.
    const QSocketNotifier* portWatch() const { return portWatch_.get(); }
    // Watches the port for room while bytes written wait to go out; null otherwise.
    const QSocketNotifier* writeWatch() const { return writeWatch_.get(); }

    // The timers' handlers.
    void onPollTick();
    void onDrainTick();
    void onPasteTick();
    void onDevicesSettled();
    // A device-change notification: every one starts the settle second afresh, so a
    // burst is checked once, after its last.
    void onDeviceChanged();
    // The port signalled input.
    void onPortReadable();
    // The port has room for bytes that wait to go out.
    void onPortWritable();

    // The end of the program: the port is closed and the capture file completed; then a
    // pause of 200 ms lets the device see the line go quiet. Only the first call does
    // anything.
    void shutDown();

    // A character typed: sent while Online, put on the screen while Offline, dropped while
    // the port is checked; nothing goes anywhere while a paste runs.
    void typeByte(std::uint8_t key);
    // The sequence of a cursor, editing or function key: sent only while Online, with no
    // paste running.
    void sendKeyText(std::string_view text);
    // A mouse press on a cell: the report the device asked for, if any, goes out.
    void pressMouse(bool leftButton, CellPos cell);
    // The pointer is over a cell; nothing is sent.
    void moveMouse(CellPos cell);
    // The wheel sends cursor up or down while Online, paste or no paste.
    void turnWheel(int delta);

  signals:
    void statusDue();
    void layersDue();
    // The cell font changed: everything sized by the cell follows.
    void cellChanged();

  protected:
    // Input anywhere in the program may change what the status line shows.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void startTimers();
    // The drain, and the next one at once when it ran out of budget with bytes waiting.
    void drainStep();
    // A drain for bytes that arrived: the status line follows at once.
    void drainArrived();
    // After a read that brought `got` bytes into a ring that was empty before or not:
    // drained at once, or a drain due.
    void received(std::size_t got, bool ringWasEmpty);
    // A drain due after the event loop's turn, `delayMs` from now.
    void drainDueIn(int delayMs, bool arrival);
    // Brings the port watch in line with the link and the ring: on the open port while
    // Online, paused while the ring is full, a drain due for arrived bytes will read it or
    // a signal brought nothing, gone otherwise.
    void watchPort();
    // The status line within a poll period.
    void statusSoon();
    // The poll's next wake: the next moment something shown can change by itself.
    void scheduleStatus();
    std::uint32_t msUntilStatusChanges() const;
    void keepDrainTicking();
    void sendText(std::string_view text);
    // After a step that may have shown bytes: a capture that a failed write ended leaves
    // its message, and the screen lets go of it.
    void noteCaptureFailure();
    void reportCaptureFailure(const FileError& error);
    // The poll tick's look for a lost port's device.
    void reconnectStep();

    // TerminalEvents
    bool sendToDevice(std::span<const std::uint8_t> bytes) override;
    void bell() override;
    void showMessage(const std::string& text) override;

    // PasteLink
    bool isOnline() const override;
    bool write(std::span<const std::uint8_t> bytes) override;

    // ReceiveSource: the drain ran the ring dry.
    std::size_t refill(ReceiveRing& ring) override;

    // LinkEvents
    void onConnected() override;
    void onFailure(std::string message) override;
    void onClosing() override;

    UiServices& services_;
    const Clock& clock_;
    // Before the terminal, which may hold it as its capture sink: it goes after it.
    CaptureFile capture_;
    std::unique_ptr<GlyphAtlas> atlas_;
    bool cellFontDue_ = false;  // atlas_ is the blank stand-in for the preset font
    std::unique_ptr<Terminal> terminal_;
    SerialLink link_;
    std::unique_ptr<UnplugWatch> unplugWatch_;
    DeviceChangeMonitor* deviceMonitor_ = nullptr;
    MouseReporter mouse_;
    QTimer pollTimer_;
    QTimer drainTimer_;
    QTimer drainAgainTimer_;
    QTimer pasteTimer_;
    QTimer settleTimer_;
    bool running_ = false;
    bool watchInput_ = false;
    // A signal of the port brought nothing (a line hung up): the watch waits for the poll.
    bool watchStalled_ = false;
    // The drain due is one for arrived bytes (a short wait), not a flood's next.
    bool arrivalDue_ = false;
    bool drainedOnce_ = false;
    std::uint32_t lastDrainTick_ = 0;
    std::unique_ptr<QSocketNotifier> portWatch_;
    std::unique_ptr<QSocketNotifier> writeWatch_;
    // The paste sender paces itself by setting the paste timer's interval.
    class PasteTimerOf final : public PasteTimer {
      public:
        explicit PasteTimerOf(QTimer& timer) : timer_(timer) {}
        int interval() const override { return timer_.interval(); }
        void setInterval(int ms) override { timer_.setInterval(ms); }

      private:
        QTimer& timer_;
    };
    PasteTimerOf pasteTimerOf_{pasteTimer_};
    PasteSender paste_;
    int presetFontSize_;
    std::uint8_t lastKey_ = 0;
    bool reconnect_ = false;
    std::string stableFolder_;
    // The port in use, while reconnecting is on, and the mode text it was opened with.
    std::optional<PortIdentity> port_;
    std::string portMode_;
    // A failure closed the port; set on whichever thread reported it.
    std::atomic<bool> portFailed_{false};
    bool awaitingPort_ = false;
    std::uint32_t lastLookTick_ = 0;
    bool silentBell_ = false;
    std::uint32_t silentBellTick_ = 0;
    bool closed_ = false;
};

}  // namespace tarvik
