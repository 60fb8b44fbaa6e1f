// Runs of one colour written straight into 32-bit pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gdi {

// Fills runs of one 32-bit colour. Runs are mostly short (glyph rows of one
// to three pixels, polygon rows of a few dozen) and their lengths vary from
// run to run, so that a loop's exit would be mispredicted on nearly every run
// and cost more than the stores. Here a run of up to 32 pixels takes no loop:
// three single stores below four pixels, else eight stores of four pixels,
// each placed no further than the run's last four, so that they overlap
// instead of running past its end.
class RunFill {
public:
    explicit RunFill(std::uint32_t c) : colour_(c) {
        for (std::uint32_t& q : quad_) q = c;
    }
    // Writes n pixels from p (nothing when n is not positive).
    void operator()(std::uint32_t* p, int n) const {
        if (n <= 0) return;
        if (n < 4) {
            p[0] = colour_;
            p[n > 1 ? 1 : 0] = colour_;
            p[n - 1] = colour_;
            return;
        }
        std::uint32_t* const last = p + (n - 4); // where the last four pixels start
        for (; last - p > 28; p += 32)
            for (int k = 0; k < 32; k += 4) put(p + k);
        for (int k = 0; k < 32; k += 4) put(std::min(p + k, last));
    }

private:
    // Four pixels from p.
    void put(std::uint32_t* p) const { std::memcpy(p, quad_, sizeof quad_); }

    std::uint32_t colour_;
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
