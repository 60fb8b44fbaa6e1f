// The mapping from logical units to device pixels of a device context.
//
// Default mode: device = logical - window origin + viewport origin, y down,
// extents ignored. Anisotropic mode: each axis is scaled by viewport extent /
// window extent, so a negative ratio turns the axis round; the chart drawing
// pass uses one pixel per unit with the origin at the window centre and y up:
// `Mapping::yUp(cx, cy)`. Results are rounded to the nearest pixel (halves away
// from zero) and stick at the ends of the 32-bit range; a zero extent counts as 1.
#pragma once

#include "gdi/XY.h"

#include <cstdint>

namespace gdi {

struct Mapping {
    bool anisotropic = false;
    XY windowOrigin{0, 0};
    XY windowExtent{1, 1};
    XY viewportOrigin{0, 0};
    XY viewportExtent{1, 1};

    // One logical unit per pixel, logical (0, 0) at device (cx, cy), y pointing up.
    static Mapping yUp(int cx, int cy) { return Mapping{true, {0, 0}, {1, 1}, {cx, cy}, {1, -1}}; }

    XY toDevice(XY p) const {
        // The default mapping without origins, the common case of a memory
        // picture, needs no arithmetic beyond the shifts.
        if (!anisotropic && windowOrigin == XY{} && viewportOrigin == XY{}) return p;
        // One pixel per unit, y either way (the chart pass's yUp).
        if (anisotropic && windowExtent == XY{1, 1} && viewportExtent.x == 1 &&
            (viewportExtent.y == 1 || viewportExtent.y == -1)) {
            const std::int64_t x = std::int64_t(p.x) - windowOrigin.x + viewportOrigin.x;
            const std::int64_t y = (std::int64_t(p.y) - windowOrigin.y) * viewportExtent.y +
                                   viewportOrigin.y;
            return {held(x), held(y)};
        }
        return scaledToDevice(p);
    }
    XY toLogical(XY d) const;
    // Whether the y axis points up on screen (the device's y runs the other way).
    bool flipsY() const;
    bool flipsX() const;
    bool operator==(const Mapping&) const = default;

  private:
    XY scaledToDevice(XY p) const;
    static std::int32_t held(std::int64_t v) {
        return std::int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    }
};

} // namespace gdi
