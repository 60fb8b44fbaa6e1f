// An integer point of the device-context layer (logical or device units),
// and a box of pixels.
#pragma once

#include <cstdint>

namespace gdi {

struct XY {
    std::int32_t x = 0, y = 0;
    bool operator==(const XY&) const = default;
};

// A box of device pixels: left and top inclusive, right and bottom exclusive.
struct Box {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
    bool operator==(const Box&) const = default;
};

} // namespace gdi
