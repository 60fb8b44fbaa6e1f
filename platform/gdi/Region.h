// A region: a set of pixels made from a polygon or a rectangle.
//
// A region's coordinates are taken as they are: point tests use the units the
// region was made in, and a region selected for clipping is in device pixels.
// A pixel (x, y) belongs to a polygon region when its centre (x + 0.5, y + 0.5)
// lies inside, so a rectangle's left and top edges are in and its right and
// bottom edges are out.
#pragma once

#include "gdi/XY.h"

#include <QRegion>
#include <span>
#include <vector>

namespace gdi {

enum class FillMode {
    Alternate, // a point is inside when a ray from it crosses the outline an odd number of times
    Winding,   // a point is inside when the outline winds round it
};

class Region {
  public:
    Region() = default;
    // Fewer than three points give an empty region.
    static Region polygon(std::span<const XY> points, FillMode mode);
    // Left and top inclusive, right and bottom exclusive; a reversed rectangle is normalised.
    static Region rectangle(int left, int top, int right, int bottom);


    // In logarithmic time of the region's rectangles.
    bool contains(int x, int y) const;
    // Calls fn(l, r) for each run of row y from x0 up to x1 that lies in the
    // region (r excluded), left to right: a binary search for the row's
    // band, then its rectangles.
    template <class Fn> void forEachRunInRow(int y, int x0, int x1, Fn&& fn) const;
    bool isEmpty() const { return region_.isEmpty(); }
    const QRegion& qregion() const { return region_; }

  private:
    explicit Region(QRegion r) : region_(std::move(r)) {}
    // The band of rectangles that holds row y (empty when none does).
    std::span<const QRect> band(int y) const;
    QRegion region_;
};

template <class Fn> void Region::forEachRunInRow(int y, int x0, int x1, Fn&& fn) const {
    for (const QRect& r : band(y)) {
        const int l = r.left() > x0 ? r.left() : x0;
        const int e = r.right() + 1 < x1 ? r.right() + 1 : x1;
        if (l < e) fn(l, e);
    }
}

// The pixels of the boxes, each cut to `within` first (boxes may reach the
// ends of the 32-bit range), as boxes that do not overlap: bands of rows
// from top to bottom, left to right within a band, bands of the same runs
// joined.
std::vector<Box> disjointBoxes(std::span<const Box> boxes, const Box& within);

} // namespace gdi
