#include "ui/session/Session.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <algorithm>

#include "core/StatusText.h"
#include "serial/UnplugWatch.h"
#include "transfer/FileMessages.h"
#include "ui/platform/DeviceChangeMonitor.h"

namespace tarvik {

namespace {

constexpr std::string_view kReconnectedLabel = "RECONNECTED: ";

void setUpTimer(QTimer& timer, const char* name, int intervalMs) {
    timer.setObjectName(QLatin1String(name));
    timer.setInterval(intervalMs);
    timer.setTimerType(Qt::PreciseTimer);
}

}  // namespace

Session::Session(const StartupSettings& startup, UiServices& services, const Clock& clock,
                 Options options)
    : services_(services),
      clock_(clock),
      atlas_(options.startTimers ? GlyphAtlas::blankPreset(startup.fontSize)
                                 : GlyphAtlas::forPreset(startup.fontSize)),
      cellFontDue_(options.startTimers),
      terminal_(std::make_unique<Terminal>(*atlas_, clock, static_cast<TerminalEvents&>(*this))),
      link_(clock, static_cast<LinkEvents&>(*this)),
      paste_(clock, static_cast<PasteLink&>(*this), pasteTimerOf_),
      presetFontSize_(startup.fontSize) {
    terminal_->setDefaultColour(startup.defaultFg);
    terminal_->setDimMode(static_cast<DimMode>(startup.dimMode));
    terminal_->startUp();
    unplugWatch_ = std::make_unique<UnplugWatch>(link_);

    setUpTimer(pollTimer_, "pollTimer", kPollMs);
    pollTimer_.setSingleShot(true);
    setUpTimer(drainTimer_, "drainTimer", kDrainMs);
    setUpTimer(pasteTimer_, "pasteTimer", 100);
    setUpTimer(settleTimer_, "settleTimer", 1000);
    settleTimer_.setSingleShot(true);
    setUpTimer(drainAgainTimer_, "drainAgainTimer", 0);
    drainAgainTimer_.setSingleShot(true);
    connect(&pollTimer_, &QTimer::timeout, this, &Session::onPollTick);
    connect(&drainTimer_, &QTimer::timeout, this, &Session::onDrainTick);
    connect(&drainAgainTimer_, &QTimer::timeout, this, [this] {
        if (arrivalDue_) {
            drainArrived();
        } else {
            drainStep();
        }
    });
    connect(&pasteTimer_, &QTimer::timeout, this, &Session::onPasteTick);
    connect(&settleTimer_, &QTimer::timeout, this, &Session::onDevicesSettled);

    // The window shows before the cell font is rendered: nothing is drawn before the
    // event loop runs.
    if (cellFontDue_) QTimer::singleShot(0, this, [this] { renderCellFont(); });
    if (options.watchDevices) {
        // The system's device notifications are of no use before the window shows: the
        // monitor is made once the event loop runs.
        QTimer::singleShot(0, this, [this] {
            deviceMonitor_ = new DeviceChangeMonitor(this);
            connect(deviceMonitor_, &DeviceChangeMonitor::deviceChanged, this,
                    &Session::onDeviceChanged);
        });
    }
    running_ = options.startTimers;
    watchInput_ = options.startTimers;
    if (options.startTimers) {
        QCoreApplication::instance()->installEventFilter(this);
        startTimers();
    }
}

Session::~Session() {
    if (running_) QCoreApplication::instance()->removeEventFilter(this);
    // The watches use the link: they stop before the port closes.
    portWatch_.reset();
    writeWatch_.reset();
    unplugWatch_.reset();
    link_.disconnect();
}

void Session::startTimers() {
    pollTimer_.start();
}

bool Session::startPaste(std::string_view text) {
    const bool started = paste_.start(text);
    if (started && running_ && !pasteTimer_.isActive()) pasteTimer_.start();
    statusSoon();
    return started;
}

void Session::reset() {
    stopCapture();
    terminal_->discardReceived();
    paste_.cancel();
    terminal_->reset();
}

void Session::showChanges() {
    emit layersDue();
    statusSoon();
}

bool Session::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            statusSoon();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void Session::renderCellFont() {
    if (!cellFontDue_) return;
    cellFontDue_ = false;
    // Nothing has been drawn with the stand-in's blank masks: its layers are as blank as
    // the new font's will be.
    setCellFont(GlyphAtlas::forPreset(presetFontSize_), presetFontSize_);
}

void Session::setCellFont(std::unique_ptr<GlyphAtlas> atlas, int presetSize) {
    cellFontDue_ = false;
    if (atlas != nullptr) {
        // The terminal takes the new masks before the old ones go.
        terminal_->setGlyphs(*atlas);
        atlas_ = std::move(atlas);
        presetFontSize_ = presetSize;
    } else {
        terminal_->setGlyphs(*atlas_);
    }
    emit cellChanged();
    emit layersDue();
}

// --- timers ----------------------------------------------------------------------------

void Session::onPollTick() {
    emit statusDue();
    reconnectStep();
    const bool wasEmpty = terminal_->ring().empty();
    received(readStep(link_, terminal_->ring()), wasEmpty);
    link_.writeStep();
    link_.breakStep(kPollMs);
    watchStalled_ = false;
    watchPort();
    emit layersDue();
    scheduleStatus();
}

void Session::onDrainTick() {
    // A drain already due stands for this tick: two drains back to back would keep the
    // window from its events for twice the budget.
    if (drainAgainTimer_.isActive()) return;
    drainStep();
}

void Session::drainStep() {
    renderCellFont();
    arrivalDue_ = false;
    drainAgainTimer_.stop();
    // Nothing can be sent while the port is checked, so an ENQ or a cursor report asked
    // for then would go unanswered: the bytes wait in the ring until the check is over.
    const bool moreWaiting = link_.linkState() != LinkState::Checking && terminal_->drain(this);
    noteCaptureFailure();
    lastDrainTick_ = clock_.ticks();
    drainedOnce_ = true;
    watchPort();
    emit layersDue();
    statusSoon();
    if (!running_) return;
    // Under a flood every drain spends its whole budget, and the event loop needs only a
    // little of the rest of the period for the repaint just asked for, the keys, menus and
    // the other timers. A zero timer comes due only after those have been served, so the
    // next drain follows them at once instead of leaving the window idle until the next
    // tick. Only the running program does this; tests drive the ticks themselves.
    if (moreWaiting) {
        drainDueIn(0, false);
    } else if (terminal_->ring().empty()) {
        // Nothing left to drain: the tick sleeps until bytes or a message come.
        drainTimer_.stop();
    } else {
        keepDrainTicking();
    }
}

void Session::drainArrived() {
    drainStep();
    // The cursor block and the status line move with what was drawn, in the same repaint.
    emit statusDue();
    scheduleStatus();
}

void Session::received(std::size_t got, bool ringWasEmpty) {
    if (got == 0) return;
    statusSoon();  // the age of the last byte
    if (terminal_->ring().full()) {
        // The device is ahead of the drain and more waits in the driver: the drain need
        // not idle until its tick either.
        drainDueIn(0, false);
        keepDrainTicking();
        return;
    }
    if (ringWasEmpty && !drainAgainTimer_.isActive()) {
        // A key's echo, a prompt: shown at once, unless a drain ran a moment ago, in which
        // case a trickle waits for the rest of the spacing, and what else comes meanwhile
        // with it.
        const std::uint32_t since = clock_.ticksSince(lastDrainTick_);
        if (!drainedOnce_ || since >= kDrainSpacingMs) {
            drainArrived();
            return;
        }
        if (got >= kStreamBytes) {
            // Not a trickle but a stream the drain keeps pace with: the next drain as soon
            // as the event loop has had its turn, the port watched meanwhile.
            drainDueIn(0, false);
        } else {
            drainDueIn(static_cast<int>(kDrainSpacingMs - since), true);
        }
    }
    keepDrainTicking();
}

void Session::drainDueIn(int delayMs, bool arrival) {
    if (!running_) return;
    arrivalDue_ = arrival;
    drainAgainTimer_.start(delayMs);
}

void Session::keepDrainTicking() {
    if (running_ && !drainTimer_.isActive()) drainTimer_.start();
}

std::size_t Session::refill(ReceiveRing& ring) {
    return readStep(link_, ring);
}

void Session::onPortReadable() {
    if (link_.linkState() != LinkState::Online) {
        // Checking, or closed under the watch: the poll tick settles which.
        if (portWatch_) portWatch_->setEnabled(false);
        statusSoon();
        return;
    }
    const bool wasEmpty = terminal_->ring().empty();
    const std::size_t got = readStep(link_, terminal_->ring());
    // A signal that brings nothing (a line hung up, say) would come again at once: the
    // watch waits for the poll.
    if (got == 0) {
        watchStalled_ = true;
        statusSoon();
    }
    received(got, wasEmpty);
    watchPort();
}

void Session::onPortWritable() {
    const std::size_t before = link_.waitingToGo();
    link_.writeStep();
    watchPort();
    // A port that says it has room and then takes nothing is left to the poll tick, so that
    // the watch cannot spin.
    if (writeWatch_ && link_.waitingToGo() == before) writeWatch_->setEnabled(false);
}

void Session::watchPort() {
    if (!watchInput_) return;
    const int fd = link_.linkState() == LinkState::Online ? link_.portDescriptor() : -1;
    if (fd < 0) {
        portWatch_.reset();
        writeWatch_.reset();
        return;
    }
    if (!portWatch_ || portWatch_->socket() != fd) {
        // The session is its parent as well, in case it is let go of (onClosing) and the
        // event loop ends before it is deleted.
        portWatch_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read, this);
        connect(portWatch_.get(), &QSocketNotifier::activated, this, &Session::onPortReadable);
    }
    // A drain due for arrived bytes reads the port itself when it has shown them.
    const bool drainWillRead = arrivalDue_ && drainAgainTimer_.isActive();
    portWatch_->setEnabled(!terminal_->ring().full() && !drainWillRead && !watchStalled_);
    // Bytes the port did not take go as soon as it has room, not only at the next tick.
    if (link_.waitingToGo() == 0) {
        writeWatch_.reset();
        return;
    }
    if (!writeWatch_ || writeWatch_->socket() != fd) {
        writeWatch_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        connect(writeWatch_.get(), &QSocketNotifier::activated, this, &Session::onPortWritable);
    }
    writeWatch_->setEnabled(true);
}

void Session::statusSoon() {
    if (!running_) return;
    if (!pollTimer_.isActive() || pollTimer_.remainingTime() > kPollMs) pollTimer_.start(kPollMs);
}

std::uint32_t Session::msUntilStatusChanges() const {
    const LinkState state = link_.linkState();
    // The check thread may change the link at any moment, and the break step counts poll
    // periods.
    if (state == LinkState::Checking || link_.breakTimer() != -1 || watchStalled_) {
        return kPollMs;
    }
    // The write step and the reconnect's look for the port run on the poll too.
    if (link_.waitingToGo() > 0 || awaitingPort_ || portFailed_) return kPollMs;
    std::uint32_t next = msUntilBlinkPhaseTurns(clock_.ticks());
    if (state != LinkState::Offline) {
        next =
            std::min({next, msUntilElapsedTextChanges(clock_.ticksSince(link_.lastReceivedTick())),
                      msUntilElapsedTextChanges(clock_.ticksSince(link_.lastSentTick()))});
    }
    if (paste_.isRunning()) {
        next = std::min(next, msUntilPasteModeColourChanges(clock_.ticksSince(lastSyncTick())));
    }
    // A silent bell's flash ends when its time is up.
    if (bellFlashing()) next = std::min(next, kBellFlashMs - clock_.ticksSince(silentBellTick_));
    return next;
}

void Session::scheduleStatus() {
    // Texts that change every millisecond are shown at the poll's pace, no faster.
    // The clock's lag is added so that the wake-up finds the change there to show, not a
    // moment ahead of it (which would cost another poll period, and show it late).
    const auto ms =
        static_cast<int>(std::max<std::uint32_t>(msUntilStatusChanges() + clock_.lagMs(), kPollMs));
    pollTimer_.setInterval(ms);
    if (running_) pollTimer_.start();
}

void Session::onPasteTick() {
    const bool wasRunning = paste_.isRunning();
    paste_.step(link_.lastReceivedTick(), lastSyncTick());
    watchPort();
    if (wasRunning || paste_.isRunning()) statusSoon();
    // Idle, the tick has nothing to do until the next paste starts it.
    if (!paste_.isRunning()) pasteTimer_.stop();
}

bool Session::isOnline() const {
    return link_.linkState() == LinkState::Online;
}

bool Session::write(std::span<const std::uint8_t> bytes) {
    // The paste goes at the port's pace: its next piece waits until the port has taken
    // everything before it, and is offered again at the sender's next step.
    if (link_.waitingToGo() > 0) return false;
    return link_.write(bytes);
}

void Session::onDevicesSettled() {
    settleTimer_.stop();
    // The unplug watch may close the port, from its own thread, while Checking: nothing
    // may watch it then, so the watch goes before the check begins.
    if (link_.linkState() == LinkState::Online) portWatch_.reset();
    link_.beginCheck();
    watchPort();
    statusSoon();
}

void Session::onDeviceChanged() {
    settleTimer_.stop();
    settleTimer_.start();
}

void Session::shutDown() {
    if (closed_) return;
    closed_ = true;
    portWatch_.reset();
    writeWatch_.reset();
    if (link_.linkState() != LinkState::Offline) link_.disconnect();
    stopCapture();
    QThread::msleep(200);
}

// --- reconnecting ---------------------------------------------------------------------

void Session::setReconnect(bool on, std::string_view stableFolder) {
    reconnect_ = on;
    stableFolder_ = std::string(stableFolder);
    if (!on) stopReconnecting();
}

void Session::stopReconnecting() {
    awaitingPort_ = false;
    port_.reset();
    portFailed_ = false;
}

void Session::reconnectStep() {
    // The unplug check reports before it lets go of the link: the watch begins once the
    // link is Offline.
    if (link_.linkState() != LinkState::Offline) return;
    if (portFailed_.exchange(false) && port_) {
        awaitingPort_ = true;
        lastLookTick_ = clock_.ticks() - kReconnectLookMs;
    }
    if (!awaitingPort_ || clock_.ticksSince(lastLookTick_) < kReconnectLookMs) return;
    lastLookTick_ = clock_.ticks();
    const std::optional<std::string> found = findPort(*port_);
    if (!found || !link_.openQuietly(*found, portMode_)) return;
    awaitingPort_ = false;
    const std::string said = link_.portName() + " at " + std::to_string(link_.portBaud());
    terminal_->log().add(kReconnectedLabel,
                         {reinterpret_cast<const std::uint8_t*>(said.data()), said.size()});
}

// --- capture ---------------------------------------------------------------------------

std::optional<FileError> Session::startCapture(const std::string& path) {
    stopCapture();
    std::optional<FileError> failure = capture_.open(path);
    if (!failure) terminal_->setCapture(&capture_);
    statusSoon();
    return failure;
}

void Session::stopCapture() {
    terminal_->setCapture(nullptr);
    noteCaptureFailure();
    if (std::optional<FileError> failure = capture_.close()) reportCaptureFailure(*failure);
    statusSoon();
}

void Session::noteCaptureFailure() {
    if (std::optional<FileError> failure = capture_.takeFailure()) {
        terminal_->setCapture(nullptr);
        reportCaptureFailure(*failure);
    }
}

void Session::reportCaptureFailure(const FileError& error) {
    terminal_->postMessage(loggingStoppedMessage(capture_.path(), error));
    // The drain tick, asleep on an empty ring, wakes to show it.
    keepDrainTicking();
}

// --- input -----------------------------------------------------------------------------

void Session::sendText(std::string_view text) {
    link_.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    watchPort();
}

void Session::typeByte(std::uint8_t key) {
    lastKey_ = key;
    statusSoon();
    if (pasting()) return;
    switch (link_.linkState()) {
        case LinkState::Offline:
            renderCellFont();
            terminal_->showLocally(key);
            noteCaptureFailure();
            emit layersDue();
            break;
        case LinkState::Online:
            link_.write({&key, 1});
            watchPort();
            break;
        case LinkState::Checking:
            break;
    }
}

void Session::sendKeyText(std::string_view text) {
    if (link_.linkState() != LinkState::Online || pasting() || text.empty()) return;
    sendText(text);
}

void Session::pressMouse(bool leftButton, CellPos cell) {
    const std::string report =
        mouse_.onMousePress(link_.linkState() == LinkState::Online, terminal_->mouseReporting(),
                            terminal_->mouseEncoding(), leftButton, pasting(), cell);
    if (!report.empty()) sendText(report);
}

void Session::moveMouse(CellPos cell) {
    mouse_.onMouseMove(cell);
    statusSoon();
}

void Session::turnWheel(int delta) {
    const std::string_view text = wheelText(link_.linkState() == LinkState::Online, delta);
    if (!text.empty()) sendText(text);
}

// --- what the terminal asks for --------------------------------------------------------

bool Session::sendToDevice(std::span<const std::uint8_t> bytes) {
    return link_.write(bytes);
}

void Session::bell() {
    if (services_.bell()) return;
    silentBell_ = true;
    silentBellTick_ = clock_.ticks();
    statusSoon();
}

void Session::showMessage(const std::string& text) {
    services_.showMessage(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
}

// --- what the link reports -------------------------------------------------------------

void Session::onConnected() {
    if (reconnect_) {
        port_ = identifyPort(link_.portName(), stableFolder_);
        portMode_ = link_.modeText();
        portFailed_ = false;
    }
    watchPort();
    statusSoon();
}

void Session::onClosing() {
    // Only this thread watches the port. The unplug watch closes it only while Checking,
    // when nothing watches it.
    if (QThread::currentThread() != thread() || !portWatch_) return;
    // A watch left on a closed descriptor makes the event loop complain of an invalid
    // socket, and would watch whatever file is opened next under the same number. This
    // may be the watch whose signal is being handled: it is disabled now, deleted after.
    portWatch_->setEnabled(false);
    portWatch_.release()->deleteLater();
}

void Session::onFailure(std::string message) {
    // May run on the unplug watch's thread; posting the message is safe from there, and so
    // is asking the window's thread to wake the drain that shows it and the status line
    // (whose poll also looks for a lost port to reconnect).
    portFailed_ = true;
    terminal_->postMessage(std::move(message));
    QMetaObject::invokeMethod(
        this,
        [this] {
            keepDrainTicking();
            statusSoon();
        },
        Qt::QueuedConnection);
}

}  // namespace tarvik
