/*
 * Draws into a 32-bit RGB QImage, which is either a window's target picture or the Bitmap selected
 * into a memory context. Shapes and text go through one QPainter, which painter() opens lazily and
 * flush() ends. Thin polylines, solid polygon fills, spans, glyphs, blits and single pixels are
 * written straight into the picture's rows: their code either ends the painter first or gets the
 * memory from pictureBits(). At most one context per thread keeps its painter open, so a context
 * that begins painting first ends any other context's painter. Colours pass through resolve() and
 * then toQRgb, and the QPen and QBrush built from them are cached under keys holding every input
 * that shapes them.
 */
#include "gdi/RasterDc.h"

#include "gdi/GlyphPixels.h"
#include "gdi/RunFill.h"
#include "gdi/lineDda.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace gdi {
namespace {

// qRgb gives an opaque pixel (alpha 255), which is the form the direct writers below also force
// with | 0xFF000000u.
QRgb toQRgb(Colour c) {
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}
// The alpha byte is dropped, so a pixel read back compares only by its red, green and blue values.
Colour fromQRgb(QRgb q) {
    return rgb(std::uint8_t(qRed(q)), std::uint8_t(qGreen(q)), std::uint8_t(qBlue(q)));
}

// Copy maps to SourceOver rather than Source, so the transparent zero bits of a see-through hatch
// tile leave the picture showing; solid colours are opaque, so for them the two modes give the
// same pixels.
QPainter::CompositionMode compositionOf(Rop2 rop) {
    switch (rop) {
    case Rop2::Copy:
        return QPainter::CompositionMode_SourceOver;
    case Rop2::Mask:
        return QPainter::RasterOp_SourceAndDestination;
    case Rop2::Merge:
        return QPainter::RasterOp_SourceOrDestination;
    case Rop2::Xor:
        return QPainter::RasterOp_SourceXorDestination;
    case Rop2::Not:
        return QPainter::RasterOp_NotDestination;
    }
    // Reached only by a value outside the enumerators.
    return QPainter::CompositionMode_SourceOver;
}

// The context of this thread whose painter is open. Only one is kept open, so
// that several contexts may draw into one picture in turn.
thread_local const RasterDc* openPainter = nullptr;

// Converting once here lets every direct writer treat a row as an array of QRgb, one per pixel. A
// null pointer or a null image is left as it is.
void ensureRgb32(QImage* img) {
    if (img && !img->isNull() && img->format() != QImage::Format_RGB32)
        *img = img->convertToFormat(QImage::Format_RGB32);
}

// Screen angle of the radial from the box centre to p, in degrees counterclockwise
// from the positive x axis (device y grows downwards).
double radialAngle(const QRectF& box, XY p) {
    // Qt's angle convention is counterclockwise on screen, so the y difference is taken as centre
    // minus point. Example: centre (50, 50) and p = (50, 0) give atan2(50, 0) = 90 degrees,
    // straight up.
    const QPointF c = box.center();
    // A radial of zero length counts as pointing along +x.
    if (p.x == c.x() && p.y == c.y()) return 0.0;
    return std::atan2(c.y() - p.y, p.x - c.x()) * 180.0 / std::numbers::pi;
}

} // namespace

// A window context: with no caps given they are derived from the target's size, and a null target
// gives 0 by 0.
RasterDc::RasterDc(QImage* target, std::optional<DeviceCaps> caps) : window_(target) {
    ensureRgb32(window_);
    caps_ =
        caps ? *caps
             : DeviceCaps::forScreen(target ? target->width() : 0, target ? target->height() : 0);
}

// Ending the painter here pushes pending painting into the picture and clears openPainter, which
// would otherwise keep pointing at this destroyed context.
RasterDc::~RasterDc() {
    flush();
}

// A memory context has no window and starts with a 1 by 1 monochrome bitmap; its caps are copied
// from like, or made for a 1 by 1 screen when like is null.
std::unique_ptr<RasterDc> RasterDc::createCompatible(const Dc* like) {
    std::unique_ptr<RasterDc> dc(new RasterDc());
    dc->caps_ = like ? like->caps() : DeviceCaps::forScreen(1, 1);
    dc->bitmap_ = Bitmap::monochrome(1, 1);
    return dc;
}

// Only a memory context takes a bitmap: a window context, or one built with a null target (neither
// window nor bitmap), gets nullptr back and keeps its state. The painter is ended before the swap
// so it never draws into the old picture, and a null bitmap becomes a 1 by 1 monochrome one, so
// bitmap_ stays non-null. The previous bitmap is returned.
std::shared_ptr<Bitmap> RasterDc::selectBitmap(std::shared_ptr<Bitmap> bitmap) {
    if (window_ || !bitmap_) return nullptr;
    flush();
    if (!bitmap) bitmap = Bitmap::monochrome(1, 1);
    noteChange(kEverything);
    return std::exchange(bitmap_, std::move(bitmap));
}

// Ignored unless the context already has a window, so one built with a null target can never be
// given one here.
void RasterDc::setTarget(QImage* target) {
    if (!window_) return;
    flush();
    window_ = target;
    ensureRgb32(window_);
    noteChange(kEverything);
}

// A window target wins over a bitmap; with neither there is no picture and callers must check for
// null.
QImage* RasterDc::image() const {
    return window_ ? window_ : bitmap_ ? &bitmap_->image() : nullptr;
}

XY RasterDc::pictureSize() const {
    const QImage* img = image();
    return img ? XY{img->width(), img->height()} : XY{0, 0};
}

// Const, so that readers such as picture() and readPixel() can end the painter before reading
// pixels.
void RasterDc::flush() const {
    if (painter_.isActive()) painter_.end();
    if (openPainter == this) openPainter = nullptr;
}

// Flushes so the returned picture holds everything painted so far; with no picture it gets a
// shared empty image.
const QImage& RasterDc::picture() const {
    static const QImage none;
    flush();
    const QImage* img = image();
    return img ? *img : none;
}

// Callers must test isActive() on the result: with no picture, or when begin() fails, the painter
// comes back inactive.
QPainter& RasterDc::painter() {
    const auto& clip = clipRegion();
    // The clip is reapplied only when its serial differs from the one last given to the painter.
    const bool clipChanged = clipSerial() != appliedClip_;
    if (!painter_.isActive()) {
        QImage* img = image();
        if (!img || img->isNull()) return painter_;
        // Only one painter per thread is kept open, so another context drawing into a picture is
        // ended first.
        if (openPainter && openPainter != this) openPainter->flush();
        if (!painter_.begin(img)) return painter_;
        openPainter = this;
        // Antialiasing stays off so edges land on whole pixels, as the direct writers draw them.
        painter_.setRenderHint(QPainter::Antialiasing, false);
        if (clip) painter_.setClipRegion(clip->qregion());
        appliedClip_ = clipSerial();
    } else if (clipChanged) {
        if (clip)
            painter_.setClipRegion(clip->qregion());
        else
            painter_.setClipping(false);
        appliedClip_ = clipSerial();
    }
    return painter_;
}

// A pen of width 0 or 1 becomes Qt's one-pixel cosmetic pen with flat caps, and a dotted one uses
// dashes of three on and three off, the same rhythm thinPolyline steps. Wider pens are solid with
// round caps and joins, so their dot style is not applied.
QPen RasterDc::qpen() const {
    const Pen& p = pen();
    if (p.style == PenStyle::Null) return QPen(Qt::NoPen);
    QPen q(QColor(toQRgb(resolve(p.colour))));
    if (p.width <= 1) {
        q.setWidth(0); // one pixel, whatever the mapping
        q.setCapStyle(Qt::FlatCap);
        if (p.style == PenStyle::Dot) q.setDashPattern({3.0, 3.0});
    } else {
        q.setWidth(p.width);
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
    }
    return q;
}

// The key holds the resolved colour as well as the pen, so the QPen is rebuilt when the colour
// resolves differently even though the pen itself is unchanged.
const QPen& RasterDc::cachedPen() {
    const PenKey key{pen(), resolve(pen().colour)};
    if (!(penKey_ && *penKey_ == key)) {
        qpen_ = qpen();
        penKey_ = key;
    }
    return qpen_;
}

// Hatch and pattern tiles bake in the background colour, the text colour and the background mode,
// so all of them are part of the key.
const QBrush& RasterDc::cachedBrush(const Brush& b) {
    const BrushKey key{b, resolve(b.colour), resolve(bkColour()), resolve(textColour()), bkMode()};
    if (!(brushKey_ && *brushKey_ == key)) {
        qbrush_ = qbrush(b);
        brushKey_ = key;
    }
    return qbrush_;
}

QBrush RasterDc::qbrush(const Brush& b) const {
    switch (b.style) {
    case BrushStyle::Null:
        return QBrush(Qt::NoBrush);
    case BrushStyle::Solid:
        return QBrush(QColor(toQRgb(resolve(b.colour))));
    case BrushStyle::Hatched:
    case BrushStyle::Pattern: {
        const bool hatch = b.style == BrushStyle::Hatched;
        const auto rows = hatch ? hatchRows(b.hatch) : b.pattern;
        // Only a hatch in transparent mode lets the picture through its zero bits; patterns always
        // fill every pixel.
        const bool seeThrough = hatch && bkMode() == BkMode::Transparent;
        QImage tile(8, 8, seeThrough ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // Pattern: 0 bits text colour, 1 bits background colour. Hatch: 1 bits brush
        // colour, 0 bits background colour or nothing.
        const QRgb one = toQRgb(resolve(hatch ? b.colour : bkColour()));
        // Zero bits are fully transparent in a see-through tile, and the painter's SourceOver
        // leaves those pixels as they were.
        const QRgb zero =
            seeThrough ? qRgba(0, 0, 0, 0) : toQRgb(resolve(hatch ? bkColour() : textColour()));
        // Bit 7 of each row is its leftmost pixel: a row of 0x81 sets pixels 0 and 7.
        for (int y = 0; y < 8; ++y) {
            auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
            for (int x = 0; x < 8; ++x)
                line[x] = (rows[y] & (0x80 >> x)) ? one : zero;
        }
        return QBrush(tile);
    }
    }
    return QBrush(Qt::NoBrush);
}

namespace {

// Draws a shape with the painter's pen and brush as they are set.
void drawShape(QPainter& p, const Dc::Shape& s, bool hasPen, FillMode fill) {
    // A stroked box keeps its outline within left..right-1, top..bottom-1. Boxes
    // too large for QRect go as QRectF.
    const double w = double(s.right) - s.left, h = double(s.bottom) - s.top;
    // With a pen, a box one pixel smaller keeps the stroke within left..right-1: left 10, right 20
    // gives QRect(10, .., 9, ..), outlined at x 10 and x 19.
    const double inset = hasPen ? 1.0 : 0.0;
    // Below 1e9 every coordinate and size fits an int, so the integer QRect, which matches pixel
    // centres exactly, can be used.
    const bool small =
        std::abs(double(s.left)) < 1e9 && std::abs(double(s.top)) < 1e9 && w < 1e9 && h < 1e9;
    // When the box is too large, this empty QRect is built but never drawn; fbox is drawn instead.
    const QRect box = small ? QRect(s.left, s.top, int(w - inset), int(h - inset)) : QRect();
    const QRectF fbox(s.left, s.top, w - inset, h - inset);
    static_assert(sizeof(XY) == sizeof(QPoint));
    // The points go to Qt without being copied, read in place as QPoints.
    const auto* pts = reinterpret_cast<const QPoint*>(s.points.data());
    switch (s.kind) {
    case Dc::Shape::Polyline:
        p.drawPolyline(pts, int(s.points.size()));
        break;
    case Dc::Shape::Polygon:
        p.drawPolygon(pts, int(s.points.size()),
                      fill == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
        break;
    case Dc::Shape::Rectangle:
        small ? p.drawRect(box) : p.drawRect(fbox);
        break;
    case Dc::Shape::RoundRect:
        // Qt takes corner radii, which are half the corner ellipse's width and height.
        p.drawRoundedRect(fbox, s.cornerWidth / 2.0, s.cornerHeight / 2.0);
        break;
    case Dc::Shape::Ellipse:
        small ? p.drawEllipse(box) : p.drawEllipse(fbox);
        break;
    case Dc::Shape::Arc:
    case Dc::Shape::Pie: {
        // Radials run from the centre of the whole box.
        const QRectF whole(s.left, s.top, w, h);
        const double a1 = radialAngle(whole, s.start), a2 = radialAngle(whole, s.end);
        // Qt measures angles in sixteenths of a degree, and 5760 is a full turn. The span runs
        // counterclockwise from start to end: a1 90 and a2 0 give start 1440 and (0 - 1440) % 5760
        // = -1440, which becomes 4320, three quarters of a turn.
        const int start16 = int(std::lround(a1 * 16.0));
        int span16 = (int(std::lround(a2 * 16.0)) - start16) % 5760;
        // Equal directions give a span of 0, which turns into 5760, the whole ellipse.
        if (span16 <= 0) span16 += 5760; // equal directions: the whole ellipse
        if (s.kind == Dc::Shape::Arc)
            small ? p.drawArc(box, start16, span16) : p.drawArc(fbox, start16, span16);
        else
            small ? p.drawPie(box, start16, span16) : p.drawPie(fbox, start16, span16);
        break;
    }
    // Filled boxes are drawn by render itself and never reach this function.
    case Dc::Shape::FillRect:
        break;
    }
}

// Combines raw ARGB words, alpha included. ~dst and src & dst can clear the alpha byte, so every
// caller sets it again afterwards.
QRgb applyRop(Rop2 rop, QRgb src, QRgb dst) {
    switch (rop) {
    case Rop2::Copy:
        return src;
    case Rop2::Mask:
        return src & dst;
    case Rop2::Merge:
        return src | dst;
    case Rop2::Xor:
        return src ^ dst;
    case Rop2::Not:
        return ~dst;
    }
    return dst;
}

} // namespace

void RasterDc::render(const Shape& s) {
    // Thin polylines never use the painter, whatever the raster operation; a null pen draws
    // nothing.
    if (s.kind == Shape::Polyline && pen().width <= 1) {
        if (pen().style != PenStyle::Null) thinPolyline(s.points);
        return;
    }
    QPainter& p = painter();
    if (!p.isActive()) return;
    const QPen& pen = cachedPen();
    const bool hasPen = pen.style() != Qt::NoPen;
    const QPoint origin(brushOrigin().x, brushOrigin().y);
    // A filled box has no outline and is always drawn with SourceOver, whatever rop2() is.
    if (s.kind == Shape::FillRect) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (p.brushOrigin() != origin) p.setBrushOrigin(origin);
        // Cut to the picture first: the box may be wider than a QRect holds.
        const int l = std::max(s.left, 0), t = std::max(s.top, 0);
        // image() is non-null here because the painter opened on it.
        const int r = std::min(s.right, image()->width()),
                  b = std::min(s.bottom, image()->height());
        if (l < r && t < b) p.fillRect(QRect(l, t, r - l, b - t), cachedBrush(s.fill));
        return;
    }
    // A solid polygon without outline, copied, is scanned straight into the picture. fillPolygon
    // returns false when it cannot take the shape, and the painter draws it instead.
    if (s.kind == Shape::Polygon && !hasPen && rop2() == Rop2::Copy && fillPolygon(s)) return;
    // Polylines and arcs are never filled.
    const bool filled = s.kind != Shape::Polyline && s.kind != Shape::Arc;
    static const QBrush noBrush(Qt::NoBrush);
    const QBrush& brush = filled ? cachedBrush(this->brush()) : noBrush;
    if (!hasPen && brush.style() == Qt::NoBrush) return;
    // Only patterned pens have gaps: in opaque mode the gaps take the background colour, and
    // otherwise they stay clear.
    const auto setBackground = [&](QPainter& q) {
        if (hasPen && pen.style() != Qt::SolidLine) {
            q.setBackgroundMode(bkMode() == BkMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
            q.setBackground(QColor(toQRgb(resolve(bkColour()))));
        }
    };

    // With a copy, or with only one of outline and fill, the painter's composition mode applies
    // the raster operation in one pass.
    if (rop2() == Rop2::Copy || !hasPen || brush.style() == Qt::NoBrush) {
        p.setCompositionMode(compositionOf(rop2()));
        p.setPen(pen);
        setBackground(p);
        if (p.brushOrigin() != origin) p.setBrushOrigin(origin);
        p.setBrush(brush);
        drawShape(p, s, hasPen, polyFillMode());
        return;
    }

    // Outline and fill under a raster operation: each pixel is combined once,
    // the outline's colour winning where the two meet.
    QImage* img = image();
    // The device pixels the shape may touch, within the picture.
    const Box touched = reachOf(s, this->pen().width);
    // Box coordinates exclude right and bottom, while the corner QPoint includes them, hence the -
    // 1.
    const QRect area = QRect(QPoint(std::max(touched.left, 0), std::max(touched.top, 0)),
                             QPoint(std::min(touched.right, img->width()) - 1,
                                    std::min(touched.bottom, img->height()) - 1));
    if (area.isEmpty()) return;
    // The layer starts fully transparent. The fill is drawn with Source and the outline then over
    // it, so the outline's pixels replace the fill's where the two meet.
    QImage layer(area.size(), QImage::Format_ARGB32);
    layer.fill(0);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing, false);
        lp.translate(-area.left(), -area.top());
        lp.setCompositionMode(QPainter::CompositionMode_Source);
        lp.setBrushOrigin(brushOrigin().x, brushOrigin().y);
        lp.setPen(Qt::NoPen);
        lp.setBrush(brush);
        // hasPen is true for the fill pass too, so the fill uses the same inset box as the outline
        // drawn over it.
        drawShape(lp, s, true, polyFillMode());
        lp.setPen(pen);
        setBackground(lp);
        lp.setBrush(Qt::NoBrush);
        drawShape(lp, s, true, polyFillMode());
    }
    // Direct writes follow, so the painter must be ended first.
    flush();
    const auto& clip = clipRegion();
    for (int y = 0; y < area.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(img->scanLine(area.top() + y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            // Pixels the layer never drew stay at alpha 0 and are skipped; so are the clear gaps
            // of a see-through hatch.
            if (qAlpha(src[x]) != 255) continue;
            // The painter's clip does not reach these writes, so each pixel is tested against the
            // region.
            if (clip && !clip->contains(area.left() + x, area.top() + y)) continue;
            dst[x] = applyRop(rop2(), src[x], dst[x]) | 0xFF000000u;
        }
    }
}

// Returns the picture cut to the clip region's bounding box, with right and bottom exclusive;
// QRect's right() is inclusive, hence the + 1. An empty clip region gives an empty box.
Box RasterDc::pictureWithinClip(const QImage& img) const {
    Box box{0, 0, img.width(), img.height()};
    if (const auto& clip = clipRegion()) {
        const QRect b = clip->qregion().boundingRect();
        if (b.isEmpty()) return {};
        box = {std::max(0, b.left()), std::max(0, b.top()), std::min(box.right, b.right() + 1),
               std::min(box.bottom, b.bottom() + 1)};
    }
    return box;
}

// Returns true when the polygon has been handled, which includes having nothing to draw, and false
// when the painter must draw it.
bool RasterDc::fillPolygon(const Shape& s) {
    const Brush& b = brush();
    if (b.style != BrushStyle::Solid) return false;
    QImage* img = image();
    if (!img || img->isNull()) return false;
    const QImage::Format f = img->format();
    // Only formats with one 32-bit word per pixel can take the run writer.
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
        f != QImage::Format_ARGB32_Premultiplied)
        return false;
    Box bounds{0, 0, img->width(), img->height()};
    const auto& clip = clipRegion();
    if (clip) {
        // The painter cuts the edges at the clip's bounds or the picture's; a
        // polygon within both is cut by neither.
        const Box within = pictureWithinClip(*img);
        if (within.empty()) return true;
        // A point outside the clip's bounds sends the polygon to the painter, whose edge cutting
        // the scan does not copy.
        for (const XY& p : s.points)
            if (p.x < within.left || p.x >= within.right || p.y < within.top ||
                p.y > within.bottom)
                return false;
        bounds = within;
    }
    const bool winding = polyFillMode() == FillMode::Winding;
    // With no clip, or a clip of one rectangle, bounds already is the whole drawable area, so runs
    // are written straight into the rows.
    if (!clip || clip->qregion().rectCount() == 1) {
        // Within one rectangle the runs go straight into the picture.
        const PixelRuns pixels{pictureBits(), img->bytesPerLine(), bounds.left, bounds.right,
                               RunFill(toQRgb(resolve(b.colour)) | 0xFF000000u)};
        return polygonScan_.scan(s.points, winding, bounds, pixels);
    }
    // A clip of several rectangles: the spans are gathered first, then renderSpans cuts each to
    // its row's band.
    polygonSpans_.clear();
    if (!polygonScan_.scan(s.points, winding, bounds, polygonSpans_)) return false;
    renderSpans(polygonSpans_, b.colour, {0, 0});
    return true;
}

void RasterDc::thinPolyline(const std::vector<XY>& pts) {
    // One-pixel lines are stepped here rather than by the painter, so that every
    // segment starts on its first point and leaves out its last in any direction
    // (a joint is drawn once, which keeps exclusive-or outlines whole).
    QImage* img = image();
    if (!img || img->isNull()) return;
    uchar* const bits = pictureBits();
    const Pen& pn = pen();
    const QRgb colour = toQRgb(resolve(pn.colour)) | 0xFF000000u;
    const bool dotted = pn.style == PenStyle::Dot;
    const bool opaque = bkMode() == BkMode::Opaque;
    const QRgb back = toQRgb(resolve(bkColour())) | 0xFF000000u;
    const Rop2 rop = rop2();
    const auto& clip = clipRegion();
    // Only the pixels within the picture and the clip region's bounds are
    // stepped; a clip of one rectangle needs no further test.
    const Box reach = pictureWithinClip(*img);
    if (reach.empty()) return;
    const bool clipTest = clip && clip->qregion().rectCount() > 1;
    const qsizetype stride = img->bytesPerLine();
    const auto within = [&](int x, int y) {
        return x >= reach.left && x < reach.right && y >= reach.top && y < reach.bottom;
    };
    // Dots are on for step values 0 to 2 and off for 3 to 5: step 4 gives 4 / 3 = 1, an off pixel.
    int step = 0; // position along the dotted line: three on, three off
    const auto plot = [&](int x, int y) {
        const bool on = !dotted || (step++ / 3) % 2 == 0;
        // Off pixels are drawn in the background colour only in opaque mode.
        if (!on && !opaque) return;
        if (!within(x, y)) return;
        if (clipTest && !clip->contains(x, y)) return;
        QRgb& d = reinterpret_cast<QRgb*>(bits + y * stride)[x];
        d = rop == Rop2::Copy ? (on ? colour : back)
                              : applyRop(rop, on ? colour : back, d) | 0xFF000000u;
    };
    // The common solid line, copied over the picture.
    const bool plain = !dotted && rop == Rop2::Copy && !clipTest;
    const auto plotPlain = [&](int x, int y) {
        if (within(x, y)) reinterpret_cast<QRgb*>(bits + y * stride)[x] = colour;
    };
    // Only the pixels near the picture are stepped, so far-off points cost nothing;
    // the dots keep their rhythm over the pixels passed by.
    std::int64_t along = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const XY a = pts[i - 1], b = pts[i];
        const bool inside = within(a.x, a.y) && within(b.x, b.y);
        // With both ends in reach, every pixel of the segment is too, so it is written with no
        // per-pixel test from a pointer at the first point.
        if (plain && inside) {
            writeLinePixels(reinterpret_cast<std::uint32_t*>(bits + a.y * stride) + a.x,
                            stride / 4, a.x, a.y, b.x, b.y, colour);
            continue;
        }
        // r.first and r.last index pixels along the whole segment. An end outside reach limits
        // them to the stretch that crosses the box.
        const LinePixelRange r =
            inside ? LinePixelRange{0, linePixelCount(a.x, a.y, b.x, b.y)}
                   : linePixelsWithin(a.x, a.y, b.x, b.y, reach.left, reach.top, reach.right - 1,
                                      reach.bottom - 1);
        if (plain) {
            forEachLinePixel(a.x, a.y, b.x, b.y, plotPlain, r.first, r.last);
            continue;
        }
        // The dot phase is counted from the start of the whole line. Example: earlier segments
        // stepped 10 pixels and this one is cut to start at pixel 4, so step is 14 % 6 = 2, the
        // last on pixel of a dot.
        step = int((along + r.first) % 6);
        forEachLinePixel(a.x, a.y, b.x, b.y, plot, r.first, r.last);
        // The whole segment is counted, including the pixels cut away, so the next segment keeps
        // the rhythm.
        along += linePixelCount(a.x, a.y, b.x, b.y);
    }
}

// The caller must have checked that image() is non-null.
uchar* RasterDc::pictureBits() {
    // An open painter keeps its picture unshared and draws into the same
    // memory, so it stays open (painters are costly to begin); otherwise
    // bits() makes sure the picture is not shared.
    QImage* img = image();
    // A detached picture shares its memory with nothing, so the open painter and the direct writes
    // see the same bits.
    if (painter_.isActive() && img->isDetached()) return const_cast<uchar*>(img->constBits());
    flush();
    return img->bits();
}

// Points outside the picture are ignored; the painter is ended so the write is not overdrawn by
// painting still pending.
void RasterDc::renderPixel(int x, int y, Colour c) {
    flush();
    QImage* img = image();
    if (!img || x < 0 || y < 0 || x >= img->width() || y >= img->height()) return;
    reinterpret_cast<QRgb*>(img->scanLine(y))[x] = toQRgb(resolve(c));
}

// Returns kInvalidColour for a point outside the picture or when there is no picture.
Colour RasterDc::readPixel(int x, int y) const {
    flush();
    const QImage* img = image();
    if (!img || x < 0 || y < 0 || x >= img->width() || y >= img->height()) return kInvalidColour;
    return fromQRgb(reinterpret_cast<const QRgb*>(img->constScanLine(y))[x]);
}

// Only another RasterDc can be a source; any other context gives false. Both painters are ended so
// the pixels read and written are current.
bool RasterDc::renderBlit(const BlitArea& a, const Dc& src, BlitOp op) {
    const auto* source = dynamic_cast<const RasterDc*>(&src);
    if (!source) return false;
    flush();
    source->flush();
    QImage* dst = image();
    const QImage* simg = source->image();
    if (!dst || dst->isNull() || !simg || simg->isNull()) return false;

    // A transfer within one picture reads from a copy.
    QImage copy;
    // Reading from a copy keeps overlapping source and destination from reading pixels already
    // written. DstInvert never reads the source, so it needs no copy.
    if (simg == dst && op != BlitOp::DstInvert) {
        copy = simg->copy();
        simg = &copy;
    }
    // Monochrome sources map to the destination's colours, and colour sources map to black and
    // white for a monochrome destination.
    const bool monoSrc = source->isMonochrome(), monoDst = isMonochrome();
    const QRgb fore = toQRgb(resolve(textColour())), back = toQRgb(resolve(bkColour()));
    const QRgb srcBack = toQRgb(source->resolve(source->bkColour()));
    const auto& clip = clipRegion();
    // The destination rectangle cut to the picture (64 bits: it may reach past 2^31).
    const std::int64_t x0 = std::max<std::int64_t>(a.x, 0), y0 = std::max<std::int64_t>(a.y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(a.x) + a.width, dst->width());
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(a.y) + a.height, dst->height());
    // A plain copy between colour pictures moves whole rows: every repaint
    // copies a picture of the window's size, and the loop below tests each
    // pixel.
    if (op == BlitOp::Copy && !monoSrc && !monoDst && !clip && !a.mirrorX && !a.mirrorY &&
        dst->format() == QImage::Format_RGB32 && simg->format() == QImage::Format_RGB32) {
        // The rectangle cut further to where the source has pixels.
        const std::int64_t dx = std::int64_t(a.srcX) - a.x, dy = std::int64_t(a.srcY) - a.y;
        const std::int64_t cx0 = std::max<std::int64_t>(x0, -dx);
        const std::int64_t cx1 = std::min<std::int64_t>(x1, simg->width() - dx);
        const std::int64_t cy0 = std::max<std::int64_t>(y0, -dy);
        const std::int64_t cy1 = std::min<std::int64_t>(y1, simg->height() - dy);
        // True even when nothing overlaps: the transfer succeeded with no pixels to move.
        if (cx0 >= cx1) return true;
        const std::size_t bytes = std::size_t(cx1 - cx0) * sizeof(QRgb);
        for (std::int64_t y = cy0; y < cy1; ++y)
            std::memcpy(reinterpret_cast<QRgb*>(dst->scanLine(int(y))) + cx0,
                        reinterpret_cast<const QRgb*>(simg->constScanLine(int(y + dy))) + cx0 + dx,
                        bytes);
        return true;
    }
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t j = y - a.y;
        // A mirrored row j reads from the other end: height 4 with mirrorY maps j 0 to srcY + 3.
        const std::int64_t sy = std::int64_t(a.srcY) + (a.mirrorY ? a.height - 1 - j : j);
        // Destination rows with no source row are left unchanged.
        if (op != BlitOp::DstInvert && (sy < 0 || sy >= simg->height())) continue;
        auto* d = reinterpret_cast<QRgb*>(dst->scanLine(int(y)));
        const auto* sline = reinterpret_cast<const QRgb*>(
            simg->constScanLine(op == BlitOp::DstInvert ? 0 : int(sy)));
        for (std::int64_t x = x0; x < x1; ++x) {
            if (clip && !clip->contains(int(x), int(y))) continue;
            QRgb s = 0;
            if (op != BlitOp::DstInvert) {
                const std::int64_t i = x - a.x;
                const std::int64_t sx = std::int64_t(a.srcX) + (a.mirrorX ? a.width - 1 - i : i);
                if (sx < 0 || sx >= simg->width()) continue;
                s = sline[sx] | 0xFF000000u;
                // Non-black source pixels take the background colour and black ones the text
                // colour.
                if (monoSrc && !monoDst)
                    s = (s & 0xFFFFFFu) ? back : fore;
                else if (!monoSrc && monoDst)
                    s = (s & 0xFFFFFFu) == (srcBack & 0xFFFFFFu) ? 0xFFFFFFFFu : 0xFF000000u;
            }
            QRgb& t = d[x];
            switch (op) {
            case BlitOp::Copy:
                t = s;
                break;
            case BlitOp::And:
                t = s & t;
                break;
            case BlitOp::Paint:
                t = s | t;
                break;
            case BlitOp::SrcInvert:
                t = s ^ t;
                break;
            case BlitOp::DstInvert:
                t = ~t;
                break;
            }
            // The raster operations can clear alpha, so it is set again and the pixel stays
            // opaque.
            t |= 0xFF000000u;
        }
    }
    return true;
}

// Pictures that are not 32 bits deep are handed to Dc::renderSpans.
void RasterDc::renderSpans(std::span<const Span> spans, Colour colour, XY offset) {
    // Written straight into the picture: one fillRect per run cost more than
    // the glyphs it painted.
    QImage* img = image();
    if (!img || img->isNull() || img->depth() != 32) return Dc::renderSpans(spans, colour, offset);
    uchar* const bits = pictureBits();
    const qsizetype stride = img->bytesPerLine();
    const QRgb c = toQRgb(resolve(colour)) | 0xFF000000u;
    const auto& clip = clipRegion();
    // Where runs may fill: the picture, cut to the clip when it is one
    // rectangle; a clip of more rectangles cuts each run by its row's band.
    const bool banded = clip && clip->qregion().rectCount() > 1;
    const Box within = banded ? Box{0, 0, img->width(), img->height()} : pictureWithinClip(*img);
    if (within.empty()) return;
    // Edges in 64 bits, so that s.y + offset.y and the x sums cannot overflow before they are
    // compared.
    const std::int64_t left = within.left, top = within.top, right = within.right,
                       bottom = within.bottom;
    const RunFill fillRun(c);
    const auto fill = [&](int y, int l, int r) {
        fillRun(reinterpret_cast<std::uint32_t*>(bits + y * stride) + l, r - l);
    };
    for (const Span& s : spans) {
        const std::int64_t y = std::int64_t(s.y) + offset.y;
        if (y < top || y >= bottom) continue;
        const int l = int(std::max<std::int64_t>(std::int64_t(s.x0) + offset.x, left));
        const int r = int(std::min<std::int64_t>(std::int64_t(s.x1) + offset.x, right));
        if (l >= r) continue;
        if (banded)
            clip->forEachRunInRow(int(y), l, r, [&](int a, int b) { fill(int(y), a, b); });
        else
            fill(int(y), l, r);
    }
}

// A clip of several rectangles, or a picture that is not 32 bits deep, is handed to
// Dc::renderGlyphs.
void RasterDc::renderGlyphs(std::span<const PlacedGlyph> glyphs, Colour colour) {
    QImage* img = image();
    const auto& clip = clipRegion();
    if (!img || img->isNull() || img->depth() != 32 || (clip && clip->qregion().rectCount() > 1))
        return Dc::renderGlyphs(glyphs, colour);
    // A glyph with stores whose bounds lie within the picture and the clip
    // rectangle is written by them; any other that reaches into them by its
    // runs, cut as spans are; one wholly beyond them is passed by.
    const Box within = pictureWithinClip(*img);
    if (within.empty()) return;
    const std::int64_t left = within.left, top = within.top, right = within.right,
                       bottom = within.bottom;
    uchar* const bits = pictureBits();
    const qsizetype stride = img->bytesPerLine();
    const QRgb c = toQRgb(resolve(colour)) | 0xFF000000u;
    for (const PlacedGlyph& g : glyphs) {
        const GlyphPixels& glyph = *g.glyph;
        const GlyphPixels::Bounds& b = glyph.bounds();
        // Bounds with left past right mark a glyph with no pixels.
        if (b.left > b.right) continue; // no pixel
        const std::int64_t x = b.left + g.origin.x, y = b.top + g.origin.y;
        const std::int64_t r = b.right + g.origin.x, e = b.bottom + g.origin.y;
        // Only a glyph lying wholly inside the drawable area is written from its stores, which are
        // not cut.
        if (glyph.hasStores() && x >= left && r <= right && y >= top && e <= bottom)
            glyph.write(bits + y * stride + x * 4, stride, c);
        else if (x < right && r > left && y < bottom && e > top)
            RasterDc::renderSpans(glyph.runs(), colour, g.origin);
    }
}

// save() and restore() keep the composition mode, hints, clip and pen set here from carrying over
// into later painting.
void RasterDc::renderText(const TextRun& run) {
    QPainter& p = painter();
    if (!p.isActive()) return;
    const QImage* img = image();
    const QRect picture(0, 0, img->width(), img->height());
    const auto box = [&](int l, int t, int r, int b) {
        // Turns an exclusive right and bottom into QRect's inclusive corners, cut to the picture.
        return QRect(QPoint(l, t), QPoint(r - 1, b - 1)).intersected(picture);
    };
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    const QColor background(toQRgb(resolve(bkColour())));
    // The opaque box is filled before run.clip is applied, so that clip does not cut it.
    if (run.opaque) {
        const QRect r =
            box(run.opaque->left, run.opaque->top, run.opaque->right, run.opaque->bottom);
        if (!r.isEmpty()) p.fillRect(r, background);
    }
    // The run's clip narrows any clip the painter already has, and stands alone when there is
    // none.
    if (run.clip)
        p.setClipRect(box(run.clip->left, run.clip->top, run.clip->right, run.clip->bottom),
                      p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // Drawn after the clip is applied, so this box, unlike the opaque one, is cut by run.clip.
    if (run.fillBox) {
        const QRect r = box(run.left, run.top, run.right, run.bottom);
        if (!r.isEmpty()) p.fillRect(r, background);
    }
    const QRawFont* raw = run.font->raw();
    const QColor ink(toQRgb(resolve(textColour())));
    if (raw && !run.layout.glyphs.isEmpty()) {
        QList<QPointF> positions;
        positions.reserve(run.layout.glyphs.size());
        // Each glyph sits at the sum of the advances before it, on the run's baseline through
        // origin.
        int x = 0;
        for (const int advance : run.layout.advances) {
            positions.push_back(QPointF(x, 0));
            x += advance;
        }
        QGlyphRun glyphs;
        glyphs.setRawFont(*raw);
        glyphs.setGlyphIndexes(run.layout.glyphs);
        glyphs.setPositions(positions);
        p.setPen(ink);
        p.drawGlyphRun(QPointF(run.origin.x, run.origin.y), glyphs);
    }
    // An underline needs a raw font and a run of some width; it is filled with the text colour.
    if (raw && run.font->logFont().underline && run.right > run.left) {
        const int y = run.origin.y + run.font->underlineOffset();
        const QRect r = box(run.left, y, run.right, y + run.font->lineThickness());
        if (!r.isEmpty()) p.fillRect(r, ink);
    }
    p.restore();
}

} // namespace gdi
