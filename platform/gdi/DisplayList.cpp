/*
 * Records every drawing call of the Dc base instead of drawing it: each of the five render
 * overrides goes through add, which stamps the call with the context's current tools, their
 * palette-resolved colours and the box of pixels it may touch. Slots past count_ are reused, so a
 * cleared list fills the same storage again. differences compares two lists position by position
 * and collects the boxes where they disagree. replay saves the target's state, draws each call
 * into each box it meets with that box as the clip, then puts the state back.
 */
#include "gdi/DisplayList.h"

#include <algorithm>

namespace gdi {
namespace {

// Every shape field takes part, fill and both corner sizes included, so changing only a rounding
// or the fill makes the call differ.
bool sameShape(const Dc::Shape& a, const Dc::Shape& b) {
    return a.kind == b.kind && a.points == b.points && a.left == b.left && a.top == b.top &&
           a.right == b.right && a.bottom == b.bottom && a.start == b.start && a.end == b.end &&
           a.cornerWidth == b.cornerWidth && a.cornerHeight == b.cornerHeight && a.fill == b.fill;
}

// Two absent rectangles are equal, one absent and one present differ, otherwise the four edges
// decide.
bool sameRect(const std::optional<TextRect>& a, const std::optional<TextRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->left == b->left && a->top == b->top && a->right == b->right &&
                  a->bottom == b->bottom);
}

// A run matches only when its font, string, glyphs, advances, placement, alignment and both
// optional rectangles all match.
bool sameText(const Dc::TextRun& a, const Dc::TextRun& b) {
    return a.font == b.font && a.text == b.text && a.layout.glyphs == b.layout.glyphs &&
           a.layout.advances == b.layout.advances && a.origin == b.origin && a.left == b.left &&
           a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
           a.fillBox == b.fillBox && sameRect(a.opaque, b.opaque) && sameRect(a.clip, b.clip) &&
           a.reference == b.reference && a.align == b.align;
}

bool sameSpans(const std::vector<Dc::Span>& a, const std::vector<Dc::Span>& b) {
    // The four-iterator std::equal checks the lengths too, so a list that is a prefix of the other
    // counts as different.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.y == y.y && x.x0 == y.x0 && x.x1 == y.x1;
    });
}

} // namespace

void DisplayList::Call::boxesInto(std::vector<Box>& out) const {
    // A call with pieces gives its pieces instead of its one box, so a polyline adds only the
    // narrow boxes along its segments rather than their whole bounding box.
    if (boxes.empty())
        out.push_back(box);
    else
        out.insert(out.end(), boxes.begin(), boxes.end());
}

bool DisplayList::Call::operator==(const Call& o) const {
    // The shared fields are compared first, then only the payload of the call's kind, since add
    // leaves the other payload fields of a reused slot holding an earlier call's values.
    if (kind != o.kind || !(tools == o.tools) || !(box == o.box) || boxes != o.boxes) return false;
    switch (kind) {
    case ShapeCall:
        return sameShape(shape, o.shape);
    case PixelCall:
        return at == o.at && colour == o.colour;
    case BlitCall:
        // A blit also differs when the source has drawn since either recording (sourceDraws), even
        // with the same source and area.
        return area.x == o.area.x && area.y == o.area.y && area.width == o.area.width &&
               area.height == o.area.height && area.srcX == o.area.srcX &&
               area.srcY == o.area.srcY && area.mirrorX == o.area.mirrorX &&
               area.mirrorY == o.area.mirrorY && source == o.source &&
               sourceDraws == o.sourceDraws && op == o.op;
    case TextCall:
        return sameText(text, o.text);
    case SpansCall:
        return colour == o.colour && offset == o.offset && sameSpans(spans, o.spans);
    }
    // Reached only by a kind outside the enumeration.
    return false;
}

DisplayList::DisplayList(XY pictureSize, DeviceCaps caps) : size_(pictureSize), caps_(caps) {}

bool DisplayList::operator==(const DisplayList& other) const {
    // Only the first count_ calls are in use; slots beyond them keep leftovers from earlier
    // drawings and are ignored.
    return count_ == other.count_ &&
           std::equal(calls_.begin(), calls_.begin() + std::ptrdiff_t(count_), other.calls_.begin());
}

void DisplayList::clear() {
    count_ = 0;
    restoreDefaults();
}

DisplayList::Call& DisplayList::add(Call::Kind kind, const Box& box) {
    // A slot is added only when all are in use; otherwise an earlier drawing's slot is reused.
    if (count_ == calls_.size()) calls_.emplace_back();
    Call& c = calls_[count_++];
    // Only polyline calls fill the pieces, so a reused slot must lose an earlier polyline's pieces
    // here.
    c.boxes.clear();
    c.kind = kind;
    c.box = box;
    Tools& t = c.tools;
    t.pen = pen();
    t.brush = brush();
    t.rop = rop2();
    t.text = textColour();
    t.background = bkColour();
    t.mode = bkMode();
    t.fill = polyFillMode();
    t.brushOrigin = brushOrigin();
    // The resolved colours are kept beside the palette indices so that a palette change under the
    // same index makes the call compare different.
    t.penColour = resolve(t.pen.colour);
    t.brushColour = resolve(t.brush.colour);
    t.textColour = resolve(t.text);
    t.backgroundColour = resolve(t.background);
    return c;
}

void DisplayList::render(const Shape& shape) {
    Call& call = add(Call::ShapeCall, reachOf(shape, pen().width));
    call.shape = shape;
    // For a polyline the same reachOf with the pen width also fills the call's pieces.
    if (shape.kind == Shape::Polyline) reachOf(shape, pen().width, call.boxes);
}

void DisplayList::renderPixel(int x, int y, Colour c) {
    // A one-pixel box; at INT32_MAX the edge is kept at x instead of overflowing, leaving a box of
    // zero width there.
    Call& call = add(Call::PixelCall, {x, y, x == INT32_MAX ? x : x + 1, y == INT32_MAX ? y : y + 1});
    call.at = {x, y};
    call.colour = c;
}

bool DisplayList::renderBlit(const BlitArea& area, const Dc& src, BlitOp op) {
    // The end is summed in 64 bits and clamped: x = INT32_MAX - 10 with width 100 gives INT32_MAX
    // instead of wrapping negative.
    const auto end = [](int v, int n) { return int(std::min<std::int64_t>(std::int64_t(v) + n, INT32_MAX)); };
    Call& call = add(Call::BlitCall, {area.x, area.y, end(area.x, area.width), end(area.y, area.height)});
    call.area = area;
    call.source = &src;
    // The source's draw count at recording time lets a later comparison notice the source drawing
    // since.
    call.sourceDraws = src.drawCount();
    call.op = op;
    return true;
}

void DisplayList::renderText(const TextRun& run) {
    add(Call::TextCall, reachOf(run)).text = run;
}

void DisplayList::renderSpans(std::span<const Span> spans, Colour colour, XY offset) {
    Call& call = add(Call::SpansCall, reachOf(spans, offset));
    call.spans.assign(spans.begin(), spans.end());
    call.offset = offset;
    call.colour = colour;
}

void DisplayList::differences(const DisplayList& before, const DisplayList& after,
                              std::vector<Box>& out) {
    // Calls are matched by position: a call inserted at the front marks every later call's box in
    // both lists.
    const std::size_t common = std::min(before.count_, after.count_);
    for (std::size_t i = 0; i < common; ++i) {
        const Call& a = before.calls_[i];
        const Call& b = after.calls_[i];
        if (a == b) continue;
        // Both boxes are needed: the old pixels where the call was and the new ones where it is
        // now.
        a.boxesInto(out);
        b.boxesInto(out);
    }
    for (std::size_t i = common; i < before.count_; ++i)
        before.calls_[i].boxesInto(out);
    for (std::size_t i = common; i < after.count_; ++i)
        after.calls_[i].boxesInto(out);
}

void DisplayList::replay(Dc& target, std::span<const Box> within) const {
    // Returns before touching the target, so no state is saved or restored.
    if (within.empty() || count_ == 0) return;
    const Pen pen = target.pen();
    const Brush brush = target.brush();
    const Rop2 rop = target.rop2();
    const Colour text = target.textColour(), background = target.bkColour();
    const BkMode mode = target.bkMode();
    const FillMode fill = target.polyFillMode();
    const XY origin = target.brushOrigin();
    const std::optional<Region> clip = target.clipRegion();
    // The boxes do not overlap: each pixel lies in one, where the calls that
    // touch it are drawn once each and in order. Call by call, then, each in
    // the boxes it meets, each box the clip for its time (a clip of one
    // rectangle is the cheapest to draw in). Bands of disjointBoxes follow
    // one another down without overlapping, so their bottoms ascend too: the
    // first box that may meet a call is found by a binary search.
    std::vector<Box> boxes(within.begin(), within.end());
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const Box& a, const Box& b) { return a.top < b.top; });
    // The binary search needs bottoms ascending as well; two side-by-side boxes with top 0 and
    // bottoms 10 and 5 are not, and then each call scans from the start.
    const bool banded = std::is_sorted(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        return a.bottom < b.bottom;
    });
    // One clip region per box, made once.
    std::vector<Region> clips;
    // One clip region per box, built once for all the calls instead of per call.
    clips.reserve(boxes.size());
    for (const Box& r : boxes)
        clips.push_back(Region::rectangle(r.left, r.top, r.right, r.bottom));
    for (std::size_t k = 0; k < count_; ++k) {
        const Call& c = calls_[k];
        bool toolsSet = false;
        // Finds the first box whose bottom is below the call's top; every box before it lies
        // wholly above the call.
        const auto first =
            banded ? std::partition_point(boxes.begin(), boxes.end(),
                                          [&](const Box& b) { return b.bottom <= c.box.top; })
                   : boxes.begin();
        // Boxes are sorted by top, so once one starts at or below the call's bottom, none after it
        // can meet the call.
        for (auto r = first; r != boxes.end() && r->top < c.box.bottom; ++r) {
            // Skips empty boxes and those beside the call, and, when not banded, those above it.
            if (r->empty() || r->bottom <= c.box.top || r->right <= c.box.left ||
                r->left >= c.box.right)
                continue;
            // A call with pieces is drawn only in boxes meeting one of its pieces, not every box
            // its bounding box reaches.
            if (!c.boxes.empty() &&
                std::none_of(c.boxes.begin(), c.boxes.end(), [&](const Box& b) {
                    return b.left < r->right && r->left < b.right && b.top < r->bottom &&
                           r->top < b.bottom;
                }))
                continue;
            // Tools are set once per call and only when some box meets it, so calls outside every
            // box leave the target's state alone.
            if (!toolsSet) {
                target.setPen(c.tools.pen);
                target.setBrush(c.tools.brush);
                target.setRop2(c.tools.rop);
                target.setTextColour(c.tools.text);
                target.setBkColour(c.tools.background);
                target.setBkMode(c.tools.mode);
                target.setPolyFillMode(c.tools.fill);
                target.setBrushOrigin(c.tools.brushOrigin);
                toolsSet = true;
            }
            // The iterator's offset indexes the clips, built in the same sorted order.
            target.setClipRegion(&clips[std::size_t(r - boxes.begin())]);
            // Each box drawn counts as one draw of the target.
            ++target.drawCount_;
            if (target.tracking_) target.noteChange(*r);
            switch (c.kind) {
            case Call::ShapeCall:
                target.render(c.shape);
                break;
            case Call::PixelCall:
                // The pixel is checked against this box directly, so it is drawn at most once
                // across the disjoint boxes.
                if (c.at.x >= r->left && c.at.x < r->right && c.at.y >= r->top &&
                    c.at.y < r->bottom)
                    target.renderPixel(c.at.x, c.at.y, c.colour);
                break;
            case Call::BlitCall:
                // The recorded source pointer is used here, so the source must still be alive.
                target.renderBlit(c.area, *c.source, c.op);
                break;
            case Call::TextCall:
                target.renderText(c.text);
                break;
            case Call::SpansCall:
                target.renderSpans(c.spans, c.colour, c.offset);
                break;
            }
        }
    }
    // The saved state is put back; a target that had no clip region gets none again.
    target.setClipRegion(clip ? &*clip : nullptr);
    target.setBrushOrigin(origin);
    target.setPolyFillMode(fill);
    target.setBkMode(mode);
    target.setBkColour(background);
    target.setTextColour(text);
    target.setRop2(rop);
    target.setBrush(brush);
    target.setPen(pen);
}

} // namespace gdi
