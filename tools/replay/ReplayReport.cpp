/*
 * Renders the terminal's final state either as one JSON object or as the screen alone in readable
 * text. Both forms take the screen from gridRow(), which gives views into the terminal's own grid,
 * and neither changes the terminal. The JSON form hands whole rows to the writer, while the
 * readable form trims and converts them.
 */
#include "tools/replay/ReplayReport.h"

#include "core/Cp437.h"
#include "tools/replay/Json.h"

namespace tarvik::replay {

namespace {

// `row` counts from 1 and the rows lie one after another, so row 3 starts at 2 * kCols. Nothing is
// copied: the view must not outlive the grid.
std::string_view gridRow(const Terminal& t, int row) {
    return {reinterpret_cast<const char*>(t.screen().grid().data()) + (row - 1) * TextScreen::kCols,
            static_cast<std::size_t>(TextScreen::kCols)};
}

}  // namespace

std::string reportJson(const Terminal& t, std::string_view sent, std::uint64_t sentTotal) {
    JsonWriter j;
    j.beginObject();

    j.key("screen").beginArray();
    for (int r = 1; r <= TextScreen::kRows; ++r) j.bytes(gridRow(t, r));
    j.endArray();

    j.key("cursor").beginObject();
    j.key("row").number(t.screen().cursorRow()).key("col").number(t.screen().cursorCol());
    j.endObject();

    j.key("margins").beginObject();
    j.key("top").number(t.screen().marginTop()).key("bottom").number(t.screen().marginBottom());
    j.endObject();

    const Attributes& a = t.attributes();
    j.key("attrs").beginObject();
    j.key("fg").number(a.currentFg).key("bg").number(a.currentBg);
    j.key("bold").boolean((a.styleFlags & kStyleBold) != 0);
    j.key("underline").boolean((a.styleFlags & kStyleUnderline) != 0);
    j.key("dim").boolean(a.dim).key("reverse").boolean(a.reverse);
    j.endObject();

    j.key("mouse").beginObject();
    j.key("reporting")
        .boolean(t.mouseReporting())
        .key("mode")
        .number(static_cast<int>(t.mouseEncoding()));
    j.endObject();

    j.key("overlay").beginObject();
    j.key("visible").boolean(t.overlayVisible());
    j.key("width").number(t.overlay().width()).key("height").number(t.overlay().height());
    j.endObject();

    j.key("sent").bytes(
        hexBytes({reinterpret_cast<const std::uint8_t*>(sent.data()), sent.size()}));
    j.key("sent_total").number(static_cast<long long>(sentTotal));
    // `sent` may be only the kept start: 5 bytes kept of 8 sent gives true, 8 of 8 gives false.
    j.key("sent_cut").boolean(sentTotal > sent.size());

    j.key("log").beginArray();
    for (const CommandLog::Line& line : t.log().lines()) j.bytes(line);
    j.endArray();

    j.key("last_shown_char").number(t.screen().lastShownChar());

    j.endObject();
    return j.text();
}

std::string readableScreen(const Terminal& t) {
    std::string out;
    for (int r = 1; r <= TextScreen::kRows; ++r) {
        std::string_view row = gridRow(t, r);
        // "ab" with blanks behind it finds position 1 and keeps 2 bytes. In a blank row nothing is
        // found, and npos + 1 wraps to 0, which leaves an empty line.
        row = row.substr(0, row.find_last_not_of(' ') + 1);
        for (char c : row) {
            const auto b = static_cast<std::uint8_t>(c);
            if (b < 32 || b == 127) {
                out += '.';
            } else {
                appendUtf8(out, cp437ToUnicode(b));
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace tarvik::replay
