#include "gdi/Mapping.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

using gdi::Mapping;
using gdi::XY;

// The definition: (p - window origin) * viewport extent / window extent,
// rounded half away from zero, + viewport origin, held in the 32-bit range.
std::int32_t byDefinition(std::int32_t p, std::int32_t wo, std::int32_t we, std::int32_t vo,
                          std::int32_t ve) {
    const __int128 d = we == 0 ? 1 : we;
    const __int128 n = (__int128(p) - wo) * ve;
    const __int128 q = ((n < 0) != (d < 0) ? n - d / 2 : n + d / 2) / d + vo;
    return std::int32_t(q < INT32_MIN ? INT32_MIN : q > INT32_MAX ? INT32_MAX : q);
}

// Extents of one pixel per unit (the chart pass's, either way round and at
// any size) take a shortcut without division; it gives what the definition
// gives, at the ends of the range too.
TEST(Mapping, OnePixelPerUnitIsTheScaledMappingWithoutItsDivision) {
    const XY extents[][2] = {{{1, 1}, {1, -1}}, {{1, 1}, {-1, 1}}, {{3, -7}, {3, 7}},
                             {{0, 1}, {1, -1}}, {{5, 2}, {-5, 2}}, {{1, 1}, {1000, 1000}}};
    const XY origins[][2] = {{{0, 0}, {960, 540}}, {{INT32_MAX, INT32_MIN}, {INT32_MIN, 5}}};
    const std::int32_t values[] = {0, 1, -1, 12345, -98765, INT32_MAX, INT32_MIN, INT32_MAX - 3};
    for (const auto& e : extents)
        for (const auto& o : origins) {
            const Mapping m{true, o[0], e[0], o[1], e[1]};
            for (std::int32_t x : values)
                for (std::int32_t y : values) {
                    const XY d = m.toDevice({x, y});
                    ASSERT_EQ(d.x, byDefinition(x, o[0].x, e[0].x, o[1].x, e[1].x)) << x;
                    ASSERT_EQ(d.y, byDefinition(y, o[0].y, e[0].y, o[1].y, e[1].y)) << y;
                }
            // The default mode ignores the extents: p - window origin +
            // viewport origin, held in range.
            const Mapping plain{false, o[0], e[0], o[1], e[1]};
            for (std::int32_t v : values) {
                const XY d = plain.toDevice({v, v});
                ASSERT_EQ(d.x, byDefinition(v, o[0].x, 1, o[1].x, 1)) << v;
                ASSERT_EQ(d.y, byDefinition(v, o[0].y, 1, o[1].y, 1)) << v;
            }
        }
    EXPECT_EQ(Mapping{}.toDevice({-7, 123456}), (XY{-7, 123456}));
}

} // namespace
