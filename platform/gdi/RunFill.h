// Runs of one colour written straight into 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gdi {

// Fills runs of one 32-bit colour. Runs are mostly short (glyph rows of one
// to a few pixels, polygon rows of a few dozen), where a plain loop spends
// more on its own branches than on the stores: here a run takes a handful of
// predictable branches and wide stores, the last of which may overlap the one
// before it.
class RunFill {
public:
    explicit RunFill(std::uint32_t c) : pair_(std::uint64_t(c) << 32 | c) {
        for (std::uint32_t& q : quad_) q = c;
    }
    // Writes n pixels from p (nothing when n is not positive).
    void operator()(std::uint32_t* p, int n) const {
        if (n >= 4) {
            std::uint32_t* const last = p + n - 4;
            for (; p < last; p += 4) std::memcpy(p, quad_, sizeof quad_);
            std::memcpy(last, quad_, sizeof quad_);
        } else if (n >= 2) {
            std::memcpy(p, &pair_, sizeof pair_);
            std::memcpy(p + n - 2, &pair_, sizeof pair_);
        } else if (n == 1) {
            std::memcpy(p, quad_, sizeof(std::uint32_t));
        }
    }

private:
    std::uint64_t pair_;
    std::uint32_t quad_[4];
};

// A picture's pixels (rows of `stride` bytes from `bits`) to write runs of
// one colour into; every run is first cut to [left, right).
struct PixelRuns {
    unsigned char* bits;
    std::ptrdiff_t stride;
    int left, right;
    RunFill fill;

    void operator()(int y, int x0, int x1) const {
        if (x0 < left) x0 = left;
        if (x1 > right) x1 = right;
        if (x0 < x1)
            fill(reinterpret_cast<std::uint32_t*>(bits + std::ptrdiff_t(y) * stride) + x0, x1 - x0);
    }
};

} // namespace gdi
