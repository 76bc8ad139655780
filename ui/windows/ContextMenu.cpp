/*
 * Builds the popup menu once and afterwards changes only visibility, enabled state and check
 * marks. The constructor runs the build methods in the order the entries appear, and they store
 * the actions that bringUpToDate() later adjusts from a MenuState. That call belongs before the
 * menu opens, because entries that replace one another, such as CONNECT and DISCONNECT, exist side
 * by side from the start. Preset sizes, colours and dim modes are found by array position, so
 * captions, stored actions and values must keep the same order.
 */
#include "ui/windows/ContextMenu.h"

namespace tarvik {

namespace {

// In the order of kPresetSizes, which buildFontSizeMenu() reads at the same position.
constexpr const char* kFontSizeCaptions[] = {"  9pt  (640 x 288)", "12pt  (960 x 384)",
                                             "14pt  (800 x 432)"};
// Colour index 1 is at position 0, so WHITE at position 6 is index 7.
constexpr const char* kColourCaptions[] = {"Red",     "Green", "Yellow", "Blue",
                                           "Magenta", "Cyan",  "WHITE"};
// The position is the numeric value of the DimMode, as bringUpToDate() looks it up.
constexpr const char* kDimCaptions[] = {"enabled", "bright #1", "bright #2"};

// The group belongs to `parent`, while the actions put into it belong to their menu.
QActionGroup* radioGroup(QObject* parent, QActionGroup::ExclusionPolicy policy) {
    auto* group = new QActionGroup(parent);
    group->setExclusionPolicy(policy);
    return group;
}

QAction* radioItem(QMenu* menu, QActionGroup* group, const QString& name, const char* caption) {
    QAction* action = menu->addAction(QLatin1String(caption));
    action->setObjectName(name);
    action->setCheckable(true);
    group->addAction(action);
    return action;
}

}  // namespace

ContextMenu::ContextMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("contextMenu"));
    // QMenu shows no tool tips by default, and CONNECT has one.
    setToolTipsVisible(true);
    buildTransferEntries();
    addSeparator();
    buildFontSizeMenu();
    buildColourMenu();
    buildDimMenu();
    buildClearMenu();
    addSeparator();
    selectAndCopy_ = addNamed(this, "selectAndCopyAction", "select and copy");
    commandWindow_ = addNamed(this, "commandWindowAction", "command window");
    addSeparator();
    // TARVIK_VERSION has to be a string literal, as it is joined to the name at compile time.
    aboutLine_ = addNamed(this, "aboutLine", "Tarvik " TARVIK_VERSION);
}

QAction* ContextMenu::addNamed(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(QLatin1String(caption));
    action->setObjectName(QLatin1String(name));
    return action;
}

void ContextMenu::buildTransferEntries() {
    connect_ = addNamed(this, "connectAction", "CONNECT");
    connect_->setToolTip(QStringLiteral("connect to remote system"));
    disconnect_ = addNamed(this, "disconnectAction", "DISCONNECT");
    capture_ = addNamed(this, "captureAction", "LOG to file");
    stopCapture_ = addNamed(this, "stopCaptureAction", "STOP logging");
    pasteMenu_ = addMenu(QStringLiteral("paste"));
    pasteMenu_->setObjectName(QStringLiteral("pasteMenu"));
    pasteClipboard_ = addNamed(pasteMenu_, "pasteClipboardAction", "from clipboard");
    pasteFile_ = addNamed(pasteMenu_, "pasteFileAction", "from text file");
    cancelPaste_ = addNamed(this, "cancelPasteAction", "CANCEL paste");
}

void ContextMenu::buildFontSizeMenu() {
    fontSizeMenu_ = addMenu(QStringLiteral("font size"));
    fontSizeMenu_->setObjectName(QStringLiteral("fontSizeMenu"));
    // Optional: while a manual cell is in force no preset is checked.
    fontSizeGroup_ = radioGroup(this, QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // In such a group a click on the checked preset clears its mark; bringUpToDate() sets it again
    // from the state.
    for (std::size_t i = 0; i < fontSizes_.size(); ++i) {
        const int size = kPresetSizes[i];
        fontSizes_[i] = radioItem(fontSizeMenu_, fontSizeGroup_,
                                  QStringLiteral("fontSize%1").arg(size), kFontSizeCaptions[i]);
    }
    manualFont_ = addNamed(fontSizeMenu_, "manualFontAction", "manual");
}

void ContextMenu::buildColourMenu() {
    QMenu* menu = addMenu(QStringLiteral("font colour"));
    menu->setObjectName(QStringLiteral("colourMenu"));
    QActionGroup* group = radioGroup(this, QActionGroup::ExclusionPolicy::Exclusive);
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        // Position 3 gives index 4, the object name colour4 and the caption Blue.
        const int index = static_cast<int>(i) + 1;
        colours_[i] =
            radioItem(menu, group, QStringLiteral("colour%1").arg(index), kColourCaptions[i]);
    }
}

void ContextMenu::buildDimMenu() {
    QMenu* menu = addMenu(QStringLiteral("dimmable text"));
    menu->setObjectName(QStringLiteral("dimMenu"));
    QActionGroup* group = radioGroup(this, QActionGroup::ExclusionPolicy::Exclusive);
    for (std::size_t i = 0; i < dims_.size(); ++i) {
        dims_[i] = radioItem(menu, group, QStringLiteral("dim%1").arg(i), kDimCaptions[i]);
    }
}

void ContextMenu::buildClearMenu() {
    QMenu* menu = addMenu(QStringLiteral("clear"));
    menu->setObjectName(QStringLiteral("clearMenu"));
    clearOverlay_ = addNamed(menu, "clearOverlayAction", "GFX layer");
    clearText_ = addNamed(menu, "clearTextAction", "text layer");
    discardReceived_ = addNamed(menu, "discardReceivedAction", "ring buffer");
}

void ContextMenu::bringUpToDate(const MenuState& state) {
    connect_->setVisible(state.link == LinkState::Offline);
    disconnect_->setVisible(state.link != LinkState::Offline);
    // While the link is Checking, DISCONNECT is visible but cannot be chosen.
    disconnect_->setEnabled(state.link != LinkState::Checking);
    capture_->setVisible(!state.capturing);
    stopCapture_->setVisible(state.capturing);
    // A submenu's entry is shown or hidden through its menuAction(); setVisible() on the QMenu
    // would act on the popup itself.
    pasteMenu_->menuAction()->setVisible(!state.pasting);
    cancelPaste_->setVisible(state.pasting);

    // A size of 0 matches no preset and leaves the three unchecked. setChecked() emits toggled()
    // but not triggered(), so a slot on triggered() does not run when the marks are refreshed.
    for (std::size_t i = 0; i < fontSizes_.size(); ++i) {
        fontSizes_[i]->setChecked(state.presetFontSize == kPresetSizes[i]);
    }
    manualFont_->setVisible(state.shiftHeld);
    // An index outside 1..7 leaves the previous mark in place. Checking one colour unchecks the
    // old one through the exclusive group, so no loop is needed here.
    if (state.defaultColour >= 1 && state.defaultColour <= 7) {
        colours_[static_cast<std::size_t>(state.defaultColour - 1)]->setChecked(true);
    }
    // A negative value would turn into a huge one in the cast, so the single comparison guards
    // both ends of the array.
    const auto dim = static_cast<std::size_t>(state.dimMode);
    if (dim < dims_.size()) dims_[dim]->setChecked(true);
}

}  // namespace tarvik
