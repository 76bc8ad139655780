#include "ui/windows/MainWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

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
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return TerminalActions::kEnterKey;
    return 0;
}

// The keys that close the select-and-copy view.
bool isViewKey(int qtKey) {
    return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter || qtKey == Qt::Key_Escape;
}

QString latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

MainWindow::MainWindow(Session& session, TerminalActions& actions, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      session_(session),
      actions_(actions),
      statusBar_(*this) {
    setObjectName(QStringLiteral("mainWindow"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setWindowTitle(QLatin1String(kProgramName));
    setWindowIconText(QStringLiteral("Tarvik"));

    // The layers, the cursor block and the copy view share the top left corner, just
    // below the status line; the layers cover the copy view, the cursor block both.
    const QPoint layerTopLeft(0, statusBar_.height() + 2);
    buildCursorBlock(layerTopLeft);
    buildCopyView(layerTopLeft);
    buildLayers(layerTopLeft);
    textView_->raise();
    overlayView_->raise();
    cursorBlock_->raise();
    buildMenu();
    fitToCell();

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

void MainWindow::buildLayers(QPoint topLeft) {
    Terminal& terminal = session_.terminal();
    textView_ = new TextLayerView(terminal.textLayer(), this);
    textView_->move(topLeft);
    overlayView_ = new OverlayView(terminal.overlay(), this);
    overlayView_->move(topLeft);
    overlayView_->hide();
}

void MainWindow::buildCursorBlock(QPoint topLeft) {
    cursorBlock_ = new QLabel(QStringLiteral("_"), this);
    cursorBlock_->setObjectName(QStringLiteral("cursorBlock"));
    cursorBlock_->setMouseTracking(true);
    cursorBlock_->installEventFilter(this);
    cursorBlock_->move(topLeft);
    QPalette palette = cursorBlock_->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    cursorBlock_->setPalette(palette);
    setBackground(cursorBlock_, Qt::red);
}

void MainWindow::buildCopyView(QPoint topLeft) {
    copyView_ = new CopyView(this);
    copyView_->move(topLeft);
    copyView_->setMouseTracking(true);
    copyView_->viewport()->setMouseTracking(true);
    copyView_->viewport()->installEventFilter(this);
    // The view takes the keys while it shows; its releases come here first.
    copyView_->installEventFilter(this);
    copyView_->lower();
}

void MainWindow::fitToCell() {
    const GlyphAtlas& glyphs = session_.glyphs();
    const QPoint topLeft = textView_->pos();
    textView_->fitLayer();
    overlayView_->refresh(session_.terminal().overlay());
    cursorBlock_->setFont(glyphs.font());
    cursorBlock_->setFixedSize(glyphs.cellWidth(), glyphs.cellHeight());
    copyView_->fitCell(topLeft, glyphs);
    placeCursorBlock();
    // The window fits its controls and cannot be resized.
    const int right = std::max(textView_->geometry().right(), statusBar_.right());
    setFixedSize(right + 1, textView_->geometry().bottom() + 1);
}

void MainWindow::buildMenu() {
    contextMenu_ = new ContextMenu(this);
    connect(contextMenu_->connectAction(), &QAction::triggered, this,
            &MainWindow::connectionToggleRequested);
    connect(contextMenu_->disconnectAction(), &QAction::triggered, this,
            &MainWindow::connectionToggleRequested);
    connect(contextMenu_->selectAndCopyAction(), &QAction::triggered, this,
            &MainWindow::openCopyView);
    connect(contextMenu_->commandWindowAction(), &QAction::triggered, this,
            &MainWindow::commandWindowRequested);
    wireTransferEntries();
    wireSettingEntries();
}

void MainWindow::wireTransferEntries() {
    TransferFlow& transfer = actions_.transfer();
    const auto call = [&transfer](void (TransferFlow::*act)()) {
        return [&transfer, act] { (transfer.*act)(); };
    };
    connect(contextMenu_->captureAction(), &QAction::triggered, this,
            call(&TransferFlow::toggleCapture));
    connect(contextMenu_->stopCaptureAction(), &QAction::triggered, this,
            call(&TransferFlow::toggleCapture));
    connect(contextMenu_->pasteClipboardAction(), &QAction::triggered, this,
            call(&TransferFlow::pasteFromClipboard));
    connect(contextMenu_->pasteFileAction(), &QAction::triggered, this,
            call(&TransferFlow::pasteFromFile));
    connect(contextMenu_->cancelPasteAction(), &QAction::triggered, this,
            call(&TransferFlow::cancelPaste));
}

void MainWindow::wireSettingEntries() {
    TerminalActions& a = actions_;
    connect(contextMenu_, &ContextMenu::fontSizeChosen, this,
            [&a](int size) { a.setPresetFont(size); });
    connect(contextMenu_, &ContextMenu::manualFontChosen, this, [&a] { a.setManualFont(); });
    connect(contextMenu_, &ContextMenu::colourChosen, this,
            [&a](int index) { a.setDefaultColour(index); });
    connect(contextMenu_, &ContextMenu::dimModeChosen, this,
            [&a](DimMode mode) { a.setDimMode(mode); });
    connect(contextMenu_->clearOverlayAction(), &QAction::triggered, this,
            [&a] { a.clearOverlay(); });
    connect(contextMenu_->clearTextAction(), &QAction::triggered, this, [&a] { a.clearText(); });
    connect(contextMenu_->discardReceivedAction(), &QAction::triggered, this,
            [&a] { a.discardReceived(); });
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
    SerialLink& link = session_.link();
    if (state == LinkState::Offline) {
        setWindowTitle(latin1(offlineCaption()));
        setWindowIconText(QStringLiteral("offline"));
        link.forgetPort();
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
    const PasteSender& paste = session_.paste();
    return {
        .lastShown = screen.lastShownChar(),
        .cursorRow = screen.cursorRow(),
        .cursorCol = screen.cursorCol(),
        .lastKey = session_.lastKey(),
        .msSinceReceive = clock.ticksSince(terminal.ticks().lastRxTick),
        .msSinceSend = clock.ticksSince(terminal.ticks().lastTxTick),
        .msSinceSync = clock.ticksSince(terminal.ticks().lastSyncTick),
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
    const TextScreen& screen = session_.terminal().screen();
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
        if (isViewKey(event->key())) viewKeyDown_ = true;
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
        // Only a key pressed while the view shows closes it: the release of the Enter that
        // chose "select and copy" in the menu comes after the view opened.
        if (isViewKey(key) && viewKeyDown_) closeCopyView();
        return;
    }
    session_.sendKeyText(
        functionKeyText(virtualKeyFromQt(key), event.modifiers().testFlag(Qt::ShiftModifier)));
    if (event.modifiers().testFlag(Qt::AltModifier)) actions_.runShortcut(shortcutKey(key));
}

bool MainWindow::focusNextPrevChild(bool) {
    return false;
}

// --- mouse -----------------------------------------------------------------------------

CellPos MainWindow::cellAt(QWidget* sender, int x, int y) const {
    if (sender == cursorBlock_) {
        const TextScreen& screen = session_.terminal().screen();
        return cursorCell(screen.cursorCol(), screen.cursorRow());
    }
    // The point is in the sender's own coordinates, measured from the text layer's corner.
    return cellAtPoint(x, y, textView_->x(), textView_->y(), session_.glyphs().cellWidth(),
                       session_.glyphs().cellHeight());
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    session_.pressMouse(event->button() == Qt::LeftButton, cellAt(this, p.x(), p.y()));
    // Qt sends the popup menu's event only for a press nobody took.
    if (event->button() != Qt::LeftButton) event->ignore();
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    session_.moveMouse(cellAt(this, p.x(), p.y()));
}

void MainWindow::wheelEvent(QWheelEvent* event) {
    session_.turnWheel(event->angleDelta().y());
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The cursor block takes presses and moves for the window; the status fields and the
    // select-and-copy view report moves in their own coordinates.
    // Filtered events come while the window is still being built, before the copy view.
    if (copyView_ != nullptr && watched == copyView_ && event->type() == QEvent::KeyPress) {
        if (isViewKey(static_cast<QKeyEvent*>(event)->key())) viewKeyDown_ = true;
    }
    if (copyView_ != nullptr && watched == copyView_ && event->type() == QEvent::KeyRelease) {
        keyReleased(*static_cast<QKeyEvent*>(event));
        return true;
    }
    const bool fromCopyView = copyView_ != nullptr && watched == copyView_->viewport();
    QWidget* sender = fromCopyView ? copyView_ : qobject_cast<QWidget*>(watched);
    if (sender != nullptr && event->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        session_.moveMouse(cellAt(sender, p.x(), p.y()));
        // The view's own moves drag its selection.
        return !fromCopyView;
    }
    if (watched == cursorBlock_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouseEvent = static_cast<QMouseEvent*>(event);
        session_.pressMouse(mouseEvent->button() == Qt::LeftButton, cellAt(cursorBlock_, 0, 0));
        return mouseEvent->button() == Qt::LeftButton;
    }
    return QWidget::eventFilter(watched, event);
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
    viewKeyDown_ = false;
    const TextScreen& screen = session_.terminal().screen();
    copyView_->showSnapshot(historyText(screen.history(), session_.glyphs()) +
                                screenText(screen.grid(), session_.glyphs()),
                            static_cast<int>(screen.history().size()));
}

void MainWindow::closeCopyView() {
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
