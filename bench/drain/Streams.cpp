#include "bench/drain/Streams.h"

#include <cstdio>
#include <initializer_list>

#include "core/Grid.h"

namespace tarvik::bench {

namespace {

// splitmix64: small, fast and the same on every platform and standard library, which the
// standard distributions are not.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // An integer in [lo, hi], both included.
    int between(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }

    // True with the given chance in percent.
    bool chance(int percent) { return between(0, 99) < percent; }

  private:
    std::uint64_t state_;
};

class Writer {
  public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

    void byte(std::uint8_t b) { out_.push_back(b); }
    void text(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }
    void crlf() { text("\r\n"); }

    // CSI, the numbers separated by ";", and the final byte.
    void csi(char final, std::initializer_list<int> params = {}) {
        text("\x1b[");
        bool first = true;
        for (int p : params) {
            if (!first) byte(';');
            first = false;
            char digits[16];
            const int n = std::snprintf(digits, sizeof digits, "%d", p);
            text(std::string_view(digits, static_cast<std::size_t>(n)));
        }
        byte(static_cast<std::uint8_t>(final));
    }

  private:
    std::vector<std::uint8_t>& out_;
};

// Exactly `length` printable ASCII characters: words of letters with now and then a digit
// or a punctuation mark, one blank between words.
void words(Random& rng, Writer& w, int length) {
    static constexpr std::string_view kLetters = "etaoinshrdlcumwfgypbvkjxqz";
    static constexpr std::string_view kOther = "0123456789.,;:-()'\"!?/";
    int left = length;
    while (left > 0) {
        int word = rng.between(1, 10);
        if (word > left) word = left;
        for (int i = 0; i < word; ++i) {
            // Skewed towards the frequent letters, like text.
            const int pick = rng.between(0, 99);
            char ch;
            if (pick < 4) {
                ch = kOther[rng.next() % kOther.size()];
            } else {
                const std::size_t a = rng.next() % kLetters.size();
                const std::size_t b = rng.next() % kLetters.size();
                ch = kLetters[a < b ? a : b];
                if (pick < 8) ch = static_cast<char>(ch - 'a' + 'A');
            }
            w.byte(static_cast<std::uint8_t>(ch));
        }
        left -= word;
        if (left > 0) {
            w.byte(' ');
            --left;
        }
    }
}

void colours(Random& rng, Writer& w) {
    w.csi('m', {30 + rng.between(0, 7), 40 + rng.between(0, 7)});
}

void plainText(Random& rng, Writer& w) {
    words(rng, w, rng.between(40, 79));
    w.crlf();
}

// One step of an editor redrawing its screen. `col` follows the cursor column so that
// text runs stay within their row, as an editor's do.
void editorStep(Random& rng, Writer& w, int& col) {
    const int op = rng.between(0, 99);
    if (op < 3) {
        // Scroll a region the way an editor scrolls its text window: set the region, go
        // to its bottom row, add lines there with CR LF, then give the screen back.
        const int top = rng.between(1, 6);
        const int bottom = rng.between(18, kRows);
        w.csi('r', {top, bottom});
        w.csi('H', {bottom, 1});
        for (int n = rng.between(1, 6); n > 0; --n) {
            w.crlf();
            words(rng, w, rng.between(5, 60));
        }
        w.csi('r');
        col = 1;
        return;
    }
    if (op < 70 || col > kCols - 5) {
        const int row = rng.between(1, kRows);
        col = rng.between(1, kCols - 5);
        w.csi('H', {row, col});
    }
    const int rendition = rng.between(0, 99);
    if (rendition < 35) {
        colours(rng, w);
    } else if (rendition < 45) {
        w.csi('m', {0});
    } else if (rendition < 50) {
        w.csi('m', {1});
    }
    int run = rng.between(5, 60);
    if (run > kCols + 1 - col) run = kCols + 1 - col;
    words(rng, w, run);
    col += run;
    const int erase = rng.between(0, 99);
    if (erase < 15) {
        w.csi('K');
    } else if (erase < 19) {
        w.csi('K', {2});
    } else if (erase < 20) {
        w.csi('J');
    }
}

// One escape sequence or control byte; nothing that draws a character except the blanks
// that HT writes.
void controlStep(Random& rng, Writer& w) {
    switch (rng.between(0, 15)) {
        case 0:
            w.csi('A', {rng.between(1, 9)});
            break;
        case 1:
            w.csi('B', {rng.between(1, 9)});
            break;
        case 2:
            w.csi('C', {rng.between(1, 20)});
            break;
        case 3:
            w.csi('D', {rng.between(1, 20)});
            break;
        case 4:
            w.csi('A');
            break;
        case 5:
            w.csi('C');
            break;
        case 6:
            w.csi('H', {rng.between(1, kRows), rng.between(1, kCols)});
            break;
        case 7:
            w.csi('H');
            break;
        case 8:
            colours(rng, w);
            break;
        case 9:
            w.csi('m', {rng.between(0, 1)});
            break;
        case 10:
            w.csi('K');
            break;
        case 11:
            w.byte(8);
            break;  // BS
        case 12:
            w.byte(13);
            break;  // CR
        case 13:
            w.byte(10);
            break;  // LF
        case 14:
            w.byte(9);
            break;  // HT
        default:
            w.text("\r\n");
            break;
    }
}

// One screenful of a scroll region: set it, put the cursor on its bottom margin and fill
// it with lines, each of which scrolls the region by one row.
void regionScreenful(Random& rng, Writer& w) {
    const int top = rng.between(1, 4);
    const int bottom = rng.between(20, kRows);
    w.csi('r', {top, bottom});
    w.csi('H', {bottom, 1});
    for (int line = top; line <= bottom; ++line) {
        words(rng, w, rng.between(40, 79));
        w.crlf();
    }
}

}  // namespace

std::string_view StreamName(StreamKind kind) {
    switch (kind) {
        case StreamKind::PlainText:
            return "plain_text";
        case StreamKind::EditorMix:
            return "editor_mix";
        case StreamKind::ControlsOnly:
            return "controls_only";
        case StreamKind::RegionScroll:
            return "region_scroll";
    }
    return "unknown";
}

std::vector<std::uint8_t> MakeStream(StreamKind kind, std::uint64_t seed, std::size_t minBytes) {
    std::vector<std::uint8_t> out;
    out.reserve(minBytes + 4096);
    // Each kind gets its own sequence of numbers from the one seed.
    Random rng(seed ^ (0x51ed27a1ull * (static_cast<std::uint64_t>(kind) + 1)));
    Writer w(out);
    int col = 1;
    while (out.size() < minBytes) {
        switch (kind) {
            case StreamKind::PlainText:
                plainText(rng, w);
                break;
            case StreamKind::EditorMix:
                editorStep(rng, w, col);
                break;
            case StreamKind::ControlsOnly:
                controlStep(rng, w);
                break;
            case StreamKind::RegionScroll:
                regionScreenful(rng, w);
                break;
        }
    }
    return out;
}

std::span<const std::uint8_t> GetStream(StreamKind kind) {
    static const std::array<std::vector<std::uint8_t>, kAllStreams.size()> streams = [] {
        std::array<std::vector<std::uint8_t>, kAllStreams.size()> s;
        for (std::size_t i = 0; i < kAllStreams.size(); ++i)
            s[i] = MakeStream(kAllStreams[i], kDefaultSeed);
        return s;
    }();
    return streams[static_cast<std::size_t>(kind)];
}

}  // namespace tarvik::bench
