// The main window: the status line across the top, under it the text layer with the
// graphics overlay above it and the blinking cursor block, the select-and-copy view, and
// the popup menu. It shows a Session and passes the user's keys and mouse to it; it owns
// none of the session's parts.
//
// Every popup-menu entry and every Alt shortcut is one row of one table (commandTable):
// the entry, the key, or both, and what it does. The widgets over the window report the
// pointer through their own handlers (CursorBlock, StatusField, CopyView).
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "input/MouseReporter.h"
#include "serial/SerialLink.h"
#include "ui/render/LayerViews.h"
#include "ui/session/ConnectFlow.h"
#include "ui/session/Session.h"
#include "ui/session/TerminalActions.h"
#include "ui/windows/CommandLogWindow.h"
#include "ui/windows/ContextMenu.h"
#include "ui/windows/CopyView.h"
#include "ui/windows/CursorBlock.h"
#include "ui/windows/StatusBar.h"

namespace tarvik {

// One thing the user can ask for: a popup-menu entry, an Alt shortcut, or both.
struct WindowCommand {
    QAction* entry = nullptr;  // none: an Alt shortcut only
    // The shortcut's key as a virtual key code (the capital letter, or kEnterKey); 0 for
    // none.
    int altKey = 0;
    std::function<void()> run;
};

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    // The key of the Alt+Enter shortcut, as a virtual key code.
    static constexpr int kEnterKey = 13;

    // `commandWindow` gives the command window, made at its first call.
    MainWindow(Session& session, TerminalActions& actions, ConnectFlow& connectFlow,
               std::function<CommandLogWindow&()> commandWindow, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The short title of the running program: the text the desktop shows for the window
    // where there is no room for the whole caption (a task bar, a window list).
    QString shortTitle() const { return windowIconText(); }

    StatusBar& statusBar() { return statusBar_; }
    CursorBlock* cursorBlock() const { return cursorBlock_; }
    TextLayerView* textView() const { return textView_; }
    OverlayView* overlayView() const { return overlayView_; }
    // The select-and-copy view, made at the first call.
    CopyView* copyView();
    ContextMenu* contextMenu() const { return contextMenu_; }
    QAction* connectAction() const { return contextMenu_->connectAction(); }
    QAction* disconnectAction() const { return contextMenu_->disconnectAction(); }
    QAction* commandWindowAction() const { return contextMenu_->commandWindowAction(); }

    // The status line, the caption and the cursor block, from one reading of the session.
    void showStatus();
    // The layers' new pixels, and the overlay shown or hidden.
    void showLayers();
    // The popup menu's entries, enabled states and marks for the session as it is now.
    void updateContextMenu();
    // The select-and-copy view over the text layer with a snapshot of the screen's text;
    // while it shows there is no popup menu and keys go nowhere but to it.
    void openCopyView();
    void closeCopyView();
    bool copyViewShown() const { return copyView_ != nullptr && !copyView_->isHidden(); }
    // CONNECT or DISCONNECT: either ends the watch for a lost port.
    void toggleConnection();
    // The command window shown, raised and given the focus.
    void showCommandWindow();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Tab never moves the focus: it is a character for the device.
    bool focusNextPrevChild(bool next) override;

  private:
    void buildLayers();
    void buildCursorBlock();
    std::vector<WindowCommand> commandTable();
    // Connects the menu's entries to their commands; the Alt keys are looked up in the
    // table as they come up.
    void wireCommands();
    void wirePointer();
    // The Alt shortcut of `virtualKey`, if it has one.
    void runAltKey(int virtualKey);
    // The layers, the cursor block, the copy view and the window sized to the cell.
    void fitToCell();
    // A key released: the view's keys while the copy view shows, else the function keys
    // and the Alt shortcuts.
    void keyReleased(const QKeyEvent& event);

    void showBlink();
    void showCaption(LinkState state);
    void placeCursorBlock();
    StatusReading readStatus(LinkState state) const;

    // The cell under (x, y) of a widget's own coordinates, measured as if from the text
    // layer's corner; the cursor block stands for the cursor's own cell.
    CellPos cellAt(QPoint p) const;
    CellPos cellUnderCursor() const;

    Session& session_;
    TerminalActions& actions_;
    ConnectFlow& connectFlow_;
    std::function<CommandLogWindow&()> commandWindow_;
    StatusBar statusBar_;
    CursorBlock* cursorBlock_ = nullptr;
    TextLayerView* textView_ = nullptr;
    OverlayView* overlayView_ = nullptr;
    CopyView* copyView_ = nullptr;
    ContextMenu* contextMenu_ = nullptr;
    std::vector<WindowCommand> commands_;

    bool shownBlinkPhase_ = false;
    int shownLinkState_ = -1;  // none yet
};

}  // namespace tarvik
