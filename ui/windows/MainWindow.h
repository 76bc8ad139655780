// The main window: the text layer with the graphics overlay above it, the blinking cursor
// block, the status line across the top, the popup menu, and the four timers that drive
// everything. It turns Qt's events into the terminal's handlers.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/Clock.h"
#include "input/MouseReporter.h"
#include "serial/SerialLink.h"
#include "terminal/Terminal.h"
#include "transfer/PasteSender.h"
#include "ui/render/GlyphAtlas.h"
#include "ui/render/LayerViews.h"
#include "ui/windows/UiServices.h"

namespace tarvik {

class CommandLogWindow;
class ConnectDialog;
class UnplugWatch;
class DeviceChangeMonitor;

// The three settings start-up reads; a value that is missing or not accepted leaves the
// built-in one.
struct StartupSettings {
    int fontSize = 9;
    int defaultFg = 7;
    int dimMode = 0;
};
StartupSettings readStartupSettings();

class MainWindow : public QWidget, private TerminalEvents {
    Q_OBJECT
  public:
    struct Options {
        // Tests drive the handlers themselves on a fake clock.
        bool startTimers = true;
        // Tests leave the system's device notifications out.
        bool watchDevices = true;
    };

    MainWindow(UiServices& services, const Clock& clock, Options options,
               QWidget* parent = nullptr);
    MainWindow(UiServices& services, const Clock& clock) : MainWindow(services, clock, Options{}) {}
    ~MainWindow() override;

    // The two windows created after this one.
    void setSecondaryWindows(CommandLogWindow* commandWindow, ConnectDialog* connectDialog);

    // Handlers.
    void onPollTick();
    void onDrainTick();
    void onPasteTick();
    void onDevicesSettled();
    void onDeviceChanged();
    void shutDown();
    void onTypedByte(std::uint8_t key);
    void onKeyDown(int virtualKey);
    void onKeyUp(int& virtualKey, bool shift, bool alt);
    void onMousePress(QWidget* sender, Qt::MouseButton button, int x, int y);
    void onMouseMove(QWidget* sender, int x, int y);
    void onWheel(int delta);
    void updateContextMenu();
    void toggleConnection();
    void showCommandWindow();
    bool choosePort(QString& choice);
    QStringList listSerialPorts();

    Terminal& terminal() { return *terminal_; }
    SerialLink& link() { return *link_; }
    const GlyphAtlas& glyphs() const { return *atlas_; }
    int cellWidth() const { return atlas_->cellWidth(); }
    int cellHeight() const { return atlas_->cellHeight(); }

    // The short title of the running program, the counterpart of a task-bar button's text.
    QString shortTitle;

    std::array<QLabel*, 8> labels() const {
        return {positionLabel, rxAgeLabel,   txAgeLabel, ringFillLabel,
                onlineLabel,   loggingLabel, pasteLabel, mouseCellLabel};
    }
    QLabel* positionLabel;
    QLabel* rxAgeLabel;
    QLabel* txAgeLabel;
    QLabel* ringFillLabel;
    QLabel* onlineLabel;
    QLabel* loggingLabel;
    QLabel* pasteLabel;
    QLabel* mouseCellLabel;
    QLabel* cursorBlock;
    TextLayerView* textView = nullptr;
    OverlayView* overlayView = nullptr;
    QPlainTextEdit* copyView;
    QTimer* pollTimer;
    QTimer* drainTimer;
    QTimer* pasteTimer;
    QTimer* settleTimer;
    QMenu* contextMenu;
    QAction* connectAction;
    QAction* disconnectAction;
    QAction* commandWindowAction;

    bool blinkPhase = false;
    bool shownBlinkPhase = false;
    int shownLinkState = -1;
    std::uint8_t lastKey = 0;
    bool loggingOn = false;  // the capture file sets it while a capture runs
    PasteSender paste;
    MouseReporter mouse;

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
    void buildLayout(Options options);
    QLabel* makeLabel(const char* name, int left, const char* caption, const char* hint,
                      int fixedWidth);
    void setLabelText(QLabel* label, const std::string& text);
    void setLabelColour(QLabel* label, std::uint32_t rgb);
    void setVisibleIfChanged(QWidget* widget, bool visible);
    void refreshLayers();
    void updateStatus();
    // Sends a text to the device if the link is Online, no paste runs and it is not empty.
    void sendIfAllowed(std::string_view text);

    bool sendToDevice(std::span<const std::uint8_t> bytes) override;
    void bell() override;
    void showMessage(const std::string& text) override;

    UiServices& services_;
    const Clock& clock_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<Terminal> terminal_;
    // Until the link reports through events of its own, it writes these, and
    // takeLinkNotes passes what changed on to the terminal.
    void takeLinkNotes();
    void readIntoTerminal();
    PendingError linkMessage_;
    TickCounters linkTicks_;
    TickCounters linkTicksTaken_;
    std::unique_ptr<SerialLink> link_;
    std::unique_ptr<UnplugWatch> checkThread_;
    DeviceChangeMonitor* deviceMonitor_ = nullptr;
    CommandLogWindow* commandWindow_ = nullptr;
    ConnectDialog* connectDialog_ = nullptr;
    bool closed_ = false;
};

}  // namespace tarvik
