// The main window: the status line across the top, under it the text layer with the
// graphics overlay above it and the blinking cursor block, the select-and-copy view, and
// the popup menu. It shows a Session and passes the user's keys and mouse to it; it owns
// none of the session's parts.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>
#include <cstdint>

#include "input/MouseReporter.h"
#include "serial/SerialLink.h"
#include "ui/render/LayerViews.h"
#include "ui/session/Session.h"
#include "ui/windows/StatusBar.h"

namespace tarvik {

class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The short title of the running program: the text the desktop shows for the window
    // where there is no room for the whole caption (a task bar, a window list).
    QString shortTitle() const { return windowIconText(); }

    StatusBar& statusBar() { return statusBar_; }
    QLabel* cursorBlock() const { return cursorBlock_; }
    TextLayerView* textView() const { return textView_; }
    OverlayView* overlayView() const { return overlayView_; }
    QPlainTextEdit* copyView() const { return copyView_; }
    QMenu* contextMenu() const { return contextMenu_; }
    QAction* connectAction() const { return connectAction_; }
    QAction* disconnectAction() const { return disconnectAction_; }
    QAction* commandWindowAction() const { return commandWindowAction_; }
    QAction* logAction() const { return logAction_; }
    QAction* stopLogAction() const { return stopLogAction_; }
    QAction* pasteMenuAction() const { return pasteMenuAction_; }
    QAction* pasteClipboardAction() const { return pasteClipboardAction_; }
    QAction* pasteFileAction() const { return pasteFileAction_; }
    QAction* cancelPasteAction() const { return cancelPasteAction_; }

    // The status line, the caption and the cursor block, from one reading of the session.
    void showStatus();
    // The layers' new pixels, and the overlay shown or hidden.
    void showLayers();
    // The popup menu's entries for the link, capture and paste states as they are now.
    void updateContextMenu();

  signals:
    // The menu's CONNECT or DISCONNECT.
    void connectionToggleRequested();
    // The menu's "command window".
    void commandWindowRequested();
    // The menu's "LOG to file" or "STOP logging".
    void captureToggleRequested();
    // The menu's "paste" entries and "CANCEL paste".
    void pasteFromClipboardRequested();
    void pasteFromFileRequested();
    void pasteCancelRequested();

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
    void buildTransferEntries();

    void showBlink();
    void showCaption(LinkState state);
    void placeCursorBlock();
    StatusReading readStatus(LinkState state) const;

    // The cell under (x, y) of `sender`: the cursor's own cell for the cursor block.
    CellPos cellAt(QWidget* sender, int x, int y) const;
    // While the select-and-copy view is up, keys go to it and not to the device.
    bool copyViewShown() const { return !copyView_->isHidden(); }

    Session& session_;
    // The widgets before the status bar: its fields send events to this window's filter
    // while they are made, and the filter looks at these.
    QLabel* cursorBlock_ = nullptr;
    TextLayerView* textView_ = nullptr;
    OverlayView* overlayView_ = nullptr;
    QPlainTextEdit* copyView_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* connectAction_ = nullptr;
    QAction* disconnectAction_ = nullptr;
    QAction* commandWindowAction_ = nullptr;
    QAction* logAction_ = nullptr;
    QAction* stopLogAction_ = nullptr;
    QAction* pasteMenuAction_ = nullptr;
    QAction* pasteClipboardAction_ = nullptr;
    QAction* pasteFileAction_ = nullptr;
    QAction* cancelPasteAction_ = nullptr;
    StatusBar statusBar_;

    bool shownBlinkPhase_ = false;
    int shownLinkState_ = -1;  // none yet
};

}  // namespace tarvik
