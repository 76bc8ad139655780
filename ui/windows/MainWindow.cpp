#include "ui/windows/MainWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "core/StatusText.h"
#include "input/KeyEncoder.h"
#include "serial/PortName.h"
#include "ui/platform/KeyMap.h"

namespace tarvik {

namespace {

// The virtual key code an Alt shortcut is looked up by: the letter keys as their capital
// letters whatever Shift or Caps Lock make them type, Enter as 13; 0 for any other key.
int shortcutKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return MainWindow::kEnterKey;
    return 0;
}

QString latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

MainWindow::MainWindow(Session& session, TerminalActions& actions, ConnectFlow& connectFlow,
                       std::function<CommandLogWindow&()> commandWindow, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      session_(session),
      actions_(actions),
      connectFlow_(connectFlow),
      commandWindow_(std::move(commandWindow)),
      statusBar_(*this) {
    setObjectName(QStringLiteral("mainWindow"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setWindowTitle(QLatin1String(kProgramName));
    setWindowIconText(QStringLiteral("Tarvik"));

    // The layers, the cursor block and the copy view share the top left corner, just
    // below the status line (fitToCell places them); the layers cover the copy view, the
    // cursor block both.
    buildCursorBlock();
    buildLayers();
    textView_->raise();
    overlayView_->raise();
    cursorBlock_->raise();
    contextMenu_ = new ContextMenu(this);
    fitToCell();
    wireCommands();
    wirePointer();

    connect(&session_, &Session::statusDue, this, &MainWindow::showStatus);
    connect(&session_, &Session::layersDue, this, &MainWindow::showLayers);
    connect(&session_, &Session::cellChanged, this, [this] {
        fitToCell();
        showLayers();
        showStatus();
    });
}

MainWindow::~MainWindow() {
    // The layer views show the terminal's bitmaps; they go while the terminal is there.
    delete overlayView_;
    delete textView_;
}

void MainWindow::buildLayers() {
    const Terminal& terminal = std::as_const(session_).terminal();
    textView_ = new TextLayerView(terminal.textLayer(), this);
    overlayView_ = new OverlayView(terminal.overlay(), this);
    overlayView_->hide();
}

void MainWindow::buildCursorBlock() {
    cursorBlock_ = new CursorBlock(this);
}

CopyView* MainWindow::copyView() {
    if (copyView_ != nullptr) return copyView_;
    // Made at its first use: a text box and its document are a good part of what the
    // window would do before it is shown, and most sessions never open it.
    copyView_ = new CopyView(this);
    copyView_->move(textView_->pos());
    copyView_->setMouseTracking(true);
    copyView_->viewport()->setMouseTracking(true);
    copyView_->lower();
    connect(copyView_, &CopyView::pointerMoved, this,
            [this](QPoint at) { session_.moveMouse(cellAt(at)); });
    connect(copyView_, &CopyView::closeRequested, this, &MainWindow::closeCopyView);
    if (session_.cellFontRendered()) copyView_->fitCell(copyView_->pos(), session_.glyphs());
    return copyView_;
}

void MainWindow::fitToCell() {
    const GlyphAtlas& glyphs = session_.glyphs();
    // Until the cell font is rendered there are only its cells: the font and what depends
    // on it come with cellChanged, and so does the status line's font. The running program
    // looks fonts up only once its window is shown.
    if (session_.cellFontRendered()) statusBar_.fit();
    const QPoint topLeft(0, statusBar_.height() + 2);
    if (textView_->pos() != topLeft) {
        textView_->move(topLeft);
        overlayView_->move(topLeft);
        if (copyView_ != nullptr) copyView_->move(topLeft);
    }
    textView_->fitLayer();
    if (session_.cellFontRendered()) {
        overlayView_->refresh(session_.terminal().overlay());
        cursorBlock_->setFont(glyphs.font());
        if (copyView_ != nullptr) copyView_->fitCell(topLeft, glyphs);
    }
    cursorBlock_->setFixedSize(glyphs.cellWidth(), glyphs.cellHeight());
    placeCursorBlock();
    // The window fits its controls and cannot be resized.
    const int right = std::max(textView_->geometry().right(), statusBar_.right());
    setFixedSize(right + 1, textView_->geometry().bottom() + 1);
}

// --- commands: the menu's entries and the Alt shortcuts ---------------------------------

std::vector<WindowCommand> MainWindow::commandTable() {
    const ContextMenu& m = *contextMenu_;
    TransferFlow& transfer = actions_.transfer();
    TerminalActions& a = actions_;
    std::vector<WindowCommand> table = {
        {m.connectAction(), 0, [this] { toggleConnection(); }},
        {m.disconnectAction(), 0, [this] { toggleConnection(); }},
        {m.captureAction(), 0, [&transfer] { transfer.toggleCapture(); }},
        {m.stopCaptureAction(), 0, [&transfer] { transfer.toggleCapture(); }},
        {m.pasteClipboardAction(), 'P', [&transfer] { transfer.pasteFromClipboard(); }},
        {m.pasteFileAction(), 0, [&transfer] { transfer.pasteFromFile(); }},
        {m.cancelPasteAction(), 'Z', [&transfer] { transfer.cancelPaste(); }},
    };
    for (std::size_t i = 0; i < ContextMenu::kPresetSizes.size(); ++i) {
        const int size = ContextMenu::kPresetSizes[i];
        table.push_back({m.fontSizeActions()[i], 0, [&a, size] { a.setPresetFont(size); }});
    }
    table.push_back({m.manualFontAction(), 0, [&a] { a.setManualFont(); }});
    for (std::size_t i = 0; i < m.colourActions().size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        table.push_back({m.colourActions()[i], 0, [&a, index] { a.setDefaultColour(index); }});
    }
    for (std::size_t i = 0; i < m.dimActions().size(); ++i) {
        const auto mode = static_cast<DimMode>(i);
        table.push_back({m.dimActions()[i], 0, [&a, mode] { a.setDimMode(mode); }});
    }
    table.insert(table.end(), {
                                  {m.clearOverlayAction(), 'C', [&a] { a.clearOverlay(); }},
                                  {m.clearTextAction(), 'D', [&a] { a.clearText(); }},
                                  {m.discardReceivedAction(), 'A', [&a] { a.discardReceived(); }},
                                  {m.selectAndCopyAction(), 0, [this] { openCopyView(); }},
                                  {m.commandWindowAction(), 0, [this] { showCommandWindow(); }},
                                  {nullptr, kEnterKey, [&a] { a.addLogSeparator(); }},
                                  {nullptr, 'B', [&a] { a.requestBreak(); }},
                                  {nullptr, 'R', [&a] { a.reset(); }},
                              });
    return table;
}

void MainWindow::wireCommands() {
    commands_ = commandTable();
    for (const WindowCommand& command : commands_) {
        if (command.entry != nullptr)
            connect(command.entry, &QAction::triggered, this, command.run);
    }
}

void MainWindow::runAltKey(int virtualKey) {
    if (virtualKey == 0) return;
    const auto it = std::ranges::find(commands_, virtualKey, &WindowCommand::altKey);
    if (it != commands_.end()) it->run();
}

void MainWindow::toggleConnection() {
    session_.stopReconnecting();
    connectFlow_.toggleConnection();
}

void MainWindow::showCommandWindow() {
    CommandLogWindow& window = commandWindow_();
    window.show();
    window.raise();
    window.activateWindow();
}

// --- what the window shows -------------------------------------------------------------

void MainWindow::showStatus() {
    showBlink();
    // One reading of the link state decides the caption and the markers alike.
    const LinkState state = session_.link().linkState();
    showCaption(state);
    statusBar_.show(readStatus(state));
    placeCursorBlock();
}

void MainWindow::showBlink() {
    // The block is shown in the first half of every second, and kept shown through the
    // next half after anything moved the cursor or drew.
    const bool phase = blinkPhase(session_.clock().ticks());
    if (phase == shownBlinkPhase_) return;
    const bool drawn = session_.terminal().takeCursorDirty();
    const bool shown = phase || drawn;
    if (cursorBlock_->isVisibleTo(this) != shown) cursorBlock_->setVisible(shown);
    shownBlinkPhase_ = phase;
}

void MainWindow::showCaption(LinkState state) {
    if (static_cast<int>(state) == shownLinkState_) return;
    const SerialLink& link = session_.link();
    if (state == LinkState::Offline) {
        setWindowTitle(latin1(offlineCaption()));
        setWindowIconText(QStringLiteral("offline"));
    } else if (state == LinkState::Online) {
        // The port name is the user's text as typed, which may be any UTF-8; the caption
        // shows at most its first 80 characters.
        const std::string port(cutToCharacters(link.portName(), SerialLink::kMaxPortName));
        setWindowTitle(QString::fromStdString(onlineCaption(port, link.portBaud())));
        setWindowIconText(QString::fromStdString(onlineTitle(port, link.portBaud())));
    }
    shownLinkState_ = static_cast<int>(state);
}

StatusReading MainWindow::readStatus(LinkState state) const {
    const Terminal& terminal = session_.terminal();
    const TextScreen& screen = terminal.screen();
    const Clock& clock = session_.clock();
    const SerialLink& link = session_.link();
    const PasteSender& paste = session_.paste();
    return {
        .lastShown = screen.lastShownChar(),
        .cursorRow = screen.cursorRow(),
        .cursorCol = screen.cursorCol(),
        .lastKey = session_.lastKey(),
        .msSinceReceive = clock.ticksSince(link.lastReceivedTick()),
        .msSinceSend = clock.ticksSince(link.lastSentTick()),
        .msSinceSync = clock.ticksSince(session_.lastSyncTick()),
        .ringFillPercent = terminal.ring().fillPercent(),
        .offline = state == LinkState::Offline,
        .logging = session_.logging(),
        .pasteSize = static_cast<std::int64_t>(paste.size()),
        .pastePos = static_cast<std::int64_t>(paste.position()),
        .mouseCol = session_.mouse().mouseCol,
        .mouseRow = session_.mouse().mouseRow,
        .bellFlash = session_.bellFlashing(),
    };
}

void MainWindow::placeCursorBlock() {
    // A cursor waiting past the last column (81) stands over column 80.
    const TextScreen& screen = std::as_const(session_).terminal().screen();
    const int col = std::clamp(screen.cursorCol(), 1, TextScreen::kCols);
    const int row = std::clamp(screen.cursorRow(), 1, TextScreen::kRows);
    const QPoint at(textView_->x() + (col - 1) * session_.glyphs().cellWidth(),
                    textView_->y() + (row - 1) * session_.glyphs().cellHeight());
    if (cursorBlock_->pos() != at) cursorBlock_->move(at);
}

void MainWindow::showLayers() {
    Terminal& terminal = session_.terminal();
    textView_->refresh(terminal.textLayer());
    overlayView_->refresh(terminal.overlay());
    if (overlayView_->isVisibleTo(this) != terminal.overlayVisible()) {
        overlayView_->setVisible(terminal.overlayVisible());
    }
}

// --- keyboard --------------------------------------------------------------------------

void MainWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (copyViewShown()) {
        copyView()->keyWentDown(event->key());
        return;
    }
    // A key going down (auto-repeat included) sends its cursor or editing sequence first,
    // then the character it types, if it types one.
    session_.sendKeyText(keyDownText(virtualKeyFromQt(event->key())));
    if (const auto typed = typedByte(event->key(), event->modifiers(), event->text())) {
        session_.typeByte(*typed);
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    keyReleased(*event);
}

void MainWindow::keyReleased(const QKeyEvent& event) {
    // Auto-repeat releases are no releases: a key acts once, when it finally comes up.
    if (event.isAutoRepeat()) return;
    const int key = event.key();
    if (copyViewShown()) {
        if (copyView()->closesOnRelease(event)) closeCopyView();
        return;
    }
    session_.sendKeyText(
        functionKeyText(virtualKeyFromQt(key), event.modifiers().testFlag(Qt::ShiftModifier)));
    if (event.modifiers().testFlag(Qt::AltModifier)) runAltKey(shortcutKey(key));
}

bool MainWindow::focusNextPrevChild(bool) {
    return false;
}

// --- mouse -----------------------------------------------------------------------------

CellPos MainWindow::cellAt(QPoint p) const {
    return cellAtPoint(p.x(), p.y(), textView_->x(), textView_->y(), session_.glyphs().cellWidth(),
                       session_.glyphs().cellHeight());
}

CellPos MainWindow::cellUnderCursor() const {
    const TextScreen& screen = session_.terminal().screen();
    return cursorCell(screen.cursorCol(), screen.cursorRow());
}

void MainWindow::wirePointer() {
    // Each widget over the window reports the pointer in its own coordinates; the cursor
    // block stands for the cursor's cell.
    for (StatusField* field : statusBar_.fields()) {
        connect(field, &StatusField::pointerMoved, this,
                [this](QPoint at) { session_.moveMouse(cellAt(at)); });
    }
    connect(cursorBlock_, &CursorBlock::pointerMoved, this,
            [this] { session_.moveMouse(cellUnderCursor()); });
    connect(cursorBlock_, &CursorBlock::pressed, this,
            [this](bool left) { session_.pressMouse(left, cellUnderCursor()); });
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    session_.pressMouse(event->button() == Qt::LeftButton, cellAt(event->position().toPoint()));
    // Qt sends the popup menu's event only for a press nobody took.
    if (event->button() != Qt::LeftButton) event->ignore();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    session_.moveMouse(cellAt(event->position().toPoint()));
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    session_.turnWheel(event->angleDelta().y());
    event->accept();
}

// --- popup menu and closing ------------------------------------------------------------

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    // While the copy view shows, the window has no popup menu.
    if (copyViewShown()) return;
    updateContextMenu();
    contextMenu_->popup(event->globalPos());
}

void MainWindow::updateContextMenu() {
    const TransferFlow& transfer = actions_.transfer();
    const Attributes& attributes = session_.terminal().attributes();
    contextMenu_->bringUpToDate({
        .link = session_.link().linkState(),
        .capturing = transfer.capturing(),
        .pasting = transfer.pasting(),
        .presetFontSize = session_.presetFontSize(),
        .shiftHeld = actions_.shiftHeld(),
        .defaultColour = attributes.defaultFg,
        .dimMode = attributes.dimMode,
    });
}

void MainWindow::openCopyView() {
    if (copyViewShown()) return;
    const TextScreen& screen = session_.terminal().screen();
    copyView()->showSnapshot(historyText(screen.history(), session_.glyphs()) +
                                 screenText(screen.grid(), session_.glyphs()),
                             static_cast<int>(screen.history().size()));
}

void MainWindow::closeCopyView() {
    if (copyView_ == nullptr) return;
    copyView_->dismiss();
    copyView_->lower();
    setFocus(Qt::OtherFocusReason);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    session_.shutDown();
    event->accept();
    QCoreApplication::quit();
}

}  // namespace tarvik
