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
#include "ui/platform/KeyMap.h"

namespace tarvik {

namespace {

QString latin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      session_(session),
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

    // The window fits its controls and cannot be resized.
    const int right = std::max(textView_->geometry().right(), statusBar_.right());
    setFixedSize(right + 1, textView_->geometry().bottom() + 1);

    connect(&session_, &Session::statusDue, this, &MainWindow::showStatus);
    connect(&session_, &Session::layersDue, this, &MainWindow::showLayers);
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
    const GlyphAtlas& glyphs = session_.glyphs();
    cursorBlock_ = new QLabel(QStringLiteral("_"), this);
    cursorBlock_->setObjectName(QStringLiteral("cursorBlock"));
    cursorBlock_->setMouseTracking(true);
    cursorBlock_->installEventFilter(this);
    cursorBlock_->setFont(glyphs.font());
    cursorBlock_->setFixedSize(glyphs.cellWidth(), glyphs.cellHeight());
    cursorBlock_->move(topLeft);
    QPalette palette = cursorBlock_->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    cursorBlock_->setPalette(palette);
    setBackground(cursorBlock_, Qt::red);
}

void MainWindow::buildCopyView(QPoint topLeft) {
    const GlyphAtlas& glyphs = session_.glyphs();
    copyView_ = new QPlainTextEdit(this);
    copyView_->setObjectName(QStringLiteral("copyView"));
    copyView_->setMouseTracking(true);
    copyView_->viewport()->setMouseTracking(true);
    copyView_->viewport()->installEventFilter(this);
    copyView_->setGeometry(QRect(topLeft, QSize(TextScreen::kCols * glyphs.cellWidth(),
                                                TextScreen::kRows * glyphs.cellHeight())));
    QFont font = glyphs.font();
    font.setBold(false);
    font.setUnderline(false);
    copyView_->setFont(font);
    QPalette palette = copyView_->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, QColor(192, 192, 192));
    copyView_->setPalette(palette);
    copyView_->setEnabled(false);
    copyView_->hide();
    copyView_->lower();
}

void MainWindow::buildMenu() {
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("contextMenu"));
    connectAction_ = contextMenu_->addAction(QStringLiteral("CONNECT"), this,
                                             &MainWindow::connectionToggleRequested);
    connectAction_->setObjectName(QStringLiteral("connectAction"));
    connectAction_->setToolTip(QStringLiteral("connect to remote system"));
    disconnectAction_ = contextMenu_->addAction(QStringLiteral("DISCONNECT"), this,
                                                &MainWindow::connectionToggleRequested);
    disconnectAction_->setObjectName(QStringLiteral("disconnectAction"));
    buildTransferEntries();
    contextMenu_->addSeparator();
    commandWindowAction_ = contextMenu_->addAction(QStringLiteral("command window"), this,
                                                   &MainWindow::commandWindowRequested);
    commandWindowAction_->setObjectName(QStringLiteral("commandWindowAction"));
}

void MainWindow::buildTransferEntries() {
    const auto add = [this](QMenu* menu, const char* name, const char* caption, auto signal) {
        QAction* action = menu->addAction(QLatin1String(caption), this, signal);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    logAction_ = add(contextMenu_, "logAction", "LOG to file", &MainWindow::captureToggleRequested);
    stopLogAction_ =
        add(contextMenu_, "stopLogAction", "STOP logging", &MainWindow::captureToggleRequested);
    QMenu* pasteMenu = contextMenu_->addMenu(QStringLiteral("paste"));
    pasteMenuAction_ = pasteMenu->menuAction();
    pasteMenuAction_->setObjectName(QStringLiteral("pasteMenuAction"));
    pasteClipboardAction_ = add(pasteMenu, "pasteClipboardAction", "from clipboard",
                                &MainWindow::pasteFromClipboardRequested);
    pasteFileAction_ =
        add(pasteMenu, "pasteFileAction", "from text file", &MainWindow::pasteFromFileRequested);
    cancelPasteAction_ =
        add(contextMenu_, "cancelPasteAction", "CANCEL paste", &MainWindow::pasteCancelRequested);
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
    const bool phase = session_.clock().ticks() % 1000 < 500;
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
        // The port name is the user's text as typed, which may be any UTF-8.
        const std::string port = link.portName();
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
    overlayView_->refresh();
    if (overlayView_->isVisibleTo(this) != terminal.overlayVisible()) {
        overlayView_->setVisible(terminal.overlayVisible());
    }
}

// --- keyboard --------------------------------------------------------------------------

void MainWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (copyViewShown()) return;
    // A key going down (auto-repeat included) sends its cursor or editing sequence first,
    // then the character it types, if it types one.
    session_.sendKeyText(keyDownText(virtualKeyFromQt(event->key())));
    if (const auto typed = typedByte(event->key(), event->modifiers(), event->text())) {
        session_.typeByte(*typed);
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    // Function keys go once, on the final release: the releases of auto-repeat are not.
    event->accept();
    if (event->isAutoRepeat() || copyViewShown()) return;
    session_.sendKeyText(functionKeyText(virtualKeyFromQt(event->key()),
                                         event->modifiers().testFlag(Qt::ShiftModifier)));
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
    const bool fromCopyView = copyView_ != nullptr && watched == copyView_->viewport();
    QWidget* sender = fromCopyView ? copyView_ : qobject_cast<QWidget*>(watched);
    if (sender != nullptr && event->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        session_.moveMouse(cellAt(sender, p.x(), p.y()));
        return true;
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
    updateContextMenu();
    contextMenu_->popup(event->globalPos());
}

void MainWindow::updateContextMenu() {
    const LinkState state = session_.link().linkState();
    connectAction_->setVisible(state == LinkState::Offline);
    disconnectAction_->setVisible(state != LinkState::Offline);
    disconnectAction_->setEnabled(state != LinkState::Checking);
    logAction_->setVisible(!session_.logging());
    stopLogAction_->setVisible(session_.logging());
    pasteMenuAction_->setVisible(!session_.pasting());
    cancelPasteAction_->setVisible(session_.pasting());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    session_.shutDown();
    event->accept();
    QCoreApplication::quit();
}

}  // namespace tarvik
