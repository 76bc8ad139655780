// The font of the status texts in both windows: Courier New, 11 pixels high, or the
// system's closest fixed-pitch face where that is not installed.
#pragma once

#include <QFont>

namespace tarvik {

inline QFont statusFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    return font;
}

}  // namespace tarvik
