// The one serial port the terminal talks through: open, read, write and close, the link
// state, the unplug check the background thread runs, and the break signal.
//
// Every failing call on the port ends the same way: the port is closed, the link goes
// Offline and LinkEvents::onFailure gets one message. Nothing here throws to its caller.
//
// Threads: the window calls everything except checkStep, which the unplug watch calls.
// The link state is atomic, and one mutex covers every use of the port itself; it is never
// held while something outside the port is called, except LinkEvents::onClosing.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/Clock.h"
#include "core/ReceiveRing.h"
#include "serial/LinkEvents.h"
#include "serial/SerialDevice.h"
#include "serial/SystemDevice.h"

namespace tarvik {

enum class LinkState : std::int32_t { Offline = 0, Checking = 1, Online = 2 };

// How long `bytes` waiting to go out may wait with the port taking none of them before the
// write counts as failed: twice the time they need on the line (10 bits a byte) plus one
// second, and never more than five seconds.
std::chrono::milliseconds writeTimeLimit(std::size_t bytes, std::uint32_t baud);

class SerialLink {
  public:
    // The most characters of the port name a caption shows; the port itself is opened
    // and kept by its whole name.
    static constexpr std::size_t kMaxPortName = 80;
    static constexpr std::int32_t kBreakMs = 200;

    // On the system's serial device (makeSystemSerialDevice).
    SerialLink(const Clock& clock, LinkEvents& events);
    // On a device of the caller's, which must outlive the link.
    SerialLink(SerialDevice& device, const Clock& clock, LinkEvents& events);
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;
    // Closes the port. A check thread on this link must have been stopped before.
    ~SerialLink();

    LinkState linkState() const { return state_.load(); }
    void setLinkState(LinkState s) {
        state_.store(s);
        if (s == LinkState::Checking) checkBegun();
    }
    // Called, on the window's thread, each time the link goes Checking; the unplug watch
    // waits for it instead of looking at the state over and over. Null for none.
    void onCheckBegun(std::function<void()> call) { checkBegun_ = std::move(call); }
    // A device change: an Online link goes Checking until the unplug watch has verified
    // the port; any other state stays.
    void beginCheck();

    // Closes any open port, then opens portName, whole, with the speed of modeText,
    // "baud=<n> parity=n data=8 stop=1". Online on success; Offline and a message
    // otherwise (a path past the system's limit fails with ENAMETOOLONG).
    void open(std::string_view portName, std::string_view modeText);
    // open, but a failure says nothing: the link stays Offline and false comes back.
    bool openQuietly(std::string_view portName, std::string_view modeText);
    // The bytes waiting, as many as fit in the buffer, without waiting for more; 0 when
    // nothing was read, for whatever reason (the buffer is then as it was).
    std::size_t read(std::span<std::uint8_t> buffer);
    // Sends the bytes after every byte written before them. What the port does not take at
    // once waits in the link's own queue and goes out, in order, at later writeSteps; the
    // window never waits on the port. False when refused (not Online, or a write is
    // running) or failed; the bytes are then dropped. An empty write with nothing waiting
    // still asks the port, so that a dead line fails.
    bool write(std::span<const std::uint8_t> data);
    // Offers the port what waits in the queue. Once the port has taken nothing of it for
    // writeTimeLimit, the write fails with ETIMEDOUT like any other failed write.
    void writeStep();
    // Bytes written that the port has not taken yet.
    std::size_t waitingToGo() const;
    // The most the queue holds; a write that would go past it fails with ENOBUFS.
    static constexpr std::size_t kMaxWaiting = 1 << 20;
    // Releases the port, ignoring any failure; the link state is the caller's.
    void close();
    void disconnect();

    // The open port's name, whole, as it was opened, and its speed; empty and 0 from the
    // moment the port closes, whoever closes it (the unplug watch's check included).
    std::string portName() const;
    std::uint32_t portBaud() const;
    // The mode text of the last open that succeeded.
    std::string modeText() const { return modeText_; }
    bool isPortOpen() const;
    // The open port's descriptor, for an event loop to watch for input; -1 when none.
    int portDescriptor() const;

    // Reads the port's settings and writes them back; false when that fails or the line
    // reports a hang-up.
    bool verifyPort();
    // One turn of the check thread: while Checking, a port that still answers makes the
    // link Online again, one that does not is closed and reported unplugged.
    void checkStep();

    // The clock's count when a read last delivered bytes, when the port last took written
    // bytes (or an empty write found the line alive), and when the port last opened; an
    // open counts as all three, from one reading of the clock. Until the first open, the
    // count when the link was made.
    std::uint32_t lastReceivedTick() const { return lastReceivedTick_; }
    std::uint32_t lastSentTick() const { return lastSentTick_; }
    std::uint32_t connectedTick() const { return connectedTick_; }

    void requestBreak() { breakTimer_ = 0; }
    // The last step of every receive timer tick: the line goes into the break state at the
    // first step after a request and leaves it when the counted intervals pass 200 ms.
    void breakStep(int timerIntervalMs);
    std::int32_t breakTimer() const { return breakTimer_; }

  private:
    // Hands the port what it takes of the queue; 0, or the error of the write that failed.
    int sendWaitingLocked(bool askEvenIfEmpty, bool& took);
    // One "WriteFile" step: `send(took)` under the port lock gives 0 or the failure's code;
    // a failure closes the port and is reported, bytes taken are reported as sent. False
    // when it failed.
    template <class Send>
    bool writeWith(Send&& send);
    // The failure's message, or nothing when the port opened.
    std::optional<std::string> openPort(std::string_view portName, std::string_view modeText);
    void closeLocked();
    bool verifyLocked();
    void connected();
    void lineBreak(bool on);
    void checkBegun() const {
        if (checkBegun_) checkBegun_();
    }

    std::unique_ptr<SerialDevice> ownDevice_;
    SerialDevice& device_;
    const Clock& clock_;
    LinkEvents& events_;

    std::atomic<LinkState> state_{LinkState::Offline};
    mutable std::mutex portMutex_;  // every use of device_, the port's name and speed
    std::string portName_;
    std::uint32_t portBaud_ = 0;
    std::string modeText_;
    bool readBusy_ = false;
    bool writeBusy_ = false;
    // Written and not yet taken by the port: the bytes from waitingFrom_ on, under
    // portMutex_, and when the port last took some (or the queue began to wait).
    std::string waiting_;
    std::size_t waitingFrom_ = 0;
    std::uint32_t lastTakenTick_ = 0;
    std::int32_t breakTimer_ = -1;
    // Written and read on the window's thread only; all three the link's making at first.
    std::uint32_t connectedTick_;
    std::uint32_t lastReceivedTick_ = connectedTick_;
    std::uint32_t lastSentTick_ = connectedTick_;
    std::function<void()> checkBegun_;
};

// The read step: while the link is Online, the port is read straight into the ring's free
// slots, in one read, or two where the free slots wrap round the end of the array. Only
// as much is taken as fits; the rest waits in the driver, whose own flow control holds
// the device back, and is read once the drain has made room. Returns the bytes added.
inline std::size_t readStep(SerialLink& link, ReceiveRing& ring) {
    if (link.linkState() != LinkState::Online) return 0;
    return ring.fillFrom([&link](std::span<std::uint8_t> room) { return link.read(room); });
}

}  // namespace tarvik
