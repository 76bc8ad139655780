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
#include "core/Host.h"
#include "core/Terminal.h"
#include "escape/MouseReporter.h"
#include "serial/SerialLink.h"
#include "transfer/PasteSender.h"
#include "ui/GlyphAtlas.h"
#include "ui/windows/LayerViews.h"
#include "ui/windows/UiServices.h"

namespace tarvik {

class TForm2;
class TForm3;
class TUSBcheckThread;
class DeviceChangeMonitor;

// The three settings start-up reads; a value that is missing or not accepted leaves the
// built-in one.
struct StartupSettings {
    int FontSize = 9;
    int DefaultFG = 7;
    int DimOption = 0;
};
StartupSettings ReadStartupSettings();

class TForm1 : public QWidget, private TerminalHost {
    Q_OBJECT
  public:
    struct Options {
        // Tests drive the handlers themselves on a fake clock.
        bool startTimers = true;
        // Tests leave the system's device notifications out.
        bool watchDevices = true;
    };

    TForm1(UiServices& services, const Clock& clock, Options options, QWidget* parent = nullptr);
    TForm1(UiServices& services, const Clock& clock) : TForm1(services, clock, Options{}) {}
    ~TForm1() override;

    // The two windows created after this one.
    void setSecondaryWindows(TForm2* commandWindow, TForm3* connectDialog);

    // Handlers.
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void WMDeviceChange();
    void FormClose();
    void FormKeyPress(std::uint8_t key);
    void KeyDownMessage(int virtualKey);
    void FormKeyUp(int& virtualKey, bool shift, bool alt);
    void FormMouseDown(QWidget* sender, Qt::MouseButton button, int x, int y);
    void FormMouseMove(QWidget* sender, int x, int y);
    void FormMouseWheel(int delta);
    void PopupMenu1Popup();
    void Item1Click();
    void Item9Click();
    bool ChoosePort(QString& choice);
    QStringList ListSerialPorts();

    Terminal& terminal() { return *terminal_; }
    SerialLink& link() { return *link_; }
    const GlyphAtlas& glyphs() const { return *atlas_; }
    int cellWidth() const { return atlas_->cellWidth(); }
    int cellHeight() const { return atlas_->cellHeight(); }

    // The short title of the running program, the counterpart of a task-bar button's text.
    QString ApplicationTitle;

    std::array<QLabel*, 8> labels() const {
        return {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8};
    }
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Cursor;
    TextLayerView* Image1 = nullptr;
    OverlayView* Image2 = nullptr;
    QPlainTextEdit* Memo1;
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* Timer3;
    QTimer* Timer4;
    QMenu* PopupMenu1;
    QAction* Item1A;
    QAction* item1B;
    QAction* Item9;

    bool BlinkPhase = false;
    bool ShownBlinkPhase = false;
    int ShownLinkState = -1;
    std::uint8_t LastKey = 0;
    bool LoggingOn = false;  // the capture file sets it while a capture runs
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
    void FormCreate(Options options);
    QLabel* makeLabel(const char* name, int left, const char* caption, const char* hint,
                      int fixedWidth);
    void setLabelText(QLabel* label, const std::string& text);
    void setLabelColour(QLabel* label, std::uint32_t rgb);
    void setVisibleIfChanged(QWidget* widget, bool visible);
    void refreshLayers();
    void updateStatus();
    // Sends a text to the device if the link is Online, no paste runs and it is not empty.
    void sendIfAllowed(std::string_view text);

    bool SerialWrite(std::span<const std::uint8_t> bytes) override;
    void Beep(int frequencyHz, int durationMs) override;
    void ShowMessage(const std::string& text) override;

    UiServices& services_;
    const Clock& clock_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unique_ptr<Terminal> terminal_;
    std::unique_ptr<SerialLink> link_;
    std::unique_ptr<TUSBcheckThread> checkThread_;
    DeviceChangeMonitor* deviceMonitor_ = nullptr;
    TForm2* commandWindow_ = nullptr;
    TForm3* connectDialog_ = nullptr;
    bool closed_ = false;
};

}  // namespace tarvik
