#include "ui/session/TerminalActions.h"

#include <QFontInfo>
#include <memory>

#include "ui/render/GlyphAtlas.h"

namespace tarvik {

namespace {

constexpr int kMaxCellWidth = 32;

}  // namespace

TerminalActions::TerminalActions(Session& session, Settings& settings, UiServices& services,
                                 TransferFlow& transfer)
    : session_(session), settings_(settings), services_(services), transfer_(transfer) {}

void TerminalActions::setPresetFont(int size) {
    std::unique_ptr<GlyphAtlas> atlas = GlyphAtlas::forPreset(size);
    if (atlas == nullptr) return;
    session_.setCellFont(std::move(atlas), size);
    settings_.saveFontSize(size);
}

void TerminalActions::setManualFont() {
    const GlyphAtlas& current = session_.glyphs();
    // A font dialog picks the face by its style name; without one it takes the family's
    // first face, which may be an oblique one. It starts on the face the cells are drawn in.
    QFont initial = current.font();
    initial.setStyleName(QFontInfo(initial).styleName());
    const std::optional<QFont> font = services_.chooseFont(initial);
    if (!font) return;
    QString answer = QString::number(current.cellWidth());
    if (!services_.askText(QStringLiteral("CELL WIDTH"), QStringLiteral("enter cell width (1..32)"),
                           answer)) {
        return;
    }
    bool isNumber = false;
    const int width = answer.trimmed().toInt(&isNumber);
    std::unique_ptr<GlyphAtlas> atlas;
    if (isNumber && width != 0 && width >= -kMaxCellWidth && width <= kMaxCellWidth) {
        const CharacterSet set = width < 0 ? CharacterSet::Oem : CharacterSet::Latin1;
        atlas = GlyphAtlas::forWidth(*font, width < 0 ? -width : width, set);
    }
    // Without a new atlas the font stays, but the layers are still sized and cleared.
    session_.setCellFont(std::move(atlas), 0);
}

void TerminalActions::setDefaultColour(int index) {
    session_.terminal().setDefaultColour(index);
    settings_.saveDefaultColour(index);
}

void TerminalActions::setDimMode(DimMode mode) {
    session_.terminal().setDimMode(mode);
    settings_.saveDimMode(static_cast<int>(mode));
}

void TerminalActions::clearOverlay() {
    session_.terminal().clearOverlay();
    session_.showChanges();
}

void TerminalActions::clearText() {
    session_.terminal().clearText();
    session_.showChanges();
}

void TerminalActions::discardReceived() {
    session_.terminal().discardReceived();
    session_.showChanges();
}

void TerminalActions::reset() {
    session_.reset();
    session_.showChanges();
}

void TerminalActions::requestBreak() {
    session_.link().requestBreak();
    // The break step runs on the poll, which then ticks until the break is over.
    session_.showChanges();
}

void TerminalActions::addLogSeparator() {
    session_.terminal().log().addSeparator();
    session_.showChanges();
}

}  // namespace tarvik
