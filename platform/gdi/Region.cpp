#include "gdi/Region.h"

#include <QPolygon>
#include <algorithm>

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
    const QRect* r = std::partition_point(rects.data(), rects.data() + rects.size(),
                                          [x](const QRect& q) { return q.right() < x; });
    return r != rects.data() + rects.size() && r->left() <= x;
}

} // namespace gdi
