/*
 * Applies SGR values, one per call, to the state that cells drawn later take their colours and
 * style from.
 */
#include "core/Attributes.h"

#include "core/GlyphSource.h"

namespace tarvik {

void Attributes::resetRendition() {
    dim = false;
    reverse = false;
    styleFlags = 0;
    currentFg = defaultFg;
    currentBg = defaultBg;
}

void Attributes::applySgr(int v) {
    if (v == 0) {
        resetRendition();
    } else if (v == 1) {
        styleFlags |= kStyleBold;
    } else if (v == 2) {
        dim = true;
    } else if (v == 4) {
        styleFlags |= kStyleUnderline;
    } else if (v == 7) {
        reverse = true;
    } else if (v >= 30 && v <= 37) {
        // 31 stores 1, a dark palette index; cellColours() adds the bright offset later, from dim
        // and dimMode, not from bold.
        currentFg = v - 30;
    } else if (v == 39) {
        currentFg = defaultFg;
    } else if (v >= 40 && v <= 47) {
        currentBg = v - 40;
    } else if (v == 49) {
        currentBg = defaultBg;
    }
}

}  // namespace tarvik
