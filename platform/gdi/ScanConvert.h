// Aliased polygon fill written as runs of pixels, giving exactly the pixels the
// raster painter fills for the same integer polygon: pixel centres are sampled,
// each edge's crossing of a row is stepped in 16.16 fixed point from the row
// nearest its top, and the edges are cut to the painter's bounds the way it cuts
// them. The shapes it cannot answer for are left to the painter.
#pragma once

#include "gdi/Dc.h"
#include "gdi/RunFill.h"
#include "gdi/XY.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gdi {

class PolygonScan {
public:
    // Rows whose crossings number more than `bucketed` in all are scanned with
    // a list of active edges instead of buckets.
    explicit PolygonScan(std::size_t bucketed = kBucketed) : bucketed_(bucketed) {}

    // The polygon (closed from its last point to its first) cut to `bounds` (the
    // painter's device rectangle, right and bottom excluded), as runs. Returns
    // false, with `out` untouched, where the polygon reaches further than this
    // scan promises the painter's pixels (then the painter fills it).
    bool scan(std::span<const XY> points, bool winding, Box bounds,
              std::vector<Dc::Span>& out);
    // The same runs written straight into the pixels (bounds within them).
    bool scan(std::span<const XY> points, bool winding, Box bounds, const PixelRuns& pixels);

    // A point in 26.6 fixed point (a 64th of a pixel).
    struct Fixed {
        std::int64_t x, y;
    };
    // Outlines in 26.6, each from its first point to its last (not closed by
    // the scan), as the painter fills a path it has flattened to lines; `ends`
    // holds one past each outline's last point.
    bool scanFixed(std::span<const Fixed> points, std::span<const std::size_t> ends,
                   bool winding, Box bounds, std::vector<Dc::Span>& out);

    // How far from the origin points and bounds may lie, in pixels.
    static constexpr std::int32_t kReach = 1 << 14;

private:
    // The points as 26.6, closed back to the first; false when they reach
    // too far.
    bool toFixed(std::span<const XY> points);
    // The runs of each row, left to right, rows top to bottom, as take(y, x0, x1).
    template <class Emit>
    bool scanWith(std::span<const Fixed> points, std::span<const std::size_t> ends, bool winding,
                  Box bounds, Emit&& take);

    static constexpr std::size_t kBucketed = std::size_t(1) << 20;
    struct Edge {
        std::int64_t x, step; // crossing of the centre of row `top`, 16.16
        int top, bottom;      // rows, both included
        int winding;
    };
    void add(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by);
    struct Crossing {
        int x, winding;
    };
    static void orderPair(Crossing& a, Crossing& b);
    bool cutAt(std::int64_t& x, int& top, int& bottom, std::int64_t step, std::int64_t edge,
               int winding);

    std::vector<Fixed> fixed_;
    std::size_t bucketed_;
    std::vector<Edge> edges_;
    std::vector<Edge*> active_;
    std::vector<std::size_t> starts_, fill_;
    std::vector<Crossing> crossings_;
    int top_ = 0, bottom_ = 0;
    std::int64_t left_ = 0, right_ = 0;
};

} // namespace gdi
