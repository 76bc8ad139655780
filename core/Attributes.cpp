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

}  // namespace tarvik
