// The pixels of a glyph drawn at its origin, kept in two forms: as runs of
// whole rows, and as the stores that write them into a 32-bit picture, each
// run's length decided once, so that drawing a glyph takes no branch per run.
#pragma once

#include "gdi/Dc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gdi {

class GlyphPixels {
  public:
    GlyphPixels() = default;
    explicit GlyphPixels(std::vector<Dc::Span> runs);

    // The runs as given: y the row, x0 and x1 the columns, relative to the origin.
    const std::vector<Dc::Span>& runs() const { return runs_; }
    // The bounds of the runs that hold a pixel, right and bottom excluded
    // (left > right when none does).
    struct Bounds {
        std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    };
    const Bounds& bounds() const { return bounds_; }

    // Whether the glyph has its stores: it holds a pixel and its bounds are
    // at most kStoreLimit pixels across and down (a larger one is filled by
    // its runs).
    static constexpr std::int64_t kStoreLimit = 1024;
    bool hasStores() const { return hasStores_; }
    // Writes the glyph's pixels in the colour, the top left of its bounds at
    // `at` in a picture of 32-bit pixels whose rows are `stride` bytes apart.
    // Only the pixels of the runs are written; the bounds must lie in the picture.
    void write(unsigned char* at, std::ptrdiff_t stride, std::uint32_t colour) const;

  private:
    // A store of one, two or four pixels, in pixels from the bounds' top left.
    struct Store {
        std::int32_t y, x;
    };
    std::vector<Dc::Span> runs_;
    Bounds bounds_;
    std::vector<Store> stores_; // the stores of one pixel, then two, then four
    std::size_t twos_ = 0, fours_ = 0; // where those of two and of four begin
    bool hasStores_ = false;
};

} // namespace gdi
