// The window's popup menu, every user action other than typing, clicking and the Alt
// shortcuts, in this order:
//
//   CONNECT / DISCONNECT, LOG to file / STOP logging, paste (from clipboard, from text
//   file) / CANCEL paste, -, font size (three presets, "manual" only with Shift held),
//   font colour (seven), dimmable text (three), clear (GFX layer, text layer, ring
//   buffer), -, select and copy, command window, -, the program's name and version.
//
// It only shows entries and marks; whoever owns it connects the entries to their actions.
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <array>

#include "core/Attributes.h"
#include "serial/SerialLink.h"

namespace tarvik {

// What decides the entries shown, enabled and checked, read as the menu opens.
struct MenuState {
    LinkState link = LinkState::Offline;
    bool capturing = false;
    bool pasting = false;
    int presetFontSize = 9;  // 0 while a manual cell is in force
    bool shiftHeld = false;
    int defaultColour = 7;  // 1..7
    DimMode dimMode = DimMode::Enabled;
};

class ContextMenu : public QMenu {
  public:
    static constexpr std::array<int, 3> kPresetSizes = {9, 12, 14};

    explicit ContextMenu(QWidget* parent);

    // Visibility, enabled state and check marks for `state`; nothing else changes.
    void bringUpToDate(const MenuState& state);

    QAction* connectAction() const { return connect_; }
    QAction* disconnectAction() const { return disconnect_; }
    QAction* captureAction() const { return capture_; }
    QAction* stopCaptureAction() const { return stopCapture_; }
    QAction* pasteMenuAction() const { return pasteMenu_->menuAction(); }
    QAction* pasteClipboardAction() const { return pasteClipboard_; }
    QAction* pasteFileAction() const { return pasteFile_; }
    QAction* cancelPasteAction() const { return cancelPaste_; }
    QMenu* fontSizeMenu() const { return fontSizeMenu_; }
    const std::array<QAction*, 3>& fontSizeActions() const { return fontSizes_; }
    QAction* manualFontAction() const { return manualFont_; }
    const std::array<QAction*, 7>& colourActions() const { return colours_; }
    const std::array<QAction*, 3>& dimActions() const { return dims_; }
    QAction* clearOverlayAction() const { return clearOverlay_; }
    QAction* clearTextAction() const { return clearText_; }
    QAction* discardReceivedAction() const { return discardReceived_; }
    QAction* selectAndCopyAction() const { return selectAndCopy_; }
    QAction* commandWindowAction() const { return commandWindow_; }
    QAction* aboutLine() const { return aboutLine_; }

  private:
    QAction* addNamed(QMenu* menu, const char* name, const char* caption);
    void buildTransferEntries();
    void buildFontSizeMenu();
    void buildColourMenu();
    void buildDimMenu();
    void buildClearMenu();

    QAction* connect_ = nullptr;
    QAction* disconnect_ = nullptr;
    QAction* capture_ = nullptr;
    QAction* stopCapture_ = nullptr;
    QMenu* pasteMenu_ = nullptr;
    QAction* pasteClipboard_ = nullptr;
    QAction* pasteFile_ = nullptr;
    QAction* cancelPaste_ = nullptr;
    QMenu* fontSizeMenu_ = nullptr;
    QActionGroup* fontSizeGroup_ = nullptr;
    std::array<QAction*, 3> fontSizes_{};
    QAction* manualFont_ = nullptr;
    std::array<QAction*, 7> colours_{};
    std::array<QAction*, 3> dims_{};
    QAction* clearOverlay_ = nullptr;
    QAction* clearText_ = nullptr;
    QAction* discardReceived_ = nullptr;
    QAction* selectAndCopy_ = nullptr;
    QAction* commandWindow_ = nullptr;
    QAction* aboutLine_ = nullptr;
};

}  // namespace tarvik
