#include "ui/render/GlyphAtlas.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <new>
#include <string_view>

#include "core/CellGraphics.h"
#include "core/Cp437.h"

namespace tarvik {

namespace {

constexpr std::uint32_t kInk = 0xFFFFFFFFu;

bool haveGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The font as the masks want it: every pixel either ink or not, hinted to the pixel grid.
QFont maskFont(QFont font, bool bold) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    font.setUnderline(false);
    if (bold && !font.styleName().isEmpty()) {
        // A face named by its style ("Book", as a font dialog names it) would stand for
        // the bold text too: the bold face of the same slant is asked for instead.
        const bool italic = QFontInfo(font).italic();
        font.setStyleName(QString());
        font.setItalic(italic);
    }
    font.setBold(bold);
    return font;
}

// A black square to render one character into, white on black, with its pen origin
// (left end of the baseline) well inside so that nothing the font draws is cut off.
class Scratch {
  public:
    explicit Scratch(int reach)
        : size_(4 * reach),
          originX_(reach),
          originY_(2 * reach),
          image_(size_, size_, QImage::Format_RGB32) {}

    // Renders `ch`; returns its ink box relative to the pen origin (empty for no ink).
    QRect render(const QFont& font, char32_t ch) {
        image_.fill(Qt::black);
        {
            QPainter painter(&image_);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QPoint(originX_, originY_), QString(QChar(static_cast<char16_t>(ch))));
        }
        QRect box;
        for (int y = 0; y < size_; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            for (int x = 0; x < size_; ++x) {
                if (qGreen(line[x]) >= 128) box |= QRect(x - originX_, y - originY_, 1, 1);
            }
        }
        return box;
    }

    // Whether the pixel at (x, y) from the pen origin is ink, after the last render.
    bool ink(int x, int y) const {
        x += originX_;
        y += originY_;
        if (x < 0 || y < 0 || x >= size_ || y >= size_) return false;
        return qGreen(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]) >= 128;
    }

  private:
    int size_;
    int originX_;
    int originY_;
    QImage image_;
};

int reachFor(const QFont& font, int w, int h) {
    return std::max({w, h, font.pixelSize(), QFontMetrics(font).height(), 8});
}

// The box around the ink of the printable ASCII characters in the plain and the bold
// face: the text the cell layout is made for.
QRect asciiInk(const QFont& font, int w, int h) {
    const QFont plain = maskFont(font, false);
    const QFont bold = maskFont(font, true);
    Scratch scratch(reachFor(font, w, h));
    QRect box;
    for (char32_t ch = 33; ch < 127; ++ch) {
        box |= scratch.render(plain, ch);
        box |= scratch.render(bold, ch);
    }
    return box;
}

// The box around the ink of a few characters that reach furthest in most faces, in the
// plain face only: a tall bar, the underscore, wide capitals. It lies inside asciiInk's
// box, so a size at which these do not fit the cell is one at which the whole set does
// not; it takes one face and five characters to find that out instead of two faces and
// 188 characters.
QRect reachingInk(const QFont& font, int w, int h) {
    const QFont plain = maskFont(font, false);
    Scratch scratch(reachFor(font, w, h));
    QRect box;
    for (const char ch : std::string_view("|_WM@")) {
        box |= scratch.render(plain, static_cast<char32_t>(ch));
    }
    return box;
}

bool fits(const QRect& ink, int w, int h) {
    return ink.width() <= w && ink.height() <= h;
}

// How far to move [lo, hi] so that it lies inside [0, size): not at all when it does;
// onto the cell when there is room; centred over the cell when it is too big.
int fitShift(int lo, int hi, int size) {
    if (hi - lo + 1 > size) return (size - (hi - lo + 1)) / 2 - lo;
    if (lo < 0) return -lo;
    if (hi >= size) return size - 1 - hi;
    return 0;
}

// Underline thickness: one row for the 12-pixel cell, two from 18 pixels.
int underlineRows(int h) {
    return std::max(1, h / 9);
}

}  // namespace

std::optional<CellSize> GlyphAtlas::presetCell(int fontSize) {
    switch (fontSize) {
        case 9:
            return CellSize{8, 12};
        case 12:
            return CellSize{12, 16};
        case 14:
            return CellSize{10, 18};
        default:
            return std::nullopt;
    }
}

QString GlyphAtlas::presetFamily() {
    const QString terminal = QStringLiteral("Terminal");
    return QFontDatabase::families().contains(terminal) ? terminal
                                                        : QStringLiteral("DejaVu Sans Mono");
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::forPreset(int fontSize) {
    const std::optional<CellSize> cell = presetCell(fontSize);
    if (!cell || !haveGuiApplication()) return nullptr;
    const int w = cell->width;
    const int h = cell->height;
    QFont font(presetFamily());
    // The largest pixel size up to twice the cell's height whose ASCII glyphs, plain and
    // bold, fit the cell (1 when none does). A few characters rule out a size that is too
    // big; only a size they fit is tried whole.
    const auto fitsAt = [&](int px) {
        font.setPixelSize(px);
        return fits(reachingInk(font, w, h), w, h) && fits(asciiInk(font, w, h), w, h);
    };
    const int largest = 2 * h;
    // Every size tried leaves a font engine in Qt's cache for the rest of the run: the
    // search starts from the size that the reaching characters' ink at the cell's height
    // scales to, and walks from there only as far as the answer, instead of down from
    // the largest size.
    font.setPixelSize(h);
    const QRect probe = reachingInk(font, w, h);
    int pixelSize = largest;
    if (!probe.isEmpty()) {
        const double scale = std::min(static_cast<double>(w) / probe.width(),
                                      static_cast<double>(h) / probe.height());
        pixelSize = std::clamp(static_cast<int>(h * scale), 2, largest);
    }
    if (fitsAt(pixelSize)) {
        while (pixelSize < largest && fitsAt(pixelSize + 1)) ++pixelSize;
    } else {
        do {
            --pixelSize;
        } while (pixelSize > 1 && !fitsAt(pixelSize));
    }
    font.setPixelSize(pixelSize);
    return Render(font, w, h);
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::blankPreset(int fontSize) {
    const std::optional<CellSize> cell = presetCell(fontSize);
    if (!cell) return nullptr;
    return std::unique_ptr<GlyphAtlas>(
        new GlyphAtlas(QFont(), cell->width, cell->height, CharacterSet::Oem, false));
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::Render(const QFont& font, int cellWidth, int cellHeight,
                                               CharacterSet set) {
    if (cellWidth <= 0 || cellHeight <= 0 || !haveGuiApplication()) return nullptr;
    return std::unique_ptr<GlyphAtlas>(new GlyphAtlas(font, cellWidth, cellHeight, set, true));
}

std::unique_ptr<GlyphAtlas> GlyphAtlas::forWidth(const QFont& font, int cellWidth,
                                                 CharacterSet set) {
    if (!haveGuiApplication()) return nullptr;
    return Render(font, cellWidth, QFontMetrics(font).height(), set);
}

namespace {

// Memory of its own from the system, in whole pages that stay untouched, and so not
// resident, until written.
std::size_t pageBytes() {
#ifdef _WIN32
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwPageSize;
#else
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

void* takePages(std::size_t bytes) {
#ifdef _WIN32
    void* pages = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr) throw std::bad_alloc();
#else
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
#endif
    return pages;
}

}  // namespace

void GlyphAtlas::PagesDeleter::operator()(std::uint32_t* p) const {
#ifdef _WIN32
    VirtualFree(p, 0, MEM_RELEASE);
#else
    munmap(p, bytes);
#endif
}

GlyphAtlas::GlyphAtlas(const QFont& font, int cellWidth, int cellHeight, CharacterSet set,
                       bool render)
    : font_(font), w_(cellWidth), h_(cellHeight), set_(set) {
    const std::size_t page = pageBytes() / sizeof(std::uint32_t);
    const std::size_t words = static_cast<std::size_t>(256) * w_ * h_;
    variantStride_ = (words + page - 1) / page * page;
    const std::size_t bytes = kGlyphVariants * variantStride_ * sizeof(std::uint32_t);
    void* pages = takePages(bytes);
    masks_ = std::unique_ptr<std::uint32_t, PagesDeleter>(static_cast<std::uint32_t*>(pages),
                                                          PagesDeleter{bytes});
    if (render) {
        place();
        ensureDrawn(0);
        for (int ch = 0; ch < 256; ++ch) {
            const std::uint32_t* mask = slot(0, ch);
            blank_[ch] = std::all_of(mask, mask + w_ * h_, [](std::uint32_t p) { return p == 0; });
        }
    } else {
        // Every mask blank, as the fresh pages are.
        drawn_.fill(true);
        blank_.fill(true);
    }
}

std::uint32_t* GlyphAtlas::slot(int variant, int ch) const {
    return masks_.get() + static_cast<std::size_t>(variant) * variantStride_ +
           static_cast<std::size_t>(ch) * w_ * h_;
}

char32_t GlyphAtlas::character(std::uint8_t b) const {
    return set_ == CharacterSet::Oem ? cp437ToUnicode(b) : char32_t{b};
}

const std::uint32_t* GlyphAtlas::glyph(std::uint8_t ch, std::uint8_t style) const {
    const int variant = glyphVariant(style);
    ensureDrawn(variant);
    return slot(variant, ch);
}

std::span<const std::byte> GlyphAtlas::maskMemory(std::uint8_t style) const {
    return {reinterpret_cast<const std::byte*>(slot(glyphVariant(style), 0)),
            variantStride_ * sizeof(std::uint32_t)};
}

void GlyphAtlas::ensureDrawn(int variant) const {
    if (drawn_[variant]) return;
    const int bold = variant & 1;
    if (variant & 2) {
        ensureDrawn(bold);
        underline(bold);
    } else {
        renderFace(bold);
    }
    drawn_[variant] = true;
}

void GlyphAtlas::place() {
    // One placement for every character in every style: the ASCII ink (plain and bold)
    // centred across the cell, and the baseline so that the spare rows are shared above
    // and below (descenders reach the bottom when there are none).
    const QRect ascii = asciiInk(font_, w_, h_);
    const int penX = (w_ - ascii.width()) / 2 - ascii.left();
    const int spare = h_ - ascii.height();
    const int baseline = spare >= 0 ? (spare - spare / 2) - ascii.top() : h_ - 1 - ascii.bottom();
    penOrigin_ = QPoint(penX, baseline);
}

void GlyphAtlas::renderFace(int bold) const {
    const int penX = penOrigin_.x();
    const int baseline = penOrigin_.y();
    Scratch scratch(reachFor(font_, w_, h_));
    const QFont face = maskFont(font_, bold != 0);
    for (int ch = 0; ch < 256; ++ch) {
        std::uint32_t* mask = slot(bold, ch);
        // Control bytes and DEL have no picture in a text font; they stay blank.
        if (ch < 32 || ch == 127) continue;
        const char32_t cp = character(static_cast<std::uint8_t>(ch));
        if (drawCellGraphic(cp, w_, h_, mask)) continue;
        const QRect ink = scratch.render(face, cp);
        if (ink.isEmpty()) continue;
        // Characters taller or wider than the ASCII set (accented capitals) move
        // into the cell rather than lose their accents.
        const int dx = penX + fitShift(penX + ink.left(), penX + ink.right(), w_);
        const int dy = baseline + fitShift(baseline + ink.top(), baseline + ink.bottom(), h_);
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                if (scratch.ink(x - dx, y - dy)) mask[y * w_ + x] = kInk;
            }
        }
    }
}

void GlyphAtlas::underline(int bold) const {
    const int rows = underlineRows(h_);
    for (int ch = 0; ch < 256; ++ch) {
        const std::uint32_t* base = slot(bold, ch);
        std::uint32_t* under = slot(bold | 2, ch);
        std::copy_n(base, w_ * h_, under);
        std::fill(under + (h_ - rows) * w_, under + h_ * w_, kInk);
    }
}

}  // namespace tarvik
