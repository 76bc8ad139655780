// The main window: the status line across the top, under it the text layer with the
// graphics overlay above it and the blinking cursor block, the select-and-copy view, and
// the popup menu. It shows a Session and passes the user's keys and mouse to it; it owns
// none of the session's parts.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <cstdint>

#include "input/MouseReporter.h"
#include "serial/SerialLink.h"
#include "ui/render/LayerViews.h"
#include "ui/session/Session.h"
#include "ui/session/TerminalActions.h"
#include "ui/windows/ContextMenu.h"
#include "ui/windows/CopyView.h"
#include "ui/windows/StatusBar.h"

namespace tarvik {

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    MainWindow(Session& session, TerminalActions& actions, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The short title of the running program: the text the desktop shows for the window
    // where there is no room for the whole caption (a task bar, a window list).
    QString shortTitle() const { return windowIconText(); }

    StatusBar& statusBar() { return statusBar_; }
    QLabel* cursorBlock() const { return cursorBlock_; }
    TextLayerView* textView() const { return textView_; }
    OverlayView* overlayView() const { return overlayView_; }
    CopyView* copyView() const { return copyView_; }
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
    bool copyViewShown() const { return !copyView_->isHidden(); }

  signals:
    // The menu's CONNECT or DISCONNECT.
    void connectionToggleRequested();
    // The menu's "command window".
    void commandWindowRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab never moves the focus: it is a character for the device.
    bool focusNextPrevChild(bool next) override;

  private:
    void buildLayers(QPoint topLeft);
    void buildCursorBlock(QPoint topLeft);
    void buildCopyView(QPoint topLeft);
    void buildMenu();
    void wireTransferEntries();
    void wireSettingEntries();
    // The layers, the cursor block, the copy view and the window sized to the cell.
    void fitToCell();
    // A key released: the view's keys while the copy view shows, else the function keys
    // and the Alt shortcuts.
    void keyReleased(const QKeyEvent& event);

    void showBlink();
    void showCaption(LinkState state);
    void placeCursorBlock();
    StatusReading readStatus(LinkState state) const;

    // The cell under (x, y) of `sender`: the cursor's own cell for the cursor block.
    CellPos cellAt(QWidget* sender, int x, int y) const;
    Session& session_;
    TerminalActions& actions_;
    // The widgets before the status bar: its fields send events to this window's filter
    // while they are made, and the filter looks at these.
    QLabel* cursorBlock_ = nullptr;
    TextLayerView* textView_ = nullptr;
    OverlayView* overlayView_ = nullptr;
    CopyView* copyView_ = nullptr;
    ContextMenu* contextMenu_ = nullptr;
    StatusBar statusBar_;

    // Enter or Escape went down while the copy view showed.
    bool viewKeyDown_ = false;
    bool shownBlinkPhase_ = false;
    int shownLinkState_ = -1;  // none yet
};

}  // namespace tarvik
