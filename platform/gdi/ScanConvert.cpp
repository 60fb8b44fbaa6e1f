#include "gdi/ScanConvert.h"

#include <algorithm>
#include <cstdlib>

namespace gdi {

namespace {

constexpr std::int64_t kOne = 1 << 16; // one pixel in 16.16
constexpr std::int64_t kHalf = kOne / 2;

} // namespace

// Cuts a sloped edge at a vertical side of the bounds: the rows where it lies
// beyond the side become a vertical edge on the side, with the crossing row
// found as the painter finds it. Returns true when nothing sloped is left.
bool PolygonScan::cutAt(std::int64_t& x, int& top, int& bottom, std::int64_t step,
                        std::int64_t side, int winding) {
    const bool onRight = side == right_;
    const auto onSide = [&](int t, int b) { edges_.push_back({side, 0, t, b, winding}); };
    if (x == side) {
        if ((step > 0) != onRight) return false;
        onSide(top, bottom);
        return true;
    }
    const std::int64_t last = x + step * (bottom - top);
    if (last == side) {
        if ((step < 0) != onRight) return false;
        onSide(top, bottom);
        return true;
    }
    const bool startsBefore = x < side;
    if ((last < side) != startsBefore) {
        const auto rows =
            static_cast<std::int64_t>(double(side - x) / (double(step) * (1.0 / 65536.0)));
        if (startsBefore != onRight) { // the first rows lie beyond
            const int h = int((rows + 1) >> 16);
            const int middle = top + h;
            onSide(top, middle);
            if (middle == bottom) return true;
            x += step * (h + 1);
            top = middle + 1;
        } else { // the last rows lie beyond
            const int middle = top + int(rows >> 16);
            if (middle != bottom) {
                onSide(middle + 1, bottom);
                bottom = middle;
            }
        }
        return false;
    }
    if (startsBefore != onRight) {
        onSide(top, bottom);
        return true;
    }
    return false;
}

// Puts two crossings in order, the second first only where it lies further
// left.
inline void PolygonScan::orderPair(Crossing& a, Crossing& b) {
    const Crossing p = a, q = b;
    const bool swap = p.x > q.x;
    a = swap ? q : p;
    b = swap ? p : q;
}

// One edge from a to b, in 26.6 device units.
inline void PolygonScan::add(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    int winding = 1;
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
        winding = -1;
    }
    // Rows whose centres the edge passes: from the first centre at or below its
    // top to the last centre above its bottom.
    int top = std::max(top_, int((ay + 32) >> 6));
    int bottom = std::min(bottom_, int((by - 32) >> 6));
    if (top > bottom) return;
    const std::int64_t atTop = kHalf + ax * 1024;
    if (ax == bx) {
        edges_.push_back({std::clamp(atTop, left_, right_), 0, top, bottom, winding});
        return;
    }
    const double slope = double(bx - ax) / double(by - ay);
    const auto step = static_cast<std::int64_t>(slope * 65536.0);
    std::int64_t x = atTop + ((step * (std::int64_t(top) * kOne + kHalf - ay * 1024)) >> 16);
    // An edge a pixel or more within the sides is not cut (its crossings stray
    // from the exact ones by less than half a pixel).
    const std::int64_t lo = std::min(ax, bx) * 1024, hi = std::max(ax, bx) * 1024;
    if (lo <= left_ + kOne || hi + kOne >= right_) {
        if (cutAt(x, top, bottom, step, left_, winding)) return;
        if (cutAt(x, top, bottom, step, right_, winding)) return;
    }
    edges_.push_back({x, step, top, bottom, winding});
}

bool PolygonScan::toFixed(std::span<const XY> points) {
    for (const XY& p : points)
        if (std::abs(p.x) > kReach || std::abs(p.y) > kReach) return false;
    fixed_.clear();
    for (const XY& p : points) fixed_.push_back({std::int64_t(p.x) * 64, std::int64_t(p.y) * 64});
    // Closed back to the first point.
    if (!points.empty() &&
        (points.front().x != points.back().x || points.front().y != points.back().y))
        fixed_.push_back(fixed_.front());
    return true;
}

namespace {

// Appends runs, a run that meets the one before it on its row extending it.
struct SpanAppender {
    std::vector<Dc::Span>& out;
    void operator()(int y, int x0, int x1) const {
        if (!out.empty() && out.back().y == y && out.back().x1 == x0)
            out.back().x1 = x1;
        else
            out.push_back({y, x0, x1});
    }
};

} // namespace

bool PolygonScan::scan(std::span<const XY> points, bool winding, Box bounds,
                       std::vector<Dc::Span>& out) {
    if (!toFixed(points)) return false;
    if (points.empty()) return true;
    const std::size_t end = fixed_.size();
    return scanWith(fixed_, std::span(&end, 1), winding, bounds, SpanAppender{out});
}

bool PolygonScan::scan(std::span<const XY> points, bool winding, Box bounds,
                       const PixelRuns& pixels) {
    if (!toFixed(points)) return false;
    if (points.empty()) return true;
    const std::size_t end = fixed_.size();
    return scanWith(fixed_, std::span(&end, 1), winding, bounds, pixels);
}

bool PolygonScan::scanFixed(std::span<const Fixed> points, std::span<const std::size_t> ends,
                            bool winding, Box bounds, std::vector<Dc::Span>& out) {
    return scanWith(points, ends, winding, bounds, SpanAppender{out});
}

template <class Emit>
bool PolygonScan::scanWith(std::span<const Fixed> points, std::span<const std::size_t> ends,
                           bool winding, Box bounds, Emit&& take) {
    constexpr std::int64_t reach = std::int64_t(kReach) * 64;
    for (const Fixed& p : points)
        if (p.x < -reach || p.x > reach || p.y < -reach || p.y > reach) return false;
    if (std::abs(bounds.left) > kReach || std::abs(bounds.right) > kReach ||
        std::abs(bounds.top) > kReach || std::abs(bounds.bottom) > kReach)
        return false;
    // Fewer than three points fill nothing.
    if (points.size() < 3 || ends.empty() || bounds.empty()) return true;

    // The rows of the bounds whose centres the points span.
    std::int64_t minY = points[0].y, maxY = points[0].y;
    for (const Fixed& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    top_ = std::max(bounds.top, int((minY + 32) >> 6));
    bottom_ = std::min(bounds.bottom - 1, int((maxY - 32) >> 6));
    if (top_ > bottom_) return true;
    left_ = std::int64_t(bounds.left) * kOne;
    right_ = std::int64_t(bounds.right) * kOne;

    edges_.clear();
    std::size_t first = 0;
    for (const std::size_t last : ends) {
        for (std::size_t i = first; i + 1 < last; ++i)
            add(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
        first = last;
    }
    if (edges_.empty()) return true;

    const int mask = winding ? ~0 : 1;
    // Each row's crossings in a bucket of its own, when they are not too many
    // to hold at once: no list of active edges to keep in order.
    std::size_t total = 0;
    int last = top_;
    for (const Edge& e : edges_)
        if (e.bottom >= e.top) {
            total += std::size_t(e.bottom - e.top + 1);
            last = std::max(last, e.bottom);
        }
    if (total <= bucketed_) {
        const int rows = last - top_ + 1;
        starts_.assign(std::size_t(rows) + 1, 0);
        for (const Edge& e : edges_)
            if (e.bottom >= e.top) {
                starts_[std::size_t(e.top - top_) + 1] += 1;
                if (e.bottom < last) starts_[std::size_t(e.bottom - top_) + 2] -= 1;
            }
        // Edges per row, then where each row's bucket starts.
        int active = 0;
        for (int r = 1; r <= rows; ++r) {
            active += int(starts_[std::size_t(r)]);
            starts_[std::size_t(r)] = starts_[std::size_t(r) - 1] + std::size_t(active);
        }
        crossings_.resize(total);
        fill_.assign(starts_.begin(), starts_.end() - 1);
        for (const Edge& e : edges_) {
            std::int64_t x = e.x;
            for (int y = e.top; y <= e.bottom; ++y, x += e.step)
                crossings_[fill_[std::size_t(y - top_)]++] = {int(x >> 16), e.winding};
        }
        for (int r = 0; r < rows; ++r) {
            Crossing* const first = crossings_.data() + starts_[std::size_t(r)];
            Crossing* const end = crossings_.data() + starts_[std::size_t(r) + 1];
            const int y = top_ + r;
            // Rows of two or four crossings, the common ones, are put in
            // order without branches on the order (a branch there is
            // mispredicted on about every other row): neighbours swapped
            // when the first lies further right, so that equal crossings
            // keep their order as the insertion below keeps it.
            if (end - first == 2) {
                orderPair(first[0], first[1]);
            } else if (end - first == 4) {
                for (int round = 0; round < 2; ++round) {
                    orderPair(first[0], first[1]);
                    orderPair(first[2], first[3]);
                    orderPair(first[1], first[2]);
                }
            } else {
                for (Crossing* i = first + 1; i < end; ++i) {
                    const Crossing c = *i;
                    Crossing* j = i;
                    for (; j > first && (j - 1)->x > c.x; --j) *j = *(j - 1);
                    *j = c;
                }
            }
            int w = 0, from = 0;
            for (const Crossing* c = first; c < end; ++c) {
                if ((w & mask) && c->x > from) take(y, from, c->x);
                w += c->winding;
                from = c->x;
            }
        }
        return true;
    }

    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& b) { return a.top < b.top; });
    active_.clear();
    std::size_t next = 0;
    for (int y = edges_.front().top; y <= bottom_; ++y) {
        while (next < edges_.size() && edges_[next].top == y) {
            // An edge whose rows were all cut away adds nothing.
            if (edges_[next].bottom >= y) active_.push_back(&edges_[next]);
            ++next;
        }
        if (active_.empty()) {
            if (next == edges_.size()) break;
            y = edges_[next].top - 1;
            continue;
        }
        // The active edges stay in order of their crossings from row to row,
        // so the sort moves only the new and the crossing ones.
        for (std::size_t i = 1; i < active_.size(); ++i) {
            Edge* e = active_[i];
            std::size_t j = i;
            for (; j > 0 && active_[j - 1]->x > e->x; --j) active_[j] = active_[j - 1];
            active_[j] = e;
        }
        int w = 0, from = 0;
        std::size_t kept = 0;
        for (Edge* e : active_) {
            const int x = int(e->x >> 16);
            if ((w & mask) && x > from) take(y, from, x);
            w += e->winding;
            from = x;
            if (e->bottom != y) {
                e->x += e->step;
                active_[kept++] = e;
            }
        }
        active_.resize(kept);
    }
    return true;
}

} // namespace gdi
