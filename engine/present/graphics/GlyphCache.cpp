#include "graphics/GlyphCache.h"

#include "graphics/GraphicsFonts.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Appends the lit pixels of a mask picture whose top left is `at` as runs.
void maskSpans(const QImage& mask, QPoint at, std::vector<gdi::Dc::Span>& out) {
    for (int y = 0; y < mask.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width();) {
            if (!qAlpha(row[x])) {
                ++x;
                continue;
            }
            int end = x;
            while (end < mask.width() && qAlpha(row[end]))
                ++end;
            out.push_back({at.y() + y, at.x() + x, at.x() + end});
            x = end;
        }
    }
}

// The pixels a text glyph covers, rasterised by Qt's glyph renderer without
// antialiasing, which grid-fits the glyph as the font's hints ask. Filling
// the bare outline instead loses every stroke thinner than a pixel that
// misses the pixel centres: at the sounding font's 12-pixel cell the bars
// of 5 and 7 and the tops of 0, 2 and 3 vanish.
void textGlyphSpans(const GdFace& face, quint32 glyph, const QPainterPath& outline,
                    std::vector<gdi::Dc::Span>& out) {
    const QRawFont& raw = face.raw;
    const int em = int(std::ceil(raw.pixelSize()));
    if (em <= 0 || em > 4096) return;
    // The outline's box and the cell around the origin, with room for the
    // hints to move a stroke.
    const QRect cell(-em, -int(std::ceil(raw.ascent())) - 2, 3 * em,
                     int(std::ceil(raw.ascent() + raw.descent())) + 4);
    const QRect box = outline.boundingRect().toAlignedRect().united(cell).adjusted(-2, -2, 2, 2);
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(0);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    QPainter p(&mask);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::white);
    p.drawGlyphRun(QPointF(-box.left(), -box.top()), run);
    p.end();
    maskSpans(mask, box.topLeft(), out);
}

// A point (x, y): each operation on a pair is the same operation on each
// coordinate, two at a time.
using Pair = double __attribute__((vector_size(16)));

// A cubic curve's control points.
struct Cubic {
    Pair p[4];
};

// The end points of the lines that stand for a cubic when the painter fills
// it: halved until both inner points lie within a quarter pixel of the chord
// (by the painter's measure), at most nine times, its midpoints taken as the
// painter takes them.
template <typename Take> void flatten(const Cubic& whole, Take take) {
    Cubic stack[10];
    int levels[10];
    stack[0] = whole;
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
        Cubic& b = stack[top];
        const Pair chord = b.p[3] - b.p[0], e1 = b.p[0] - b.p[1], e2 = b.p[0] - b.p[2];
        const double dx = chord[0], dy = chord[1];
        double l = std::abs(dx) + std::abs(dy), d;
        if (l > 1.) {
            d = std::abs(dx * e1[1] - dy * e1[0]) + std::abs(dx * e2[1] - dy * e2[0]);
        } else {
            d = std::abs(e1[0]) + std::abs(e1[1]) + std::abs(e2[0]) + std::abs(e2[1]);
            l = 1.;
        }
        if (d < 0.25 * l || levels[top] == 0) {
            take(b.p[3]);
            --top;
        } else {
            // The first half goes on top; the second takes the curve's place.
            const Pair half = {.5, .5};
            const Pair m01 = (b.p[0] + b.p[1]) * half, m12 = (b.p[1] + b.p[2]) * half,
                       m23 = (b.p[2] + b.p[3]) * half;
            const Pair m012 = (m01 + m12) * half, m123 = (m12 + m23) * half;
            const Pair mid = (m012 + m123) * half;
            Cubic& first = stack[top + 1];
            first.p[0] = b.p[0];
            first.p[1] = m01;
            first.p[2] = m012;
            first.p[3] = mid;
            b.p[0] = mid;
            b.p[1] = m123;
            b.p[2] = m23;
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

// Qt's fuzzy equality of two path points.
bool samePoint(double ax, double ay, double bx, double by) {
    const auto same = [](double p, double q) {
        if (p == 0 || q == 0) return std::abs(p - q) <= 1e-12;
        return std::abs(p - q) * 1e12 <= std::min(std::abs(p), std::abs(q));
    };
    return same(ax, bx) && same(ay, by);
}

} // namespace

std::vector<QPainterPath::Element> gdPathElements(const QPainterPath& path) {
    std::vector<QPainterPath::Element> elements(std::size_t(path.elementCount()));
    for (std::size_t i = 0; i < elements.size(); ++i)
        elements[i] = path.elementAt(int(i));
    return elements;
}

QRectF gdTransformElements(std::span<const QPainterPath::Element> elements, const QTransform& t,
                           std::vector<QPainterPath::Element>& out) {
    out.resize(elements.size());
    if (elements.empty()) return QRectF();
    // The affine map as t.map() computes it for a path, on (x, y) pairs.
    const Pair byX = {t.m11(), t.m12()}, byY = {t.m21(), t.m22()}, move = {t.dx(), t.dy()};
    Pair low = {HUGE_VAL, HUGE_VAL}, high = -low;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const QPainterPath::Element& e = elements[i];
        const Pair p = byX * e.x + byY * e.y + move;
        out[i] = {p[0], p[1], e.type};
        low = p < low ? p : low;
        high = p > high ? p : high;
    }
    return QRectF(QPointF(low[0], low[1]), QPointF(high[0], high[1]));
}

template <class At>
bool GdPathRasteriser::scan(int n, const At& at, bool winding, double moveX, double moveY,
                            const QRect& box, std::vector<gdi::Dc::Span>& out) {
    // The painter draws the path moved by (-left, -top) onto its mask: the
    // points are moved after flattening and rounded to 26.6 there.
    const Pair shift = {double(-box.left()), double(-box.top())};
    points_.clear();
    ends_.clear();
    const auto put = [&](Pair p) {
        const Pair f = (p + shift) * 64;
        points_.push_back({std::int64_t(int(f[0] + std::copysign(0.5, f[0]))),
                           std::int64_t(int(f[1] + std::copysign(0.5, f[1])))});
    };
    const Pair move = {moveX, moveY};
    Pair start = {0, 0}, last = {0, 0};
    bool open = false;
    // Each outline is closed back to its start unless it ends there (by Qt's
    // fuzzy measure).
    const auto close = [&] {
        if (open && !samePoint(last[0], last[1], start[0], start[1])) put(start);
    };
    // The path's points as the moved path holds them.
    const auto moved = [&](int i) {
        const QPainterPath::Element& e = at(i);
        return Pair{e.x, e.y} + move;
    };
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = at(i);
        const Pair p = Pair{e.x, e.y} + move;
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i == n - 1) continue;
            close();
            if (!points_.empty()) ends_.push_back(points_.size());
            start = last = p;
            open = true;
            put(p);
            break;
        case QPainterPath::LineToElement:
            if (!open) return false;
            last = p;
            put(p);
            break;
        case QPainterPath::CurveToElement: {
            if (!open || i + 2 >= n) return false;
            const Cubic c{{last, p, moved(i + 1), moved(i + 2)}};
            flatten(c, put);
            last = c.p[3];
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    close();
    ends_.push_back(points_.size());
    runs_.clear();
    if (!scan_.scanFixed(points_, ends_, winding, gdi::Box{0, 0, box.width(), box.height()}, runs_))
        return false;
    for (const gdi::Dc::Span& r : runs_)
        out.push_back({r.y + box.top(), r.x0 + box.left(), r.x1 + box.left()});
    return true;
}

GdPathRasteriser& GdPathRasteriser::instance() {
    static GdPathRasteriser r;
    return r;
}

GdPathRasteriser::~GdPathRasteriser() {
    finish();
}

void GdPathRasteriser::rasterise(const QPainterPath& path, const QRect& limit,
                                 std::vector<gdi::Dc::Span>& out) {
    const QRect whole = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    const QRect box = whole.intersected(limit);
    if (box.isEmpty()) return;
    // A path within the limit is flattened and scanned here, as the painter
    // would on the mask.
    const auto at = [&](int i) { return path.elementAt(i); };
    if (box == whole &&
        scan(path.elementCount(), at, path.fillRule() == Qt::WindingFill, 0, 0, box, out))
        return;
    // Only the box's part of the mask is read. Qt's scan conversion of a
    // pixel does not depend on the picture around it, so a larger mask gives
    // the pixels a mask of the box's size gave; what the path paints beyond
    // the box (past the limit) is cleared with the box.
    if (mask_.width() < box.width() || mask_.height() < box.height()) {
        finish();
        mask_ = QImage(std::max(box.width(), mask_.width()), std::max(box.height(), mask_.height()),
                       QImage::Format_ARGB32_Premultiplied);
        mask_.fill(0); // transparent: 0 in every pixel
    }
    if (!painter_.isActive()) {
        if (!painter_.begin(&mask_)) return;
        painter_.setRenderHint(QPainter::Antialiasing, false);
    }
    painter_.setTransform(QTransform::fromTranslate(-box.left(), -box.top()));
    painter_.fillPath(path, Qt::white);
    // The open painter draws straight into the mask's memory.
    uchar* const bits = const_cast<uchar*>(mask_.constBits());
    const qsizetype stride = mask_.bytesPerLine();
    for (int y = 0; y < box.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(bits + y * stride);
        for (int x = 0; x < box.width();) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < box.width() && row[end])
                ++end;
            out.push_back({box.top() + y, box.left() + x, box.left() + end});
            x = end;
        }
    }
    const QRect painted = whole.translated(-box.topLeft()).intersected(mask_.rect());
    for (int y = painted.top(); y <= painted.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + painted.left(), painted.width(),
                    QRgb(0));
}

bool GdPathRasteriser::scanMoved(std::span<const QPainterPath::Element> elements, bool winding,
                                 const QRectF& hull, double dx, double dy, const QRect& limit,
                                 std::vector<gdi::Dc::Span>& out) {
    // Every point of the moved path, and of its flattened curves (midpoints
    // of its points), lies within the moved hull (to a hair), so a box a
    // pixel beyond it holds them all with a pixel to spare. Which whole
    // pixels that box starts at changes no pixel: for a point x and a side n
    // with 0 <= n <= x, x - n is exact, so the point's 26.6 value is its own
    // less n whole pixels, and the scan of points moved by whole pixels is
    // the same scan moved. Hence any such box within the limit, none of its
    // sides negative, gives the pixels of the moved path's own box.
    const double sides[4] = {hull.left() + dx, hull.right() + dx, hull.top() + dy,
                             hull.bottom() + dy};
    for (const double v : sides)
        if (!(std::abs(v) < 1e9)) return false;
    const int l = int(std::floor(sides[0])), r = int(std::ceil(sides[1]));
    const int t = int(std::floor(sides[2])), b = int(std::ceil(sides[3]));
    const QRect box = QRect(l, t, r - l, b - t).adjusted(-1, -1, 1, 1);
    if (elements.empty() || box.left() < 0 || box.top() < 0 || box.intersected(limit) != box)
        return false;
    const auto at = [&](int i) { return elements[std::size_t(i)]; };
    return scan(int(elements.size()), at, winding, dx, dy, box, out);
}

void GdPathRasteriser::finish() {
    if (painter_.isActive()) painter_.end();
}

void gdPathSpans(const QPainterPath& path, const QRect& limit, std::vector<gdi::Dc::Span>& out) {
    GdPathRasteriser& r = GdPathRasteriser::instance();
    r.rasterise(path, limit, out);
    r.finish();
}

const GdGlyphCache::ByteGlyph& GdGlyphCache::findByteGlyph(const GdFace& face,
                                                            unsigned char byte) {
    ByteGlyph& g = bytes_[byte];
    const char c = static_cast<char>(byte);
    const QList<quint32> glyphs = face.raw.glyphIndexesForString(gdFaceText(face, &c, 1));
    g.glyph = glyphs.isEmpty() ? 0 : glyphs[0];
    const QList<QPointF> advances = face.raw.advancesForGlyphIndexes(QList<quint32>{g.glyph});
    g.advance = int(std::lround(advances.isEmpty() ? 0.0 : advances[0].x()));
    known_[byte] = true;
    return g;
}

const GdGlyphCache::Outline& GdGlyphCache::outlineOf(const GdFace& face, quint32 glyph) {
    auto it = outlines_.find(glyph);
    if (it == outlines_.end()) {
        QPainterPath path = face.raw.pathForGlyph(glyph);
        std::vector<QPainterPath::Element> elements = gdPathElements(path);
        it = outlines_.emplace(glyph, Outline{std::move(path), std::move(elements)}).first;
    }
    return it->second;
}

const std::vector<gdi::Dc::Span>& GdGlyphCache::coverage(const GdFace& face, quint32 glyph) {
    return pixels(face, glyph).runs();
}

const gdi::GlyphPixels& GdGlyphCache::pixels(const GdFace& face, quint32 glyph) {
    auto it = coverage_.find(glyph);
    if (it != coverage_.end()) return it->second;
    // Rasterised at the origin without a picture to limit it (a glyph is
    // small; the layer refuses none by size on the upright path).
    constexpr int kFar = 1 << 24;
    std::vector<gdi::Dc::Span> spans;
    if (face.symbol)
        gdPathSpans(outline(face, glyph), QRect(QPoint(-kFar, -kFar), QPoint(kFar, kFar)), spans);
    else
        textGlyphSpans(face, glyph, outline(face, glyph), spans);
    return coverage_.emplace(glyph, gdi::GlyphPixels(std::move(spans))).first->second;
}

const gdi::GlyphPixels& GdGlyphCache::findBytePixels(const GdFace& face, unsigned char byte) {
    const gdi::GlyphPixels& p = pixels(face, byteGlyph(face, byte).glyph);
    bytePixels_[byte] = &p;
    return p;
}

void GdGlyphCache::measure(const GdFace& face) {
    ascent_ = int(std::lround(face.raw.ascent()));
    cellHeight_ = ascent_ + int(std::lround(face.raw.descent()));
    measured_ = true;
}
