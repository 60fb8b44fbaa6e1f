/*
 * Builds regions from polygons or rectangles on QRegion, tests points by binary search over its
 * y-x banded rectangles, and turns overlapping boxes into disjoint banded ones. `band` serves
 * `contains` and `forEachRunInRow`, while `disjointBoxes` stands alone.
 */
#include "gdi/Region.h"

#include <QPolygon>
#include <algorithm>
#include <utility>

namespace gdi {

Region Region::polygon(std::span<const XY> points, FillMode mode) {
    if (points.size() < 3) return Region();
    QPolygon poly(int(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        poly.setPoint(int(i), points[i].x, points[i].y);
    return Region(QRegion(poly, mode == FillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill));
}

Region Region::rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // After normalising, a zero width or height gives the empty region, e.g. (5,2,5,9).
    if (left == right || top == bottom) return Region();
    return Region(QRegion(left, top, right - left, bottom - top));
}

// The rectangles of a region are y-x banded: bands of equal top and bottom in
// ascending order, and within a band ascending left to right without
// overlap. A binary search finds the band of a row (a region of many bands,
// such as a polygon's, has one per row).
std::span<const QRect> Region::band(int y) const {
    const QRect* first = region_.begin();
    const QRect* last = region_.end();
    const QRect* start =
        std::partition_point(first, last, [y](const QRect& r) { return r.bottom() < y; });
    if (start == last || start->top() > y) return {};
    const int top = start->top();
    const QRect* end =
        std::partition_point(start, last, [top](const QRect& r) { return r.top() == top; });
    return {start, end};
}

bool Region::contains(int x, int y) const {
    const std::span<const QRect> rects = band(y);
    // right() is inclusive too: the first rectangle ending at or past x holds x only if it also
    // starts at or before it.
    const QRect* r = std::partition_point(rects.data(), rects.data() + rects.size(),
                                          [x](const QRect& q) { return q.right() < x; });
    return r != rects.data() + rects.size() && r->left() <= x;
}

std::vector<Box> disjointBoxes(std::span<const Box> boxes, const Box& within) {
    std::vector<Box> cut;
    std::vector<std::int32_t> ys;
    for (const Box& b : boxes) {
        const Box c{std::max(b.left, within.left), std::max(b.top, within.top),
                    std::min(b.right, within.right), std::min(b.bottom, within.bottom)};
        if (c.empty()) continue;
        cut.push_back(c);
        ys.push_back(c.top);
        ys.push_back(c.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Box> out;
    std::vector<std::pair<std::int32_t, std::int32_t>> runs, previous;
    std::size_t previousFirst = 0; // the previous band's boxes in out
    // Within each slab between neighbouring edges, every box covers all rows or none; e.g.
    // [0,0,10,10] and [5,5,15,15] give slabs 0-5, 5-10, 10-15 with runs (0,10), (0,15), (5,15).
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const std::int32_t top = ys[i], bottom = ys[i + 1];
        runs.clear();
        for (const Box& c : cut)
            if (c.top <= top && c.bottom >= bottom) runs.emplace_back(c.left, c.right);
        std::sort(runs.begin(), runs.end());
        std::size_t n = 0; // runs merged in place
        for (const auto& r : runs) {
            // Touching runs merge as well, so (0,5) and (5,8) become (0,8).
            if (n > 0 && r.first <= runs[n - 1].second)
                runs[n - 1].second = std::max(runs[n - 1].second, r.second);
            else
                runs[n++] = r;
        }
        runs.resize(n);
        if (runs.empty()) {
            previous.clear();
            continue;
        }
        // Equal runs directly below the last band lengthen its boxes; an empty slab cleared
        // `previous`, so bands across a gap never join.
        if (runs == previous && out.size() > previousFirst && out.back().bottom == top) {
            for (std::size_t k = previousFirst; k < out.size(); ++k)
                out[k].bottom = bottom;
            continue;
        }
        previousFirst = out.size();
        for (const auto& r : runs)
            out.push_back({r.first, top, r.second, bottom});
        previous = runs;
    }
    return out;
}

} // namespace gdi
