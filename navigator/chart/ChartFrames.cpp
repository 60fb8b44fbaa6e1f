/*
 * Converts points among geographic positions, the map's chart units, client pixels and screen
 * pixels. A position goes through the Map's plane projection and then its window transform into
 * chart units. ToClient then offsets those units from the client centre with y flipped, and
 * ToScreen hands the result to the window. Sums run in 64 bits and clamp to the int range.
 */
#include "chart/ChartFrames.h"

#include "proj/Map.h"
#include "ui/Window.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr double kDegreesPerNrm = 8.381903171539305e-8;

// A sum of two coordinates, held within the int range (far points saturate).
int saturated(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace

ClientPoint ClientCentre(const ui::TRect& client) {
    // For a client rectangle from 0 to 799 across, (0 + 799 + 1) / 2 gives a centre x of 400.
    return {(client.left + client.right + 1) / 2, (client.top + client.bottom + 1) / 2};
}

ClientPoint ToClient(const ChartPoint& p, const ui::TRect& client) {
    const ClientPoint c = ClientCentre(client);
    // Chart y points up and client y points down, so it is subtracted: centre (400, 300) and chart
    // (10, 20) give client (410, 280).
    return {saturated(std::int64_t(c.x) + p.x), saturated(std::int64_t(c.y) - p.y)};
}

ChartPoint ToChart(const ClientPoint& p, const ui::TRect& client) {
    const ClientPoint c = ClientCentre(client);
    return {saturated(std::int64_t(p.x) - c.x), saturated(std::int64_t(c.y) - p.y)};
}

ScreenPoint ToScreen(const ui::TWindow& window, const ClientPoint& p) {
    ui::TPoint s{p.x, p.y};
    window.ClientToScreen(s);
    return {s.x, s.y};
}

ChartPoint ChartPointOf(Map& map, const GeoPoint& g) {
    Point p{0, 0};
    map.Geo2Map(&g, &p, 1);
    // Without a window transform, the plane point serves as chart units unchanged.
    if (map.win) map.win->Map2Win(&p, &p, 1);
    return {p.x, p.y};
}

GeoPoint GeoPointOf(Map& map, const ChartPoint& c) {
    Point p{c.x, c.y};
    if (map.win) map.win->Win2Map(&p, &p, 1);
    GeoPoint g{0, 0};
    map.Map2Geo(&p, &g, 1);
    return g;
}

ClientPoint ClientPointOf(Map& map, const GeoPoint& g, const ui::TRect& client) {
    return ToClient(ChartPointOf(map, g), client);
}

double NrmToDegrees(std::int32_t angle) {
    return angle * kDegreesPerNrm;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t p = std::int64_t(a) * b;
    const bool negative = (p < 0) != (c < 0);
    const std::int64_t magnitude = p < 0 ? -p : p, divisor = c < 0 ? -std::int64_t(c) : c;
    // Adding half the divisor rounds the magnitude to the nearest, with halves going up, and the
    // sign is reapplied afterwards. So MulDiv(3, 1, 2) is 2 and MulDiv(-3, 1, 2) is -2.
    const std::int64_t q = (magnitude + divisor / 2) / divisor;
    return static_cast<int>(negative ? -q : q);
}
