/*
 * Runs the terminal's main window from Qt's input events and a set of timers. FormCreate builds
 * the atlas, the terminal, the serial link and the views in that order, because the later ones are
 * made from the earlier. Each Timer1 tick updates the status line, does a read step between link
 * and ring, and refreshes the layers; Timer2 runs the terminal's own tick and refreshes again.
 * Keyboard and mouse handlers turn events into bytes for the link. The link state steers all of
 * this: Item1Click opens or closes the port, Timer4 turns Online into Checking after a device
 * change, and updateStatus displays the result.
 */
#include "ui/windows/TForm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QThread>
#include <QWheelEvent>

#include "core/StatusText.h"
#include "escape/KeyEncoder.h"
#include "serial/UsbCheckThread.h"
#include "ui/platform/DeviceChangeMonitor.h"
#include "ui/platform/KeyMap.h"
#include "ui/windows/ConnectRules.h"
#include "ui/windows/StatusFont.h"
#include "ui/windows/TForm2.h"
#include "ui/windows/TForm3.h"

namespace tarvik {

namespace {

// QSettings cannot be copied; returning it by value works because the object is built directly in
// the caller's variable.
QSettings ProgramSettings() { return QSettings(QStringLiteral("Olbrek"), QStringLiteral("Tarvik")); }

// An integer value of the settings, or nothing when it is missing or is no integer.
std::optional<int> IntegerSetting(const QSettings& settings, const char* name) {
    const QVariant value = settings.value(QLatin1String(name));
    if (!value.isValid()) return std::nullopt;
    // A number stored as text converts too: "12" gives 12, while "abc" leaves ok false and counts
    // as missing.
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

QString Latin1(const std::string& s) {
    // Every byte maps to the code point of the same value, so no byte can fail to decode.
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

void SetBackground(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A child widget does not paint its Window colour by itself; without this the new palette
    // would not show.
    widget->setAutoFillBackground(true);
}

}  // namespace

// With FontSize 10, DefaultFG 3 and DimOption 5 stored, the result is 9, 3 and 0: the first and
// last are refused and keep their defaults.
StartupSettings ReadStartupSettings() {
    StartupSettings s;
    const QSettings settings = ProgramSettings();
    // Each value is taken or refused on its own: one bad value does not cost the others.
    if (const auto v = IntegerSetting(settings, "FontSize"); v && (*v == 9 || *v == 12 || *v == 14)) {
        s.FontSize = *v;
    }
    if (const auto v = IntegerSetting(settings, "DefaultFG"); v && *v >= 1 && *v <= 7) {
        s.DefaultFG = *v;
    }
    if (const auto v = IntegerSetting(settings, "DimOption"); v && *v >= 0 && *v <= 2) {
        s.DimOption = *v;
    }
    return s;
}

TForm1::TForm1(UiServices& services, const Clock& clock, Options options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      services_(services),
      clock_(clock) {
    setObjectName(QStringLiteral("Form1"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and the mouse cell in Label8
    // would stand still. The child widgets need the same setting for themselves.
    setMouseTracking(true);

    // The controls as the window is laid out; FormCreate then sizes and places them.
    Label1 = makeLabel("Label1", 0, "00  row=01  col=01  key=00", "last character sent to screen", 0);
    Label2 = makeLabel("Label2", 196, "00000",
                       "time since last character received from serial port", 0);
    Label3 = makeLabel("Label3", 245, "00000", "time since last keypress", 0);
    Label4 = makeLabel("Label4", 294, "00%", "%age of serial ring buffer in use", 35);
    Label5 = makeLabel("Label5", 336, "online", "online/offline status", 70);
    Label6 = makeLabel("Label6", 413, "logging", "logging to file status", 70);
    Label7 = makeLabel("Label7", 490, "[000000]", "number of characters queued in paste buffer", 70);
    Label8 = makeLabel("Label8", 574, "(00,00)", nullptr, 0);

    Cursor = new QLabel(QStringLiteral("_"), this);
    Cursor->setObjectName(QStringLiteral("Cursor"));
    Cursor->setMouseTracking(true);
    Cursor->installEventFilter(this);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setMouseTracking(true);
    // Mouse events of a scroll area arrive at its viewport, so tracking and the filter have to be
    // set there and not only on Memo1.
    Memo1->viewport()->setMouseTracking(true);
    Memo1->viewport()->installEventFilter(this);

    auto makeTimer = [this](const char* name, int interval) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setInterval(interval);
        // Qt's default coarse timers may be off by about 5 percent; precise ones aim for the
        // millisecond.
        timer->setTimerType(Qt::PreciseTimer);
        return timer;
    };
    Timer1 = makeTimer("Timer1", 15);
    Timer2 = makeTimer("Timer2", 45);
    Timer3 = makeTimer("Timer3", 100);
    Timer4 = makeTimer("Timer4", 1000);
    // Timer4 fires once, one second after WMDeviceChange last started it.
    Timer4->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    connect(Timer3, &QTimer::timeout, this, &TForm1::Timer3Timer);
    connect(Timer4, &QTimer::timeout, this, &TForm1::Timer4Timer);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // CONNECT and DISCONNECT share one handler, which goes by the link state and not by the entry
    // that was clicked.
    Item1A = PopupMenu1->addAction(QStringLiteral("CONNECT"), this, &TForm1::Item1Click);
    Item1A->setObjectName(QStringLiteral("Item1A"));
    Item1A->setToolTip(QStringLiteral("connect to remote system"));
    item1B = PopupMenu1->addAction(QStringLiteral("DISCONNECT"), this, &TForm1::Item1Click);
    item1B->setObjectName(QStringLiteral("item1B"));
    PopupMenu1->addSeparator();
    Item9 = PopupMenu1->addAction(QStringLiteral("command window"), this, &TForm1::Item9Click);
    Item9->setObjectName(QStringLiteral("Item9"));

    // This comes last because it moves, styles and stacks the controls made above.
    FormCreate(options);
}

TForm1::~TForm1() {
    // The checking object was built on *link_, so it goes before the link is disconnected and
    // destroyed.
    checkThread_.reset();
    if (link_) link_->Disconnect();
    // The layer views show the terminal's bitmaps: they go before the terminal does.
    delete Image2;
    // Left to Qt, child widgets are deleted in the QWidget destructor, which runs after this
    // class's members, the terminal among them, are gone. Deleting a child here also takes it off
    // the parent's list, so it is not deleted twice.
    delete Image1;
}

// A fixedWidth above 0 pins the label's size, and setLabelText later recognises such a label by
// its equal minimum and maximum width. With 0 the label fits its caption and is fitted again when
// the text changes. The event filter passes mouse moves over the label on to the window.
QLabel* TForm1::makeLabel(const char* name, int left, const char* caption, const char* hint,
                          int fixedWidth) {
    auto* label = new QLabel(QLatin1String(caption), this);
    label->setObjectName(QLatin1String(name));
    label->setFont(StatusFont());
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

// The order of steps matters. The link takes two of the terminal's members, the views show its
// layers, and the host call SerialWrite dereferences link_, so StartUp runs only when all of these
// exist.
void TForm1::FormCreate(Options options) {
    setWindowTitle(QLatin1String(kProgramName));
    ApplicationTitle = QStringLiteral("Tarvik");
    setWindowIconText(ApplicationTitle);

    const StartupSettings settings = ReadStartupSettings();
    atlas_ = GlyphAtlas::ForPreset(settings.FontSize);
    // TerminalHost is a private base, so the conversion is allowed only inside this class.
    // make_unique could not do it, hence the reference made here.
    TerminalHost& host = *this;
    terminal_ = std::make_unique<Terminal>(*atlas_, clock_, host);
    terminal_->attrs.DefaultFg = settings.DefaultFG;
    // The current colour is set along with the default, so that the first text already uses the
    // chosen one.
    terminal_->attrs.CurrentFg = settings.DefaultFG;
    terminal_->attrs.DimOption = settings.DimOption;
    link_ = std::make_unique<SerialLink>(clock_, terminal_->pendingError, terminal_->ticks);

    const int w = atlas_->cellWidth();
    const int h = atlas_->cellHeight();
    // The layers start two pixels below the status line.
    const QPoint layerTopLeft(0, Label1->height() + 2);

    Image1 = new TextLayerView(terminal_->textLayer, this);
    Image1->move(layerTopLeft);
    Image2 = new OverlayView(terminal_->gfx, this);
    Image2->move(layerTopLeft);

    Cursor->setFont(atlas_->font());
    Cursor->setFixedSize(w, h);
    Cursor->move(layerTopLeft);
    QPalette cursorPalette = Cursor->palette();
    cursorPalette.setColor(QPalette::WindowText, Qt::red);
    Cursor->setPalette(cursorPalette);
    // Text and background are both red, so the underscore disappears and the label is a solid
    // block of one cell.
    SetBackground(Cursor, Qt::red);

    // The view covers the same 80 by 24 cells as the screen: cells of 8 by 12 pixels would make it
    // 640 by 288.
    Memo1->setGeometry(QRect(layerTopLeft, QSize(80 * w, 24 * h)));
    QFont memoFont = atlas_->font();
    memoFont.setBold(false);
    memoFont.setUnderline(false);
    Memo1->setFont(memoFont);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Text, Qt::black);
    memoPalette.setColor(QPalette::Base, QColor(192, 192, 192));
    Memo1->setPalette(memoPalette);

    SetBackground(Label5, QColor(0, 255, 0));
    SetBackground(Label6, QColor(255, 255, 0));
    SetBackground(Label7, QColor(0, 255, 255));
    SetBackground(Label4, QColor(192, 192, 192));

    Memo1->setEnabled(false);
    // The keyboard handlers test this hidden state: keys reach the terminal or the device only
    // while Memo1 is hidden.
    Memo1->hide();
    Memo1->lower();

    // Each raise puts its widget on top of all siblings, so the final stacking is text, then
    // overlay, then cursor.
    Image1->raise();
    Image2->raise();
    Cursor->raise();

    terminal_->StartUp();
    // The overlay stays hidden until refreshLayers finds the terminal's OverlayVisible set.
    Image2->hide();

    // The window fits its controls and cannot be resized.
    int right = Image1->geometry().right();
    for (QLabel* label : labels()) right = std::max(right, label->geometry().right());
    // QRect::right() and bottom() name the last pixel inside, hence the added 1: a layer 640 wide
    // at x 0 has right 639 and needs a window 640 wide.
    setFixedSize(right + 1, Image1->geometry().bottom() + 1);

    checkThread_ = std::make_unique<TUSBcheckThread>(*link_);

    if (options.watchDevices) {
        deviceMonitor_ = new DeviceChangeMonitor(this);
        connect(deviceMonitor_, &DeviceChangeMonitor::deviceChanged, this, &TForm1::WMDeviceChange);
    }
    // Timer4 is left out on purpose of its role: it waits for a device notification.
    if (options.startTimers) {
        Timer1->start();
        Timer2->start();
        Timer3->start();
    }
}

// Must be called before ChoosePort can run, since that dereferences connectDialog_. The command
// window may stay null; the code that uses it tests for that.
void TForm1::setSecondaryWindows(TForm2* commandWindow, TForm3* connectDialog) {
    commandWindow_ = commandWindow;
    connectDialog_ = connectDialog;
}

// --- status line ----------------------------------------------------------------------

void TForm1::setLabelText(QLabel* label, const std::string& text) {
    const QString q = Latin1(text);
    // This runs on every 15 ms tick, so an unchanged text returns before it can cause a repaint.
    if (label->text() == q) return;
    label->setText(q);
    if (label->minimumWidth() != label->maximumWidth()) label->adjustSize();
}

void TForm1::setLabelColour(QLabel* label, std::uint32_t rgb) {
    // QColor ignores the top byte of a QRgb, so a plain 0xRRGGBB value gives an opaque colour.
    const QColor colour(static_cast<QRgb>(rgb));
    if (label->palette().color(QPalette::Window) != colour) SetBackground(label, colour);
}

void TForm1::setVisibleIfChanged(QWidget* widget, bool visible) {
    // isVisibleTo asks whether the widget would show if the window did. isVisible would be false
    // for every child of a hidden window, and the comparison would then be wrong.
    if (widget->isVisibleTo(this) != visible) widget->setVisible(visible);
}

// The status line is updated before the read step, so what this tick reads shows there on the next
// one. BreakStep is handed the interval, 15, and the layers are refreshed last.
void TForm1::Timer1Timer() {
    updateStatus();
    ReadStep(*link_, terminal_->ring);
    link_->BreakStep(Timer1->interval());
    refreshLayers();
}

void TForm1::updateStatus() {
    Terminal& t = *terminal_;
    TextScreen& screen = t.screen;

    // Blink: shown in the first half of every second, and kept shown through the next half
    // after anything moved the cursor or drew.
    BlinkPhase = clock_.ticks() % 1000 < 500;
    // The cursor is touched only when the phase flips, twice a second. If it moves at tick 1200,
    // CursorDirty keeps it shown at 1500 and is cleared there; with no further move it is hidden
    // at 2500.
    if (BlinkPhase != ShownBlinkPhase) {
        setVisibleIfChanged(Cursor, BlinkPhase || screen.CursorDirty);
        screen.CursorDirty = false;
        ShownBlinkPhase = BlinkPhase;
    }

    // One reading of the link state decides the caption and becomes the shown state.
    const LinkState state = link_->linkState();
    // Captions change only when the state does. Checking matches neither branch and keeps the
    // caption it found, but it is recorded, so a return to Online writes the online caption again.
    if (static_cast<int>(state) != ShownLinkState) {
        if (state == LinkState::Offline) {
            setWindowTitle(Latin1(OfflineCaption()));
            ApplicationTitle = QStringLiteral("offline");
            // Done once on arriving at Offline, not on every tick spent there.
            link_->ForgetPort();
        } else if (state == LinkState::Online) {
            // The port name is the user's text as typed, which may be any UTF-8.
            const std::string port = link_->PortName();
            setWindowTitle(QString::fromStdString(OnlineCaption(port, link_->PortBaud())));
            ApplicationTitle = QString::fromStdString(OnlineTitle(port, link_->PortBaud()));
        }
        setWindowIconText(ApplicationTitle);
        ShownLinkState = static_cast<int>(state);
    }
    // Checking counts as not offline, so the elapsed times and the online label stay visible
    // during a check.
    const bool notOffline = state != LinkState::Offline;

    setLabelText(Label1, CursorStatusText(screen.LastShownChar, screen.CursorRow, screen.CursorCol,
                                          LastKey));
    setLabelText(Label2, ElapsedText(clock_.TicksSince(t.ticks.LastRxTick)));
    setVisibleIfChanged(Label2, notOffline);
    setLabelText(Label3, ElapsedText(clock_.TicksSince(t.ticks.LastTxTick)));
    setVisibleIfChanged(Label3, notOffline);
    // Read once, so that the percentage and its colour belong to the same fill level.
    const int fill = t.ring.RingFillPercent();
    setLabelText(Label4, RingFillText(fill));
    setLabelColour(Label4, RingFillColour(fill));
    setVisibleIfChanged(Label5, notOffline);
    setVisibleIfChanged(Label6, LoggingOn);
    setLabelText(Label7, PasteQueueText(paste.PasteSize, paste.PastePos));
    setLabelColour(Label7, PasteModeColour(clock_.TicksSince(t.ticks.LastSyncTick)));
    // A PastePos other than 0 means a paste is running; the keyboard handlers use the same test to
    // hold keys back.
    setVisibleIfChanged(Label7, paste.PastePos != 0);
    setLabelText(Label8, MouseCellText(mouse.MouseCol, mouse.MouseRow));

    // Rows and columns count from 1, and the clamp keeps the block inside the layer: column 81 is
    // treated as 80, which with 8-pixel cells puts it 632 pixels from the layer's left edge.
    const QPoint cursorAt(Image1->x() + (std::clamp(screen.CursorCol, 1, 80) - 1) * cellWidth(),
                          Image1->y() + (std::clamp(screen.CursorRow, 1, 24) - 1) * cellHeight());
    if (Cursor->pos() != cursorAt) Cursor->move(cursorAt);

    // The status text is built only while someone can see it.
    if (commandWindow_ != nullptr && commandWindow_->isVisible()) {
        commandWindow_->SetStatus(Latin1(CommandStatusText(
            t.attrs.CurrentFg, t.attrs.CurrentBg, screen.MarginTop, screen.MarginBottom,
            t.escape.MouseReporting, t.escape.MouseMode)));
    }
}

// The log is followed only while the command window is visible; TForm2 catches up by itself when
// it is shown.
void TForm1::refreshLayers() {
    Image1->refresh(terminal_->textLayer);
    Image2->refresh();
    setVisibleIfChanged(Image2, terminal_->OverlayVisible);
    if (commandWindow_ != nullptr && commandWindow_->isVisible()) commandWindow_->FollowLog();
}

// --- the other timers -------------------------------------------------------------------

void TForm1::Timer2Timer() {
    terminal_->Timer2Timer();
    // Refreshing here shows what the terminal just did without waiting for the next Timer1 tick.
    refreshLayers();
}

void TForm1::Timer3Timer() {
    // The paste sender's tick; nothing is queued until pasting is offered.
}

void TForm1::Timer4Timer() {
    Timer4->stop();
    // Only an Online link is put to Checking; an offline one stays offline. Until the state is
    // Online again, typed keys are dropped.
    if (link_->linkState() == LinkState::Online) link_->setLinkState(LinkState::Checking);
}

void TForm1::WMDeviceChange() {
    // Every notification starts the second afresh: a burst is checked once, after its last.
    Timer4->stop();
    // With notifications at 0, 300 and 700 ms, Timer4Timer runs once, at about 1700 ms.
    Timer4->start();
}

// closed_ makes a second call do nothing, so the disconnect and the pause happen once. The pause
// blocks the GUI thread, and no timer handler runs during it.
void TForm1::FormClose() {
    if (closed_) return;
    closed_ = true;
    if (link_->linkState() != LinkState::Offline) link_->Disconnect();
    LoggingOn = false;
    QThread::msleep(200);
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
    // Ends the event loop explicitly, so a command window that is still open does not keep the
    // program running.
    QCoreApplication::quit();
}

// --- the terminal's world ---------------------------------------------------------------

bool TForm1::SerialWrite(std::span<const std::uint8_t> bytes) { return link_->SerialWrite(bytes); }

// The pitch and length asked for are ignored; the desktop's own alert sound is used.
void TForm1::Beep(int, int) { QApplication::beep(); }

void TForm1::ShowMessage(const std::string& text) {
    // The message is decoded in the system's local 8-bit encoding, unlike the status texts, which
    // go through Latin1.
    services_.ShowMessage(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
}

// --- keyboard ---------------------------------------------------------------------------

void TForm1::sendIfAllowed(std::string_view text) {
    if (link_->linkState() != LinkState::Online || paste.PastePos != 0 || text.empty()) return;
    link_->SerialWrite({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// LastKey is recorded before the paste test, so Label1 shows a key even when it is then dropped.
// Offline, the character goes straight to the screen; Online, it is only sent and not drawn here;
// while Checking it is discarded. The test uses isHidden, which does not depend on whether the
// window itself is shown.
void TForm1::FormKeyPress(std::uint8_t key) {
    if (!Memo1->isHidden()) return;
    LastKey = key;
    if (paste.PastePos != 0) return;
    switch (link_->linkState()) {
        case LinkState::Offline:
            terminal_->screen.TermPutChar(key);
            break;
        case LinkState::Online:
            link_->SerialWrite({&key, 1});
            break;
        case LinkState::Checking:
            break;
    }
}

void TForm1::KeyDownMessage(int virtualKey) {
    if (!Memo1->isHidden()) return;
    sendIfAllowed(KeyDownText(virtualKey));
}

void TForm1::FormKeyUp(int& virtualKey, bool shift, bool /*alt*/) {
    if (!Memo1->isHidden()) return;
    // The text is looked up before F10 is zeroed for the caller; the other way round, F10 would be
    // looked up as key 0.
    const std::string_view text = FunctionKeyText(virtualKey, shift);
    if (virtualKey == vk::F10) virtualKey = 0;
    sendIfAllowed(text);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // A key going down (auto-repeat included) sends its sequence, then the character it
    // types, as the two messages of a key press arrive on a desktop that has both.
    KeyDownMessage(VirtualKeyFromQt(event->key()));
    if (const auto typed = TypedByte(event->key(), event->modifiers(), event->text())) {
        FormKeyPress(*typed);
    }
    event->accept();
}

void TForm1::keyReleaseEvent(QKeyEvent* event) {
    // Function keys go once, on the final release: the releases of auto-repeat are not.
    event->accept();
    if (event->isAutoRepeat()) return;
    int virtualKey = VirtualKeyFromQt(event->key());
    FormKeyUp(virtualKey, event->modifiers().testFlag(Qt::ShiftModifier),
              event->modifiers().testFlag(Qt::AltModifier));
}

// On false, QWidget hands Tab and Backtab to keyPressEvent like any other key.
bool TForm1::focusNextPrevChild(bool) { return false; }

// --- mouse ------------------------------------------------------------------------------

void TForm1::FormMouseDown(QWidget* sender, Qt::MouseButton button, int x, int y) {
    const TextScreen& screen = terminal_->screen;
    // A press on the cursor block comes in that label's own coordinates, so the terminal's cursor
    // position gives the cell. For other senders the point is measured from the corner of the text
    // layer.
    const CellPos cell = sender == Cursor
                             ? CursorCell(screen.CursorCol, screen.CursorRow)
                             : CellAtPoint(x, y, Image1->x(), Image1->y(), cellWidth(), cellHeight());
    const std::string report = mouse.FormMouseDown(
        link_->linkState() == LinkState::Online, terminal_->escape.MouseReporting,
        terminal_->escape.MouseMode, button == Qt::LeftButton, paste.PastePos != 0, cell);
    // An empty report means there is nothing to tell the device.
    if (!report.empty()) {
        link_->SerialWrite({reinterpret_cast<const std::uint8_t*>(report.data()), report.size()});
    }
}

// Sends nothing itself; it passes the cell to the reporter, whose MouseCol and MouseRow feed
// Label8 on the next tick.
void TForm1::FormMouseMove(QWidget* sender, int x, int y) {
    const TextScreen& screen = terminal_->screen;
    mouse.FormMouseMove(sender == Cursor ? CursorCell(screen.CursorCol, screen.CursorRow)
                                         : CellAtPoint(x, y, Image1->x(), Image1->y(),
                                                       cellWidth(), cellHeight()));
}

void TForm1::FormMouseWheel(int delta) {
    const std::string_view text = WheelText(link_->linkState() == LinkState::Online, delta);
    if (!text.empty()) {
        link_->SerialWrite({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    FormMouseDown(this, event->button(), p.x(), p.y());
    // Qt sends the popup menu's event only for a press nobody took.
    if (event->button() != Qt::LeftButton) event->ignore();
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    FormMouseMove(this, p.x(), p.y());
}

void TForm1::wheelEvent(QWheelEvent* event) {
    // Qt gives the angle in eighths of a degree, so one notch of a common wheel is 120, positive
    // when turned away from the user.
    FormMouseWheel(event->angleDelta().y());
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The cursor block takes presses and moves for the window; the status labels and the
    // select-and-copy view report moves in their own coordinates.
    QWidget* sender = watched == Memo1->viewport() ? Memo1 : qobject_cast<QWidget*>(watched);
    if (sender != nullptr && event->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        FormMouseMove(sender, p.x(), p.y());
        return true;
    }
    if (watched == Cursor && event->type() == QEvent::MouseButtonPress) {
        const auto* mouseEvent = static_cast<QMouseEvent*>(event);
        const QPoint p = mouseEvent->position().toPoint();
        // With Cursor as sender, FormMouseDown does not use the point, only the cursor's cell.
        FormMouseDown(Cursor, mouseEvent->button(), p.x(), p.y());
        return mouseEvent->button() == Qt::LeftButton;
    }
    return QWidget::eventFilter(watched, event);
}

// --- popup menu -------------------------------------------------------------------------

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    // The entries are set for the current link state before the menu opens.
    PopupMenu1Popup();
    PopupMenu1->popup(event->globalPos());
}

// Exactly one of the two entries is visible. During Checking that is DISCONNECT, greyed out, so
// Item1Click cannot be started from the menu then.
void TForm1::PopupMenu1Popup() {
    const LinkState state = link_->linkState();
    Item1A->setVisible(state == LinkState::Offline);
    item1B->setVisible(state != LinkState::Offline);
    item1B->setEnabled(state != LinkState::Checking);
}

void TForm1::Item9Click() {
    if (commandWindow_ == nullptr) return;
    // Showing leads to TForm2::setVisible, which fills in the log. The next two calls bring
    // forward a window that was already open behind others.
    commandWindow_->show();
    commandWindow_->raise();
    commandWindow_->activateWindow();
}

// --- connect ----------------------------------------------------------------------------

QStringList TForm1::ListSerialPorts() { return SortPortNames(services_.SerialPortNames()); }

// On entry choice holds the previous port and speed for the preselection. It is replaced by
// "port:speed" only when the dialog is accepted; on false it is unchanged.
bool TForm1::ChoosePort(QString& choice) {
    const PortAndSpeed wanted = DialogPreselection(choice.toStdString());
    const QStringList ports = ListSerialPorts();
    // The dialog is reused, so the ports of the previous call are removed first.
    connectDialog_->ComboBox1->clear();
    connectDialog_->ComboBox1->addItems(ports);
    if (ports.isEmpty()) {
        services_.ShowMessage(QStringLiteral("No Serial Ports Found"));
        return false;
    }
    std::vector<std::string> portItems;
    for (const QString& p : ports) portItems.push_back(p.toStdString());
    std::vector<std::string> speedItems(std::begin(kSpeeds), std::end(kSpeeds));
    connectDialog_->ComboBox1->setCurrentIndex(PreselectIndex(portItems, wanted.port, 0));
    // ComboBox2 is not filled here: the index comes from kSpeeds, so the box must list the same
    // speeds in the same order.
    connectDialog_->ComboBox2->setCurrentIndex(
        PreselectIndex(speedItems, wanted.speed, kDefaultSpeedIndex));
    if (!services_.ExecDialog(*connectDialog_)) return false;
    choice = connectDialog_->ComboBox1->currentText() + QLatin1Char(':') +
             connectDialog_->ComboBox2->currentText();
    return true;
}

void TForm1::Item1Click() {
    // The Shift key as it is now decides how every attempt below asks.
    const bool typed = services_.ShiftHeld();
    QString choice = ProgramSettings().value(QStringLiteral("CommPort")).toString();

    // An online link makes this click a disconnect, and nothing is asked.
    if (link_->linkState() == LinkState::Online) {
        link_->Disconnect();
        return;
    }
    // Asks until the link is Online or the user cancels. A text that SplitChoice refuses or a port
    // that does not open leads to another round, with the last answer still in choice as the
    // suggestion.
    for (;;) {
        const bool accepted =
            typed ? services_.InputQuery(QStringLiteral("CONNECT"),
                                         QStringLiteral("enter <port>:<baud>"), choice)
                  : ChoosePort(choice);
        if (accepted) {
            if (const auto split = SplitChoice(choice.toStdString())) {
                link_->SerialOpen(split->port, ModeText(split->speed));
            }
        }
        if (link_->linkState() == LinkState::Online) {
            QSettings settings = ProgramSettings();
            // Stored only after the port has opened, so a failed choice never replaces the last
            // working one.
            settings.setValue(QStringLiteral("CommPort"), choice);
            return;
        }
        if (!accepted) return;
    }
}

}  // namespace tarvik
