#include "core/Attributes.h"

#include "core/GlyphSource.h"

namespace tarvik {

void Attributes::ResetRendition() {
    DimFlag = false;
    ReverseFlag = false;
    StyleFlags = 0;
    CurrentFg = DefaultFg;
    CurrentBg = DefaultBg;
}

void Attributes::ApplySgr(int v) {
    if (v == 0) {
        ResetRendition();
    } else if (v == 1) {
        StyleFlags |= kStyleBold;
    } else if (v == 2) {
        DimFlag = true;
    } else if (v == 4) {
        StyleFlags |= kStyleUnderline;
    } else if (v == 7) {
        ReverseFlag = true;
    } else if (v >= 30 && v <= 37) {
        CurrentFg = v - 30;
    } else if (v == 39) {
        CurrentFg = DefaultFg;
    } else if (v >= 40 && v <= 47) {
        CurrentBg = v - 40;
    } else if (v == 49) {
        CurrentBg = DefaultBg;
    }
}

CellColours Attributes::CellRule() const {
    int textOffset = 8;
    int backOffset = 0;
    if (DimOption == 0) {
        textOffset = DimFlag ? 0 : 8;
    } else if (DimOption == 2) {
        backOffset = CurrentBg != 0 ? 8 : 0;
    }
    const auto text = static_cast<std::uint8_t>((CurrentFg | textOffset) & 15);
    const auto back = static_cast<std::uint8_t>((CurrentBg | backOffset) & 15);
    if (ReverseFlag) return {back, text, StyleFlags};
    return {text, back, StyleFlags};
}

}  // namespace tarvik
