#include "tools/replay/ReplayReport.h"

#include "tools/replay/Json.h"
#include "ui/Cp437.h"

namespace tarvik::replay {

namespace {

std::string_view gridRow(const Terminal& t, int row) {
    return {reinterpret_cast<const char*>(t.screen.TextGrid.data()) + (row - 1) * TextScreen::kCols,
            static_cast<std::size_t>(TextScreen::kCols)};
}

}  // namespace

std::string ReportJson(const Terminal& t, std::string_view sent) {
    JsonWriter j;
    j.beginObject();

    j.key("screen").beginArray();
    for (int r = 1; r <= TextScreen::kRows; ++r) j.bytes(gridRow(t, r));
    j.endArray();

    j.key("cursor").beginObject();
    j.key("row").number(t.screen.CursorRow).key("col").number(t.screen.CursorCol);
    j.endObject();

    j.key("margins").beginObject();
    j.key("top").number(t.screen.MarginTop).key("bottom").number(t.screen.MarginBottom);
    j.endObject();

    const Attributes& a = t.attrs;
    j.key("attrs").beginObject();
    j.key("fg").number(a.CurrentFg).key("bg").number(a.CurrentBg);
    j.key("bold").boolean((a.StyleFlags & kStyleBold) != 0);
    j.key("underline").boolean((a.StyleFlags & kStyleUnderline) != 0);
    j.key("dim").boolean(a.DimFlag).key("reverse").boolean(a.ReverseFlag);
    j.endObject();

    j.key("mouse").beginObject();
    j.key("reporting").boolean(t.escape.MouseReporting).key("mode").number(t.escape.MouseMode);
    j.endObject();

    j.key("overlay").beginObject();
    j.key("visible").boolean(t.OverlayVisible);
    j.key("width").number(t.gfx.GfxWidth()).key("height").number(t.gfx.GfxHeight());
    j.endObject();

    j.key("sent").bytes(
        HexBytes({reinterpret_cast<const std::uint8_t*>(sent.data()), sent.size()}));

    j.key("log").beginArray();
    for (const CommandLog::Line& line : t.log.lines()) j.bytes(line);
    j.endArray();

    j.key("last_shown_char").number(t.screen.LastShownChar);

    j.endObject();
    return j.text();
}

std::string ReadableScreen(const Terminal& t) {
    std::string out;
    for (int r = 1; r <= TextScreen::kRows; ++r) {
        std::string_view row = gridRow(t, r);
        row = row.substr(0, row.find_last_not_of(' ') + 1);
        for (char c : row) {
            const auto b = static_cast<std::uint8_t>(c);
            if (b < 32 || b == 127) {
                out += '.';
            } else {
                AppendUtf8(out, Cp437ToUnicode(b));
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace tarvik::replay
