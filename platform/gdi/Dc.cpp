/*
 * Turns the public drawing calls of a device context into device-pixel shapes, text runs, pixel
 * runs and transfers, and passes them to the backend hooks. Each drawing entry point follows the
 * same steps: it maps logical points through the context's mapping, and it drops shapes that turn
 * out empty without counting them. It then raises the draw count and, while tracking is on, notes
 * the device box the call may touch before rendering. The context also keeps buffers that are
 * reused from call to call: the mapped point shape, the polyline pieces and the placed glyph runs.
 */
#include "gdi/Dc.h"

#include "gdi/GlyphPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace gdi {
namespace {

// A 64-bit sum held in the 32-bit range.
int widen(std::int64_t v) {
    // All box arithmetic is done in 64 bits so that a pen margin or offset added to a coordinate
    // near the int limits saturates instead of wrapping.
    return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

DeviceCaps DeviceCaps::forScreen(int width, int height) {
    DeviceCaps c;
    c.horzRes = width;
    c.vertRes = height;
    // At 96 pixels per inch, a 1920 x 1080 screen gives 1920 * 25.4 / 96 = 508 mm across and
    // 285.75, rounded to 286 mm, down.
    c.horzSizeMm = int(std::lround(width * 25.4 / 96.0));
    c.vertSizeMm = int(std::lround(height * 25.4 / 96.0));
    return c;
}

Dc::~Dc() {
    // A listener may remove itself: walk a copy.
    auto listeners = std::move(destroyListeners_);
    for (auto& [key, fn] : listeners)
        fn(this);
}

void Dc::addDestroyListener(const void* key, std::function<void(Dc*)> fn) {
    // Removing first keeps at most one listener per key; adding again under a key replaces the old
    // one and puts it last.
    removeDestroyListener(key);
    destroyListeners_.emplace_back(key, std::move(fn));
}

void Dc::removeDestroyListener(const void* key) {
    std::erase_if(destroyListeners_, [key](const auto& l) { return l.first == key; });
}

std::shared_ptr<Palette> Dc::selectPalette(std::shared_ptr<Palette> palette) {
    return std::exchange(palette_, std::move(palette));
}

int Dc::realizePalette() const {
    return int(palette_ ? palette_->size() : Palette::standard().size());
}

Colour Dc::resolve(Colour c) const {
    Colour out;
    if (isPaletteIndex(c))
        out = (palette_ ? *palette_ : Palette::standard()).colourAt(c & 0xFFFFu);
    else
        out = c & 0x00FFFFFFu;
    if (isMonochrome()) {
        const int sum = redOf(out) + greenOf(out) + blueOf(out);
        // Threshold at the channel mean of 128: (200, 100, 90) sums to 390 and becomes white,
        // while (128, 128, 127) sums to 383 and becomes black.
        out = sum >= 3 * 128 ? kWhite : kBlack;
    }
    return out;
}

void Dc::setClipRegion(const Region* region) {
    // Raised on every call, even one that sets the same region or null again, so a backend
    // comparing serials always reapplies the clip.
    ++clipSerial_;
    if (region)
        clip_ = *region;
    else
        clip_.reset();
}

void Dc::lineTo(int x, int y) {
    // The position stays in logical units; polyline does the mapping.
    const XY pts[2] = {position_, {x, y}};
    polyline(pts);
    position_ = {x, y};
}

void Dc::polylineTo(std::span<const XY> points) {
    // An empty list draws nothing and leaves the current position where it was.
    if (points.empty()) return;
    std::vector<XY> all;
    all.reserve(points.size() + 1);
    all.push_back(position_);
    all.insert(all.end(), points.begin(), points.end());
    polyline(all);
    position_ = points.back();
}

const Dc::Shape& Dc::pointShape(Shape::Kind kind, std::span<const XY> points) {
    // One shape per context, its point buffer kept: a chart view maps
    // thousands of polylines and polygons.
    pointShape_.kind = kind;
    // resize keeps the vector's capacity, so repeated calls of similar size do not allocate; the
    // returned reference is overwritten by the next call.
    pointShape_.points.resize(points.size());
    XY* out = pointShape_.points.data();
    for (const XY& p : points)
        *out++ = mapping_.toDevice(p);
    return pointShape_;
}

void Dc::polyline(std::span<const XY> points) {
    // Fewer than two points neither draw nor raise the draw count.
    if (points.size() < 2) return;
    draw(pointShape(Shape::Polyline, points));
}

void Dc::polygon(std::span<const XY> points) {
    if (points.size() < 2) return;
    draw(pointShape(Shape::Polygon, points));
}

void Dc::draw(const Shape& shape) {
    ++drawCount_;
    if (tracking_) {
        // Short polylines are noted piece by piece so a slanted line marks a thin band. Longer
        // ones, or other shapes, get one box, since more than kTrackedBoxes boxes would be merged
        // anyway.
        if (shape.kind == Shape::Polyline && shape.points.size() <= kTrackedBoxes) {
            pieces_.clear();
            reachOf(shape, pen_.width, pieces_);
            for (const Box& b : pieces_)
                noteChange(b);
        } else {
            noteChange(reachOf(shape, pen_.width));
        }
    }
    // The draw count and the change are recorded before rendering, whether or not the backend ends
    // up touching any pixel.
    render(shape);
}

void Dc::drawText(const TextRun& run) {
    ++drawCount_;
    if (tracking_) noteChange(reachOf(run));
    renderText(run);
}

void Dc::setChangeTracking(bool on) {
    // Turning tracking on while it is already on keeps the boxes gathered so far.
    if (on && !tracking_) {
        changes_.clear();
        changes_.push_back(kEverything); // what happened before is not known
    }
    if (!on) changes_.clear();
    tracking_ = on;
}

std::vector<Box> Dc::takeChanges() {
    // Leaves the list empty, so the kEverything that tracking started with is handed over only
    // once.
    return std::exchange(changes_, {});
}

void Dc::noteChange(const Box& box) {
    if (!tracking_ || box.empty()) return;
    // Once the whole picture is noted, further boxes add nothing.
    if (!changes_.empty() && changes_.back() == kEverything) return;
    if (changes_.size() < kTrackedBoxes) {
        changes_.push_back(box);
        return;
    }
    // At 32 boxes, the next one folds everything into a single bounding box, so the list goes from
    // 32 boxes to 1.
    Box all = box;
    for (const Box& b : changes_) {
        all.left = std::min(all.left, b.left);
        all.top = std::min(all.top, b.top);
        all.right = std::max(all.right, b.right);
        all.bottom = std::max(all.bottom, b.bottom);
    }
    changes_.assign(1, all);
}

Box Dc::reachOf(const Shape& s, int penWidth) {
    std::int64_t l, t, r, b; // r and b excluded
    if (s.kind == Shape::Polyline || s.kind == Shape::Polygon) {
        if (s.points.empty()) return {};
        l = r = s.points[0].x;
        t = b = s.points[0].y;
        for (const XY& p : s.points) {
            l = std::min<std::int64_t>(l, p.x);
            r = std::max<std::int64_t>(r, p.x);
            t = std::min<std::int64_t>(t, p.y);
            b = std::max<std::int64_t>(b, p.y);
        }
        // Points are pixels, so the exclusive right and bottom lie one past the largest
        // coordinate; box shapes already hold exclusive edges.
        ++r;
        ++b;
    } else {
        l = s.left, t = s.top, r = s.right, b = s.bottom;
    }
    // Wide pens spread half their width each way; two pixels more for
    // rounding and caps.
    const std::int64_t m = s.kind == Shape::FillRect ? 0 : std::max(penWidth, 1) / 2 + 2;
    return {widen(l - m), widen(t - m), widen(r + m), widen(b + m)};
}

void Dc::reachOf(const Shape& s, int penWidth, std::vector<Box>& out) {
    if (s.kind != Shape::Polyline || s.points.size() < 2) {
        out.push_back(reachOf(s, penWidth));
        return;
    }
    constexpr std::int64_t kPiece = 32;
    const std::int64_t m = std::max(penWidth, 1) / 2 + 2;
    for (std::size_t i = 1; i < s.points.size(); ++i) {
        const std::int64_t x1 = s.points[i - 1].x, y1 = s.points[i - 1].y;
        const std::int64_t dx = std::int64_t(s.points[i].x) - x1, dy = std::int64_t(s.points[i].y) - y1;
        const std::int64_t length = std::max(std::abs(dx), std::abs(dy));
        // Pieces end where the line is at k / n of its way; a pixel lies
        // within a pixel of the exact line, which the margin holds.
        const std::int64_t n = std::clamp<std::int64_t>((length + kPiece - 1) / kPiece, 1, 4096);
        std::int64_t px = x1, py = y1;
        for (std::int64_t k = 1; k <= n; ++k) {
            // For (0, 0) to (100, 10), n = 4 and the pieces end at (25, 2), (50, 5), (75, 7),
            // (100, 10). With a 1-pixel pen (m = 2), the first box is (-2, -2) to (28, 5).
            const std::int64_t qx = x1 + dx * k / n, qy = y1 + dy * k / n;
            out.push_back({widen(std::min(px, qx) - m), widen(std::min(py, qy) - m),
                           widen(std::max(px, qx) + 1 + m), widen(std::max(py, qy) + 1 + m)});
            px = qx;
            py = qy;
        }
    }
}

Box Dc::reachOf(const TextRun& run) {
    // Glyphs may overhang their cell sideways by up to the cell height; vertically, 2 pixels are
    // allowed.
    const std::int64_t h = std::int64_t(run.bottom) - run.top;
    Box b{widen(run.left - h), widen(std::int64_t(run.top) - 2), widen(run.right + h),
          widen(std::int64_t(run.bottom) + 2)};
    if (run.opaque) {
        b.left = std::min(b.left, run.opaque->left);
        b.top = std::min(b.top, run.opaque->top);
        b.right = std::max(b.right, run.opaque->right);
        b.bottom = std::max(b.bottom, run.opaque->bottom);
    }
    return b;
}

Box Dc::reachOf(std::span<const Span> spans, XY offset) {
    std::int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
    for (const Span& s : spans) {
        // Runs with x0 >= x1 hold no pixel and do not widen the box; if every run is like that, l
        // stays above r and a default box is returned.
        if (s.x0 >= s.x1) continue;
        l = std::min<std::int64_t>(l, s.x0);
        r = std::max<std::int64_t>(r, s.x1);
        t = std::min<std::int64_t>(t, s.y);
        b = std::max<std::int64_t>(b, std::int64_t(s.y) + 1);
    }
    if (l > r) return {};
    return {widen(l + offset.x), widen(t + offset.y), widen(r + offset.x), widen(b + offset.y)};
}

void Dc::boxShape(Shape::Kind kind, int left, int top, int right, int bottom, Shape& s) const {
    s.kind = kind;
    // Both corners are mapped, then sorted, so a reversed rectangle or an axis-flipping mapping
    // still gives left < right and top < bottom.
    const XY a = mapping_.toDevice({left, top}), b = mapping_.toDevice({right, bottom});
    s.left = std::min(a.x, b.x);
    s.right = std::max(a.x, b.x);
    s.top = std::min(a.y, b.y);
    s.bottom = std::max(a.y, b.y);
}

void Dc::rectangle(int left, int top, int right, int bottom) {
    Shape s{};
    boxShape(Shape::Rectangle, left, top, right, bottom, s);
    if (s.left < s.right && s.top < s.bottom) draw(s);
}

void Dc::roundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    Shape s{};
    boxShape(Shape::RoundRect, left, top, right, bottom, s);
    // INT32_MIN has no positive int, so its magnitude is taken as INT32_MAX.
    s.cornerWidth = cornerWidth == INT32_MIN ? INT32_MAX : std::abs(cornerWidth);
    s.cornerHeight = cornerHeight == INT32_MIN ? INT32_MAX : std::abs(cornerHeight);
    if (s.left < s.right && s.top < s.bottom) draw(s);
}

void Dc::ellipse(int left, int top, int right, int bottom) {
    Shape s{};
    boxShape(Shape::Ellipse, left, top, right, bottom, s);
    if (s.left < s.right && s.top < s.bottom) draw(s);
}

void Dc::arc(int left, int top, int right, int bottom, XY start, XY end) {
    Shape s{};
    boxShape(Shape::Arc, left, top, right, bottom, s);
    s.start = mapping_.toDevice(start);
    s.end = mapping_.toDevice(end);
    if (s.left < s.right && s.top < s.bottom) draw(s);
}

void Dc::pie(int left, int top, int right, int bottom, XY start, XY end) {
    Shape s{};
    boxShape(Shape::Pie, left, top, right, bottom, s);
    s.start = mapping_.toDevice(start);
    s.end = mapping_.toDevice(end);
    if (s.left < s.right && s.top < s.bottom) draw(s);
}

void Dc::fillRect(int left, int top, int right, int bottom, const Brush& brush) {
    Shape s{};
    boxShape(Shape::FillRect, left, top, right, bottom, s);
    s.fill = brush;
    if (s.left < s.right && s.top < s.bottom) draw(s);
}

void Dc::fillSpans(std::span<const Span> spans, Colour colour, XY offset) {
    // An empty list is no draw; a list of only empty runs still counts as one.
    if (spans.empty()) return;
    ++drawCount_;
    if (tracking_) noteChange(reachOf(spans, offset));
    renderSpans(spans, colour, offset);
}

void Dc::fillGlyphs(std::span<const PlacedGlyph> glyphs, Colour colour) {
    // As fillSpans of the moved runs: any run makes a draw, and the change is
    // the bounds of those that hold a pixel.
    if (std::all_of(glyphs.begin(), glyphs.end(),
                    [](const PlacedGlyph& g) { return g.glyph->runs().empty(); }))
        return;
    ++drawCount_;
    if (tracking_) {
        std::int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
        for (const PlacedGlyph& g : glyphs) {
            const GlyphPixels::Bounds& gb = g.glyph->bounds();
            // A glyph with no pixels has left > right and is left out of the changed box.
            if (gb.left > gb.right) continue;
            l = std::min(l, gb.left + g.origin.x);
            r = std::max(r, gb.right + g.origin.x);
            t = std::min(t, gb.top + g.origin.y);
            b = std::max(b, gb.bottom + g.origin.y);
        }
        if (l <= r) noteChange({widen(l), widen(t), widen(r), widen(b)});
    }
    renderGlyphs(glyphs, colour);
}

void Dc::renderGlyphs(std::span<const PlacedGlyph> glyphs, Colour colour) {
    // The runs of all glyphs are gathered into one kept buffer so the backend gets a single
    // renderSpans call.
    glyphRuns_.clear();
    for (const PlacedGlyph& g : glyphs)
        for (const Span& s : g.glyph->runs())
            glyphRuns_.push_back({s.y + g.origin.y, s.x0 + g.origin.x, s.x1 + g.origin.x});
    renderSpans(glyphRuns_, colour, {});
}

void Dc::renderSpans(std::span<const Span> spans, Colour colour, XY offset) {
    Shape s{};
    s.kind = Shape::FillRect;
    s.fill = Brush::solid(colour);
    for (const Span& run : spans) {
        if (run.x0 >= run.x1) continue;
        s.left = widen(std::int64_t(run.x0) + offset.x);
        s.right = widen(std::int64_t(run.x1) + offset.x);
        s.top = widen(std::int64_t(run.y) + offset.y);
        // A run at y = INT32_MAX clamps bottom to equal top, so the check below drops it.
        s.bottom = widen(std::int64_t(s.top) + 1);
        if (s.left < s.right && s.top < s.bottom) render(s);
    }
}

void Dc::setPixel(int x, int y, Colour c) {
    const XY d = mapping_.toDevice({x, y});
    // A pixel outside the clip is neither counted nor noted.
    if (!clipAllows(d.x, d.y)) return;
    ++drawCount_;
    // At INT32_MAX the box is left zero-wide instead of overflowing, and noteChange skips it.
    if (tracking_) noteChange({d.x, d.y, d.x == INT32_MAX ? d.x : d.x + 1, d.y == INT32_MAX ? d.y : d.y + 1});
    renderPixel(d.x, d.y, c);
}

Colour Dc::getPixel(int x, int y) const {
    const XY d = mapping_.toDevice({x, y});
    if (!clipAllows(d.x, d.y)) return kInvalidColour;
    return readPixel(d.x, d.y);
}

bool Dc::blit(int x, int y, int width, int height, const Dc& src, int srcX, int srcY, BlitOp op) {
    const auto clamp32 = [](std::int64_t v) {
        return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
    };
    const XY a = mapping_.toDevice({x, y});
    // x + width is summed in 64 bits and clamped before mapping, so a huge width cannot wrap.
    const XY b =
        mapping_.toDevice({clamp32(std::int64_t(x) + width), clamp32(std::int64_t(y) + height)});
    const XY sa = src.mapping().toDevice({srcX, srcY});
    const XY sb = src.mapping().toDevice(
        {clamp32(std::int64_t(srcX) + width), clamp32(std::int64_t(srcY) + height)});
    const std::int64_t dw = std::int64_t(b.x) - a.x, dh = std::int64_t(b.y) - a.y;
    const std::int64_t sw = std::int64_t(sb.x) - sa.x, sh = std::int64_t(sb.y) - sa.y;
    // Mirroring is set when the two mappings run an axis in opposite directions: a destination
    // with dh = +10 and a y-up source with sh = -10 mirror on y. A zero source extent never
    // mirrors.
    BlitArea area{std::min(a.x, b.x),
                  std::min(a.y, b.y),
                  clamp32(std::llabs(dw)),
                  clamp32(std::llabs(dh)),
                  std::min(sa.x, sb.x),
                  std::min(sa.y, sb.y),
                  sw != 0 && (dw < 0) != (sw < 0),
                  sh != 0 && (dh < 0) != (sh < 0)};
    // Nothing to copy counts as success and is not a draw.
    if (area.width == 0 || area.height == 0) return true;
    ++drawCount_;
    if (tracking_)
        noteChange({area.x, area.y, clamp32(std::int64_t(area.x) + area.width),
                    clamp32(std::int64_t(area.y) + area.height)});
    return renderBlit(area, src, op);
}

std::shared_ptr<const Font> Dc::selectFont(std::shared_ptr<const Font> font) {
    return std::exchange(font_, std::move(font));
}

void Dc::restoreDefaults() {
    pen_ = Pen{};
    brush_ = Brush{};
    rop2_ = Rop2::Copy;
    textColour_ = kBlack;
    bkColour_ = kWhite;
    bkMode_ = BkMode::Opaque;
    fillMode_ = FillMode::Alternate;
    brushOrigin_ = XY{0, 0};
    palette_.reset();
    mapping_ = Mapping{};
    // Goes through setClipRegion so that the clip serial changes too.
    setClipRegion(nullptr);
    position_ = XY{0, 0};
    font_.reset();
    textAlign_ = TA_LEFT | TA_TOP;
}

void Dc::textOut(int x, int y, std::string_view text) {
    extTextOut(x, y, 0, nullptr, text);
}

void Dc::extTextOut(int x, int y, unsigned options, const TextRect* rect, std::string_view text) {
    TextRun run;
    run.font = font_ ? font_ : Font::systemFont();
    if (rect) {
        const XY a = mapping_.toDevice({rect->left, rect->top});
        const XY b = mapping_.toDevice({rect->right, rect->bottom});
        const TextRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                           std::max(a.y, b.y)};
        if (options & ETO_OPAQUE) run.opaque = box;
        if (options & ETO_CLIPPED) run.clip = box;
    }
    // An empty string still draws when ETO_OPAQUE with a rectangle asks for a box to be filled.
    if (text.empty() && !run.opaque) return;
    run.text.assign(text);
    run.layout = run.font->layout(text);
    run.align = textAlign_;
    run.reference = mapping_.toDevice({x, y});
    const int width = run.layout.width;
    const int ascent = run.font->ascent(), descent = run.font->descent();
    const XY d = run.reference;
    // TA_CENTER (6) contains the TA_RIGHT bit, so it is tested first and in full. With width 40
    // and reference x 100, centre gives left 80 and right gives left 60.
    if ((textAlign_ & TA_CENTER) == TA_CENTER)
        run.left = d.x - width / 2;
    else if (textAlign_ & TA_RIGHT)
        run.left = d.x - width;
    else
        run.left = d.x;
    int baseline;
    // TA_BASELINE (24) contains the TA_BOTTOM bit and is likewise tested first; top alignment puts
    // the baseline one ascent below the reference.
    if ((textAlign_ & TA_BASELINE) == TA_BASELINE)
        baseline = d.y;
    else if (textAlign_ & TA_BOTTOM)
        baseline = d.y - descent;
    else
        baseline = d.y + ascent;
    run.right = run.left + width;
    run.top = baseline - ascent;
    run.bottom = baseline + descent;
    run.origin = XY{run.left, baseline};
    // The cell box is filled only under the opaque mode and only when there is text; the
    // ETO_OPAQUE box is filled separately.
    run.fillBox = bkMode_ == BkMode::Opaque && !text.empty();
    drawText(run);
}

XY Dc::textExtent(std::string_view text) const {
    // Measured in the system font when none is selected, as extTextOut draws.
    return (font_ ? *font_ : *Font::systemFont()).extent(text);
}

} // namespace gdi
