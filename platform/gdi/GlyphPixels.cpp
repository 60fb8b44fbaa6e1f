/*
 * Turns a glyph's row runs into its bounds and, for a glyph at most kStoreLimit pixels each way, a
 * flat list of stores of one, two or four 32-bit pixels, grouped by width. The constructor first
 * finds the bounds from the runs that hold pixels, then emits each run's stores relative to the
 * bounds' top left. write walks the three groups in order, one fixed-size copy per store.
 */
#include "gdi/GlyphPixels.h"

#include <algorithm>
#include <cstring>

namespace gdi {

GlyphPixels::GlyphPixels(std::vector<Dc::Span> runs) : runs_(std::move(runs)) {
    Bounds& b = bounds_;
    for (const Dc::Span& s : runs_) {
        // Empty or reversed runs add neither bounds nor stores.
        if (s.x0 >= s.x1) continue;
        b.left = std::min<std::int64_t>(b.left, s.x0);
        b.right = std::max<std::int64_t>(b.right, s.x1);
        b.top = std::min<std::int64_t>(b.top, s.y);
        // Bottom is one past the last row, summed in 64 bits so a row at INT32_MAX does not
        // overflow.
        b.bottom = std::max<std::int64_t>(b.bottom, std::int64_t(s.y) + 1);
    }
    // With no pixel the bounds stay at INT64_MAX and INT64_MIN, so left <= right fails; the size
    // limit keeps the 32-bit offsets in range.
    hasStores_ = b.left <= b.right && b.right - b.left <= kStoreLimit &&
                 b.bottom - b.top <= kStoreLimit;
    if (!hasStores_) return;
    // Each run as stores of four pixels (the last overlapping the one before
    // it), or for a shorter run of two and one.
    std::vector<Store> ones, twos, fours;
    for (const Dc::Span& s : runs_) {
        if (s.x0 >= s.x1) continue;
        const auto y = std::int32_t(s.y - b.top);
        const auto x = std::int32_t(s.x0 - b.left), n = std::int32_t(s.x1 - s.x0);
        if (n >= 4) {
            // A run of 10 at x gives stores at x and x + 4, then a last one at x + 6 overlapping
            // the second; a run of 4 gives only x.
            for (std::int32_t k = 0; k < n - 4; k += 4)
                fours.push_back({y, x + k});
            fours.push_back({y, x + n - 4});
            continue;
        }
        // A run of 3 gives two at x and one at x + 2; a run of 1 gives one; a run of 2 gives only
        // two.
        if (n >= 2) twos.push_back({y, x});
        if (n != 2) ones.push_back({y, x + n - 1});
    }
    stores_ = std::move(ones);
    twos_ = stores_.size();
    stores_.insert(stores_.end(), twos.begin(), twos.end());
    fours_ = stores_.size();
    stores_.insert(stores_.end(), fours.begin(), fours.end());
}

void GlyphPixels::write(unsigned char* at, std::ptrdiff_t stride, std::uint32_t colour) const {
    const std::uint32_t c[4] = {colour, colour, colour, colour};
    const auto place = [&](const Store& s) {
        return at + s.y * stride + std::ptrdiff_t(s.x) * std::ptrdiff_t(sizeof colour);
    };
    const Store* s = stores_.data();
    // The same pointer runs on through all three loops, each ending at the next group's start.
    for (const Store* end = s + twos_; s != end; ++s)
        std::memcpy(place(*s), c, sizeof c[0]);
    for (const Store* end = stores_.data() + fours_; s != end; ++s)
        std::memcpy(place(*s), c, 2 * sizeof c[0]);
    for (const Store* end = stores_.data() + stores_.size(); s != end; ++s)
        std::memcpy(place(*s), c, sizeof c);
}

} // namespace gdi
