#include "serial/SerialLink.h"

#include <algorithm>
#include <cerrno>

#include "serial/ModeText.h"
#include "serial/SerialMessages.h"

namespace tarvik {

namespace {

// The step a port operation has reached, and how it ended; the name goes into the message.
class Step {
  public:
    explicit Step(const char* name) : name_(name) {}
    // Moves on to the step `name` and makes its call; true when the call succeeded.
    template <class Call>
    bool run(const char* name, Call&& call) {
        name_ = name;
        error_ = call();
        return error_ == 0;
    }
    void threw() { threw_ = true; }
    bool failed() const { return threw_ || error_ != 0; }
    std::string message() const {
        return threw_ ? exceptionMessage(name_) : failureMessage(name_, error_);
    }

  private:
    const char* name_;
    int error_ = 0;
    bool threw_ = false;
};

// Re-entry guard: set for the length of one call.
class Busy {
  public:
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    bool& flag_;
};

}  // namespace

std::chrono::milliseconds writeTimeLimit(std::size_t bytes, std::uint32_t baud) {
    // Past a gigabyte the limit is long at any speed; the cap keeps the sum from wrapping.
    const std::uint64_t bitsTwice = std::min<std::uint64_t>(bytes, 1u << 30) * 10 * 2;
    const std::uint64_t rate = std::max<std::uint32_t>(baud, 1);
    const std::uint64_t lineMs = (bitsTwice * 1000 + rate - 1) / rate;
    return std::chrono::milliseconds(std::min<std::uint64_t>(1000 + lineMs, 5000));
}

SerialLink::SerialLink(const Clock& clock, LinkEvents& events)
    : ownDevice_(makeSystemSerialDevice()),
      device_(*ownDevice_),
      clock_(clock),
      events_(events),
      connectedTick_(clock.ticks()) {}

SerialLink::SerialLink(SerialDevice& device, const Clock& clock, LinkEvents& events)
    : device_(device), clock_(clock), events_(events), connectedTick_(clock.ticks()) {}

SerialLink::~SerialLink() {
    close();
}

void SerialLink::open(std::string_view portName, std::string_view modeText) {
    if (std::optional<std::string> failure = openPort(portName, modeText)) {
        events_.onFailure(std::move(*failure));
        return;
    }
    connected();
}

bool SerialLink::openQuietly(std::string_view portName, std::string_view modeText) {
    if (openPort(portName, modeText)) return false;
    connected();
    return true;
}

void SerialLink::connected() {
    connectedTick_ = clock_.ticks();
    lastReceivedTick_ = connectedTick_;
    lastSentTick_ = connectedTick_;
    events_.onConnected();
}

std::optional<std::string> SerialLink::openPort(std::string_view portName,
                                                std::string_view modeText) {
    setLinkState(LinkState::Offline);
    close();
    Step step("CreateFile");
    try {
        // The name is opened exactly as given: a cut name may lead to another device.
        const std::string name(portName);
        const std::string path = devicePath(name);
        LineSettings settings;
        {
            std::lock_guard lock(portMutex_);
            // A failed open leaves nothing to close.
            if (step.run("CreateFile", [&] { return device_.open(path); })) {
                const bool configured =
                    step.run("SetupComm", [&] { return device_.setUpQueues(); }) &&
                    step.run("GetCommState", [&] { return device_.readSettings(settings); }) &&
                    step.run("BuildCommDCB",
                             [&] { return parseLineSettings(modeText, settings); }) &&
                    step.run("SetCommState", [&] { return device_.applySettings(settings); }) &&
                    step.run("SetCommTimeouts", [&] { return device_.makeReadsImmediate(); });
                if (configured) {
                    portName_ = name;
                    portBaud_ = settings.baud;
                } else {
                    closeLocked();
                }
            }
        }
        if (step.failed()) return step.message();
        modeText_ = std::string(modeText);
        setLinkState(LinkState::Online);
    } catch (...) {
        step.threw();
        close();
        return step.message();
    }
    return std::nullopt;
}

std::size_t SerialLink::read(std::span<std::uint8_t> buffer) {
    if (readBusy_ || linkState() != LinkState::Online || buffer.empty()) return 0;
    Busy busy(readBusy_);
    Step step("ReadFile");
    std::size_t got = 0;
    {
        std::lock_guard lock(portMutex_);
        try {
            // No count is asked for before the read: under a flood that would be a second
            // system call for every read. Only a read that finds nothing asks, because a
            // line whose device has hung up reads as empty but fails the question.
            if (step.run("ReadFile", [&] { return device_.read(buffer, got); }) && got == 0) {
                std::size_t waiting = 0;
                step.run("ClearCommError", [&] { return device_.pendingInput(waiting); });
            }
        } catch (...) {
            step.threw();
        }
        if (step.failed()) {
            setLinkState(LinkState::Offline);
            closeLocked();
            got = 0;
        }
    }
    if (step.failed()) {
        events_.onFailure(step.message());
        return 0;
    }
    if (got > 0) lastReceivedTick_ = clock_.ticks();
    return got;
}

template <class Send>
bool SerialLink::writeWith(Send&& send) {
    Step step("WriteFile");
    bool took = false;
    {
        std::lock_guard lock(portMutex_);
        try {
            step.run("WriteFile", [&] { return send(took); });
        } catch (...) {
            step.threw();
        }
        if (step.failed()) {
            setLinkState(LinkState::Offline);
            closeLocked();
        }
    }
    if (step.failed()) {
        events_.onFailure(step.message());
        return false;
    }
    if (took) lastSentTick_ = clock_.ticks();
    return true;
}

bool SerialLink::write(std::span<const std::uint8_t> data) {
    if (writeBusy_ || linkState() != LinkState::Online) return false;
    Busy busy(writeBusy_);
    return writeWith([&](bool& took) {
        const std::size_t before = waiting_.size() - waitingFrom_;
        if (before + data.size() > kMaxWaiting) return kQueueFullError;
        // A queue that was empty starts waiting now.
        if (before == 0) lastTakenTick_ = clock_.ticks();
        waiting_.append(reinterpret_cast<const char*>(data.data()), data.size());
        return sendWaitingLocked(before == 0, took);
    });
}

void SerialLink::writeStep() {
    if (writeBusy_ || linkState() != LinkState::Online) return;
    Busy busy(writeBusy_);
    writeWith([&](bool& took) {
        if (waiting_.size() == waitingFrom_) return 0;
        if (const int error = sendWaitingLocked(false, took)) return error;
        const std::size_t left = waiting_.size() - waitingFrom_;
        const auto idle = std::chrono::milliseconds(clock_.ticksSince(lastTakenTick_));
        return left > 0 && idle >= writeTimeLimit(left, portBaud_) ? kTimedOutError : 0;
    });
}

int SerialLink::sendWaitingLocked(bool askEvenIfEmpty, bool& took) {
    took = false;
    const std::size_t left = waiting_.size() - waitingFrom_;
    if (left == 0 && !askEvenIfEmpty) return 0;
    std::size_t written = 0;
    const auto* from = reinterpret_cast<const std::uint8_t*>(waiting_.data()) + waitingFrom_;
    if (const int error = device_.write({from, left}, written)) return error;
    written = std::min(written, left);
    took = written > 0 || left == 0;
    if (written > 0) lastTakenTick_ = clock_.ticks();
    waitingFrom_ += written;
    if (waitingFrom_ == waiting_.size()) {
        waiting_.clear();
        waitingFrom_ = 0;
    } else if (waitingFrom_ > waiting_.size() / 2) {
        waiting_.erase(0, waitingFrom_);
        waitingFrom_ = 0;
    }
    return 0;
}

std::size_t SerialLink::waitingToGo() const {
    std::lock_guard lock(portMutex_);
    return waiting_.size() - waitingFrom_;
}

void SerialLink::close() {
    std::lock_guard lock(portMutex_);
    closeLocked();
}

void SerialLink::closeLocked() {
    // What the port never took goes with it, and with no port open there is no name.
    waiting_.clear();
    waitingFrom_ = 0;
    portName_.clear();
    portBaud_ = 0;
    try {
        if (device_.isOpen()) events_.onClosing();
        device_.close();
    } catch (...) {
        // A port that fails to close is as gone as one that closed.
    }
}

void SerialLink::disconnect() {
    setLinkState(LinkState::Offline);
    close();
}

void SerialLink::beginCheck() {
    LinkState expected = LinkState::Online;
    if (state_.compare_exchange_strong(expected, LinkState::Checking)) checkBegun();
}

std::string SerialLink::portName() const {
    std::lock_guard lock(portMutex_);
    return portName_;
}

std::uint32_t SerialLink::portBaud() const {
    std::lock_guard lock(portMutex_);
    return portBaud_;
}

bool SerialLink::isPortOpen() const {
    std::lock_guard lock(portMutex_);
    return device_.isOpen();
}

int SerialLink::portDescriptor() const {
    std::lock_guard lock(portMutex_);
    return device_.descriptor();
}

bool SerialLink::verifyPort() {
    std::lock_guard lock(portMutex_);
    return verifyLocked();
}

bool SerialLink::verifyLocked() {
    try {
        return device_.isOpen() && device_.verify() == 0;
    } catch (...) {
        return false;
    }
}

void SerialLink::checkStep() {
    if (linkState() != LinkState::Checking) return;
    {
        std::lock_guard lock(portMutex_);
        // The window may have ended the check meanwhile (disconnect, exit, a new open);
        // holding the lock from here on keeps it from touching the port until we are done.
        if (linkState() != LinkState::Checking) return;
        if (verifyLocked()) {
            LinkState expected = LinkState::Checking;
            state_.compare_exchange_strong(expected, LinkState::Online);
            return;
        }
        closeLocked();
    }
    // The message goes first: whoever sees the link Offline finds it waiting.
    events_.onFailure(std::string(kUnpluggedMessage));
    LinkState expected = LinkState::Checking;
    state_.compare_exchange_strong(expected, LinkState::Offline);
}

void SerialLink::breakStep(int timerIntervalMs) {
    if (breakTimer_ == -1) return;
    if (breakTimer_ == 0) lineBreak(true);
    breakTimer_ += timerIntervalMs;
    if (breakTimer_ > kBreakMs) {
        lineBreak(false);
        breakTimer_ = -1;
    }
}

void SerialLink::lineBreak(bool on) {
    std::lock_guard lock(portMutex_);
    try {
        // The break is a courtesy to the far end; a line that refuses it stays usable.
        if (!device_.isOpen()) return;
        if (on) {
            device_.setBreak();
        } else {
            device_.clearBreak();
        }
    } catch (...) {
    }
}

}  // namespace tarvik
