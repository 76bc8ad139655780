#include "ui/windows/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QThread>
#include <QWheelEvent>
#include <array>

#include "core/StatusText.h"
#include "input/KeyEncoder.h"
#include "serial/ConnectRules.h"
#include "serial/UnplugWatch.h"
#include "ui/platform/DeviceChangeMonitor.h"
#include "ui/platform/KeyMap.h"
#include "ui/windows/CommandLogWindow.h"
#include "ui/windows/ConnectDialog.h"
#include "ui/windows/StatusFont.h"

namespace tarvik {

namespace {

QSettings ProgramSettings() {
    return QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik"));
}

// An integer value of the settings, or nothing when it is missing or is no integer.
std::optional<int> IntegerSetting(const QSettings& settings, const char* name) {
    const QVariant value = settings.value(QLatin1String(name));
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

QString Latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

void SetBackground(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

StartupSettings readStartupSettings() {
    StartupSettings s;
    const QSettings settings = ProgramSettings();
    // Each value is taken or refused on its own: one bad value does not cost the others.
    if (const auto v = IntegerSetting(settings, "FontSize");
        v && (*v == 9 || *v == 12 || *v == 14)) {
        s.fontSize = *v;
    }
    if (const auto v = IntegerSetting(settings, "DefaultFG"); v && *v >= 1 && *v <= 7) {
        s.defaultFg = *v;
    }
    if (const auto v = IntegerSetting(settings, "DimOption"); v && *v >= 0 && *v <= 2) {
        s.dimMode = *v;
    }
    return s;
}

MainWindow::MainWindow(UiServices& services, const Clock& clock, Options options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      services_(services),
      clock_(clock) {
    setObjectName(QStringLiteral("Form1"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    // The controls as the window is laid out; buildLayout then sizes and places them.
    positionLabel = makeLabel("positionLabel", 0, "00  row=01  col=01  key=00",
                              "last character sent to screen", 0);
    rxAgeLabel = makeLabel("rxAgeLabel", 196, "00000",
                           "time since last character received from serial port", 0);
    txAgeLabel = makeLabel("txAgeLabel", 245, "00000", "time since last keypress", 0);
    ringFillLabel = makeLabel("ringFillLabel", 294, "00%", "%age of serial ring buffer in use", 35);
    onlineLabel = makeLabel("onlineLabel", 336, "online", "online/offline status", 70);
    loggingLabel = makeLabel("loggingLabel", 413, "logging", "logging to file status", 70);
    pasteLabel =
        makeLabel("pasteLabel", 490, "[000000]", "number of characters queued in paste buffer", 70);
    mouseCellLabel = makeLabel("mouseCellLabel", 574, "(00,00)", nullptr, 0);

    cursorBlock = new QLabel(QStringLiteral("_"), this);
    cursorBlock->setObjectName(QStringLiteral("cursorBlock"));
    cursorBlock->setMouseTracking(true);
    cursorBlock->installEventFilter(this);

    copyView = new QPlainTextEdit(this);
    copyView->setObjectName(QStringLiteral("copyView"));
    copyView->setMouseTracking(true);
    copyView->viewport()->setMouseTracking(true);
    copyView->viewport()->installEventFilter(this);

    auto makeTimer = [this](const char* name, int interval) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setInterval(interval);
        timer->setTimerType(Qt::PreciseTimer);
        return timer;
    };
    pollTimer = makeTimer("pollTimer", 15);
    drainTimer = makeTimer("drainTimer", 45);
    pasteTimer = makeTimer("pasteTimer", 100);
    settleTimer = makeTimer("settleTimer", 1000);
    settleTimer->setSingleShot(true);
    connect(pollTimer, &QTimer::timeout, this, &MainWindow::onPollTick);
    connect(drainTimer, &QTimer::timeout, this, &MainWindow::onDrainTick);
    connect(pasteTimer, &QTimer::timeout, this, &MainWindow::onPasteTick);
    connect(settleTimer, &QTimer::timeout, this, &MainWindow::onDevicesSettled);

    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("contextMenu"));
    connectAction =
        contextMenu->addAction(QStringLiteral("CONNECT"), this, &MainWindow::toggleConnection);
    connectAction->setObjectName(QStringLiteral("connectAction"));
    connectAction->setToolTip(QStringLiteral("connect to remote system"));
    disconnectAction =
        contextMenu->addAction(QStringLiteral("DISCONNECT"), this, &MainWindow::toggleConnection);
    disconnectAction->setObjectName(QStringLiteral("disconnectAction"));
    contextMenu->addSeparator();
    commandWindowAction = contextMenu->addAction(QStringLiteral("command window"), this,
                                                 &MainWindow::showCommandWindow);
    commandWindowAction->setObjectName(QStringLiteral("commandWindowAction"));

    buildLayout(options);
}

MainWindow::~MainWindow() {
    checkThread_.reset();
    if (link_) link_->disconnect();
    // The layer views show the terminal's bitmaps: they go before the terminal does.
    delete overlayView;
    delete textView;
}

QLabel* MainWindow::makeLabel(const char* name, int left, const char* caption, const char* hint,
                              int fixedWidth) {
    auto* label = new QLabel(QLatin1String(caption), this);
    label->setObjectName(QLatin1String(name));
    label->setFont(statusFont());
    label->setAlignment(Qt::AlignCenter);
    if (hint != nullptr) label->setToolTip(QLatin1String(hint));
    label->move(left, 0);
    if (fixedWidth > 0) {
        label->setFixedSize(fixedWidth, 14);
    } else {
        label->adjustSize();
    }
    label->setMouseTracking(true);
    label->installEventFilter(this);
    return label;
}

void MainWindow::buildLayout(Options options) {
    setWindowTitle(QLatin1String(kProgramName));
    shortTitle = QStringLiteral("Tarvik");
    setWindowIconText(shortTitle);

    const StartupSettings settings = readStartupSettings();
    atlas_ = GlyphAtlas::forPreset(settings.fontSize);
    TerminalEvents& events = *this;
    terminal_ = std::make_unique<Terminal>(*atlas_, clock_, events);
    terminal_->attributes().defaultFg = settings.defaultFg;
    terminal_->attributes().currentFg = settings.defaultFg;
    terminal_->attributes().dimMode = static_cast<DimMode>(settings.dimMode);
    link_ = std::make_unique<SerialLink>(clock_, linkMessage_, linkTicks_);

    const int w = atlas_->cellWidth();
    const int h = atlas_->cellHeight();
    const QPoint layerTopLeft(0, positionLabel->height() + 2);

    textView = new TextLayerView(terminal_->textLayer(), this);
    textView->move(layerTopLeft);
    overlayView = new OverlayView(terminal_->overlay(), this);
    overlayView->move(layerTopLeft);

    cursorBlock->setFont(atlas_->font());
    cursorBlock->setFixedSize(w, h);
    cursorBlock->move(layerTopLeft);
    QPalette cursorPalette = cursorBlock->palette();
    cursorPalette.setColor(QPalette::WindowText, Qt::red);
    cursorBlock->setPalette(cursorPalette);
    SetBackground(cursorBlock, Qt::red);

    copyView->setGeometry(QRect(layerTopLeft, QSize(80 * w, 24 * h)));
    QFont memoFont = atlas_->font();
    memoFont.setBold(false);
    memoFont.setUnderline(false);
    copyView->setFont(memoFont);
    QPalette memoPalette = copyView->palette();
    memoPalette.setColor(QPalette::Text, Qt::black);
    memoPalette.setColor(QPalette::Base, QColor(192, 192, 192));
    copyView->setPalette(memoPalette);

    SetBackground(onlineLabel, QColor(0, 255, 0));
    SetBackground(loggingLabel, QColor(255, 255, 0));
    SetBackground(pasteLabel, QColor(0, 255, 255));
    SetBackground(ringFillLabel, QColor(192, 192, 192));

    copyView->setEnabled(false);
    copyView->hide();
    copyView->lower();

    textView->raise();
    overlayView->raise();
    cursorBlock->raise();

    terminal_->startUp();
    linkTicks_ = terminal_->ticks();
    linkTicksTaken_ = linkTicks_;
    overlayView->hide();

    // The window fits its controls and cannot be resized.
    int right = textView->geometry().right();
    for (QLabel* label : labels()) right = std::max(right, label->geometry().right());
    setFixedSize(right + 1, textView->geometry().bottom() + 1);

    checkThread_ = std::make_unique<UnplugWatch>(*link_);

    if (options.watchDevices) {
        deviceMonitor_ = new DeviceChangeMonitor(this);
        connect(deviceMonitor_, &DeviceChangeMonitor::deviceChanged, this,
                &MainWindow::onDeviceChanged);
    }
    if (options.startTimers) {
        pollTimer->start();
        drainTimer->start();
        pasteTimer->start();
    }
}

void MainWindow::setSecondaryWindows(CommandLogWindow* commandWindow,
                                     ConnectDialog* connectDialog) {
    commandWindow_ = commandWindow;
    connectDialog_ = connectDialog;
}

// --- status line ----------------------------------------------------------------------

void MainWindow::setLabelText(QLabel* label, const std::string& text) {
    const QString q = Latin1(text);
    if (label->text() == q) return;
    label->setText(q);
    if (label->minimumWidth() != label->maximumWidth()) label->adjustSize();
}

void MainWindow::setLabelColour(QLabel* label, std::uint32_t rgb) {
    const QColor colour(static_cast<QRgb>(rgb));
    if (label->palette().color(QPalette::Window) != colour) SetBackground(label, colour);
}

void MainWindow::setVisibleIfChanged(QWidget* widget, bool visible) {
    if (widget->isVisibleTo(this) != visible) widget->setVisible(visible);
}

void MainWindow::takeLinkNotes() {
    if (linkTicks_.lastRxTick != linkTicksTaken_.lastRxTick)
        terminal_->noteReceived(linkTicks_.lastRxTick);
    if (linkTicks_.lastTxTick != linkTicksTaken_.lastTxTick)
        terminal_->noteSent(linkTicks_.lastTxTick);
    if (linkTicks_.lastSyncTick != linkTicksTaken_.lastSyncTick)
        terminal_->noteSync(linkTicks_.lastSyncTick);
    linkTicksTaken_ = linkTicks_;
    if (auto message = linkMessage_.take()) terminal_->postMessage(std::move(*message));
}

void MainWindow::readIntoTerminal() {
    std::array<std::uint8_t, SerialLink::kMaxRead> buffer;
    // At most one ring's worth per tick, as readStep does.
    std::size_t budget = ReceiveRing::kSize;
    while (budget > 0 && link_->linkState() == LinkState::Online) {
        const std::size_t n = link_->read(buffer);
        takeLinkNotes();
        if (n == 0) break;
        terminal_->receive({buffer.data(), n});
        budget -= std::min(budget, n);
    }
}

void MainWindow::onPollTick() {
    takeLinkNotes();
    updateStatus();
    readIntoTerminal();
    link_->breakStep(pollTimer->interval());
    takeLinkNotes();
    refreshLayers();
}

void MainWindow::updateStatus() {
    Terminal& t = *terminal_;
    const TextScreen& screen = t.screen();

    // Blink: shown in the first half of every second, and kept shown through the next half
    // after anything moved the cursor or drew.
    blinkPhase = clock_.ticks() % 1000 < 500;
    if (blinkPhase != shownBlinkPhase) {
        const bool cursorDirty = t.takeCursorDirty();
        setVisibleIfChanged(cursorBlock, blinkPhase || cursorDirty);
        shownBlinkPhase = blinkPhase;
    }

    // One reading of the link state decides the caption and becomes the shown state.
    const LinkState state = link_->linkState();
    if (static_cast<int>(state) != shownLinkState) {
        if (state == LinkState::Offline) {
            setWindowTitle(Latin1(offlineCaption()));
            shortTitle = QStringLiteral("offline");
            link_->forgetPort();
        } else if (state == LinkState::Online) {
            // The port name is the user's text as typed, which may be any UTF-8.
            const std::string port = link_->portName();
            setWindowTitle(QString::fromStdString(onlineCaption(port, link_->portBaud())));
            shortTitle = QString::fromStdString(onlineTitle(port, link_->portBaud()));
        }
        setWindowIconText(shortTitle);
        shownLinkState = static_cast<int>(state);
    }
    const bool notOffline = state != LinkState::Offline;

    setLabelText(positionLabel, cursorStatusText(screen.lastShownChar(), screen.cursorRow(),
                                                 screen.cursorCol(), lastKey));
    setLabelText(rxAgeLabel, elapsedText(clock_.ticksSince(t.ticks().lastRxTick)));
    setVisibleIfChanged(rxAgeLabel, notOffline);
    setLabelText(txAgeLabel, elapsedText(clock_.ticksSince(t.ticks().lastTxTick)));
    setVisibleIfChanged(txAgeLabel, notOffline);
    const int fill = t.ring().fillPercent();
    setLabelText(ringFillLabel, ringFillText(fill));
    setLabelColour(ringFillLabel, ringFillColour(fill));
    setVisibleIfChanged(onlineLabel, notOffline);
    setVisibleIfChanged(loggingLabel, loggingOn);
    setLabelText(pasteLabel, pasteQueueText(paste.pasteSize, paste.pastePos));
    setLabelColour(pasteLabel, pasteModeColour(clock_.ticksSince(t.ticks().lastSyncTick)));
    setVisibleIfChanged(pasteLabel, paste.pastePos != 0);
    setLabelText(mouseCellLabel, mouseCellText(mouse.mouseCol, mouse.mouseRow));

    const QPoint cursorAt(
        textView->x() + (std::clamp(screen.cursorCol(), 1, kCols) - 1) * cellWidth(),
        textView->y() + (std::clamp(screen.cursorRow(), 1, kRows) - 1) * cellHeight());
    if (cursorBlock->pos() != cursorAt) cursorBlock->move(cursorAt);

    if (commandWindow_ != nullptr && commandWindow_->isVisible()) {
        commandWindow_->setStatus(Latin1(commandStatusText(
            t.attributes().currentFg, t.attributes().currentBg, screen.marginTop(),
            screen.marginBottom(), t.mouseReporting(), static_cast<int>(t.mouseEncoding()))));
    }
}

void MainWindow::refreshLayers() {
    textView->refresh(terminal_->textLayer());
    overlayView->refresh();
    setVisibleIfChanged(overlayView, terminal_->overlayVisible());
    if (commandWindow_ != nullptr && commandWindow_->isVisible()) commandWindow_->followLog();
}

// --- the other timers -------------------------------------------------------------------

void MainWindow::onDrainTick() {
    takeLinkNotes();
    terminal_->drain();
    refreshLayers();
}

void MainWindow::onPasteTick() {
    // The paste sender's tick; nothing is queued until pasting is offered.
}

void MainWindow::onDevicesSettled() {
    settleTimer->stop();
    if (link_->linkState() == LinkState::Online) link_->setLinkState(LinkState::Checking);
}

void MainWindow::onDeviceChanged() {
    // Every notification starts the second afresh: a burst is checked once, after its last.
    settleTimer->stop();
    settleTimer->start();
}

void MainWindow::shutDown() {
    if (closed_) return;
    closed_ = true;
    if (link_->linkState() != LinkState::Offline) link_->disconnect();
    loggingOn = false;
    QThread::msleep(200);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    shutDown();
    event->accept();
    QCoreApplication::quit();
}

// --- the terminal's world ---------------------------------------------------------------

bool MainWindow::sendToDevice(std::span<const std::uint8_t> bytes) {
    const bool sent = link_->write(bytes);
    takeLinkNotes();
    return sent;
}

void MainWindow::bell() {
    QApplication::beep();
}

void MainWindow::showMessage(const std::string& text) {
    services_.showMessage(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
}

// --- keyboard ---------------------------------------------------------------------------

void MainWindow::sendIfAllowed(std::string_view text) {
    if (link_->linkState() != LinkState::Online || paste.pastePos != 0 || text.empty()) return;
    link_->write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    takeLinkNotes();
}

void MainWindow::onTypedByte(std::uint8_t key) {
    if (!copyView->isHidden()) return;
    lastKey = key;
    if (paste.pastePos != 0) return;
    switch (link_->linkState()) {
        case LinkState::Offline:
            terminal_->showLocally(key);
            break;
        case LinkState::Online:
            link_->write({&key, 1});
            takeLinkNotes();
            break;
        case LinkState::Checking:
            break;
    }
}

void MainWindow::onKeyDown(int virtualKey) {
    if (!copyView->isHidden()) return;
    sendIfAllowed(keyDownText(virtualKey));
}

void MainWindow::onKeyUp(int& virtualKey, bool shift, bool /*alt*/) {
    if (!copyView->isHidden()) return;
    const std::string_view text = functionKeyText(virtualKey, shift);
    if (virtualKey == vk::F10) virtualKey = 0;
    sendIfAllowed(text);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // A key going down (auto-repeat included) sends its sequence, then the character it
    // types, as the two messages of a key press arrive on a desktop that has both.
    onKeyDown(virtualKeyFromQt(event->key()));
    if (const auto typed = typedByte(event->key(), event->modifiers(), event->text())) {
        onTypedByte(*typed);
    }
    event->accept();
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    // Function keys go once, on the final release: the releases of auto-repeat are not.
    event->accept();
    if (event->isAutoRepeat()) return;
    int virtualKey = virtualKeyFromQt(event->key());
    onKeyUp(virtualKey, event->modifiers().testFlag(Qt::ShiftModifier),
            event->modifiers().testFlag(Qt::AltModifier));
}

bool MainWindow::focusNextPrevChild(bool) {
    return false;
}

// --- mouse ------------------------------------------------------------------------------

void MainWindow::onMousePress(QWidget* sender, Qt::MouseButton button, int x, int y) {
    const TextScreen& screen = terminal_->screen();
    const CellPos cell = sender == cursorBlock ? cursorCell(screen.cursorCol(), screen.cursorRow())
                                               : cellAtPoint(x, y, textView->x(), textView->y(),
                                                             cellWidth(), cellHeight());
    const std::string report = mouse.onMousePress(
        link_->linkState() == LinkState::Online, terminal_->mouseReporting(),
        terminal_->mouseEncoding(), button == Qt::LeftButton, paste.pastePos != 0, cell);
    if (!report.empty()) {
        link_->write({reinterpret_cast<const std::uint8_t*>(report.data()), report.size()});
        takeLinkNotes();
    }
}

void MainWindow::onMouseMove(QWidget* sender, int x, int y) {
    const TextScreen& screen = terminal_->screen();
    mouse.onMouseMove(sender == cursorBlock ? cursorCell(screen.cursorCol(), screen.cursorRow())
                                            : cellAtPoint(x, y, textView->x(), textView->y(),
                                                          cellWidth(), cellHeight()));
}

void MainWindow::onWheel(int delta) {
    const std::string_view text = wheelText(link_->linkState() == LinkState::Online, delta);
    if (!text.empty()) {
        link_->write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        takeLinkNotes();
    }
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    onMousePress(this, event->button(), p.x(), p.y());
    // Qt sends the popup menu's event only for a press nobody took.
    if (event->button() != Qt::LeftButton) event->ignore();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    onMouseMove(this, p.x(), p.y());
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    onWheel(event->angleDelta().y());
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The cursor block takes presses and moves for the window; the status labels and the
    // select-and-copy view report moves in their own coordinates.
    QWidget* sender = watched == copyView->viewport() ? copyView : qobject_cast<QWidget*>(watched);
    if (sender != nullptr && event->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        onMouseMove(sender, p.x(), p.y());
        return true;
    }
    if (watched == cursorBlock && event->type() == QEvent::MouseButtonPress) {
        const auto* mouseEvent = static_cast<QMouseEvent*>(event);
        const QPoint p = mouseEvent->position().toPoint();
        onMousePress(cursorBlock, mouseEvent->button(), p.x(), p.y());
        return mouseEvent->button() == Qt::LeftButton;
    }
    return QWidget::eventFilter(watched, event);
}

// --- popup menu -------------------------------------------------------------------------

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    updateContextMenu();
    contextMenu->popup(event->globalPos());
}

void MainWindow::updateContextMenu() {
    const LinkState state = link_->linkState();
    connectAction->setVisible(state == LinkState::Offline);
    disconnectAction->setVisible(state != LinkState::Offline);
    disconnectAction->setEnabled(state != LinkState::Checking);
}

void MainWindow::showCommandWindow() {
    if (commandWindow_ == nullptr) return;
    commandWindow_->show();
    commandWindow_->raise();
    commandWindow_->activateWindow();
}

// --- connect ----------------------------------------------------------------------------

QStringList MainWindow::listSerialPorts() {
    return sortPortNames(services_.serialPortNames());
}

bool MainWindow::choosePort(QString& choice) {
    const PortAndSpeed wanted = dialogPreselection(choice.toStdString());
    const QStringList ports = listSerialPorts();
    connectDialog_->portBox->clear();
    connectDialog_->portBox->addItems(ports);
    if (ports.isEmpty()) {
        services_.showMessage(QStringLiteral("No Serial Ports Found"));
        return false;
    }
    std::vector<std::string> portItems;
    for (const QString& p : ports) portItems.push_back(p.toStdString());
    std::vector<std::string> speedItems(std::begin(kSpeeds), std::end(kSpeeds));
    connectDialog_->portBox->setCurrentIndex(preselectIndex(portItems, wanted.port, 0));
    connectDialog_->speedBox->setCurrentIndex(
        preselectIndex(speedItems, wanted.speed, kDefaultSpeedIndex));
    if (!services_.runDialog(*connectDialog_)) return false;
    choice = connectDialog_->portBox->currentText() + QLatin1Char(':') +
             connectDialog_->speedBox->currentText();
    return true;
}

void MainWindow::toggleConnection() {
    // The Shift key as it is now decides how every attempt below asks.
    const bool typed = services_.shiftHeld();
    QString choice = ProgramSettings().value(QStringLiteral("CommPort")).toString();

    if (link_->linkState() == LinkState::Online) {
        link_->disconnect();
        return;
    }
    for (;;) {
        const bool accepted = typed
                                  ? services_.askText(QStringLiteral("CONNECT"),
                                                      QStringLiteral("enter <port>:<baud>"), choice)
                                  : choosePort(choice);
        if (accepted) {
            if (const auto split = splitChoice(choice.toStdString())) {
                link_->open(split->port, modeText(split->speed));
                takeLinkNotes();
            }
        }
        if (link_->linkState() == LinkState::Online) {
            QSettings settings = ProgramSettings();
            settings.setValue(QStringLiteral("CommPort"), choice);
            return;
        }
        if (!accepted) return;
    }
}

}  // namespace tarvik
