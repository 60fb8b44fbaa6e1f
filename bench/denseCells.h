// The dense chart cell of the benchmarks, written with the tools' KV71
// writers: per cell 600 areas (jittered rings of 40 to 200 points cut into
// four edges, one edge in ten masked), 1,500 lines (random walks of two edges
// of 30 points), 1,500 points and 300 sounding sets of 30 soundings. The
// caller dresses each object with its class and attributes (`CellDress`);
// the geometry and the random draws around the dressing are the same for
// every dress, so a seed gives the same shapes.
#pragma once

#include "tools/kv71/CellFileWriter.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace densecells {

// A linear congruential generator: the same numbers on every platform.
struct Random {
    std::uint32_t seed;
    std::uint32_t next() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
    int range(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<unsigned>(hi - lo + 1));
    }
};

inline std::uint16_t clampLocal(double v) {
    return static_cast<std::uint16_t>(std::lround(std::fmin(std::fmax(v, 0), 65535)));
}

// Class and attributes of each kind of object; each may draw from the
// generator.
struct CellDress {
    std::function<void(kv71write::CellObject&, Random&)> area, line, point;
    std::uint8_t soundingClass = 0;
    // The depth of a sounding (the u16 third value), from a draw of 5..5000.
    std::function<std::uint16_t(int)> depth = [](int z) { return static_cast<std::uint16_t>(z); };
};

inline kv71write::CellFile denseCell(int lon, int lat, int level, const CellDress& dress) {
    using namespace kv71write;
    CellFile cell;
    cell.header = cellHeaderFor(lon, lat, level);
    Random r{static_cast<std::uint32_t>(lon * 1000 + lat)};
    for (int i = 0; i < 600; ++i) {
        const double cx = r.range(0, 65535), cy = r.range(0, 65535);
        const double radius = r.range(300, 3000);
        const int n = r.range(40, 200) / 4 * 4;
        std::vector<LocalPoint> ring;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k / n, j = 0.8 + 0.4 * (r.next() % 1000) / 1000.0;
            ring.push_back({clampLocal(cx + radius * j * std::cos(a)),
                            clampLocal(cy + radius * j * std::sin(a))});
        }
        CellObject area;
        area.geometry = AreaGeometry;
        dress.area(area, r);
        for (int e = 0; e < 4; ++e) {
            CellEdge edge;
            for (int k = e * n / 4; k <= (e + 1) * n / 4; ++k)
                edge.points.push_back(ring[static_cast<std::size_t>(k % n)]);
            area.edgeRefs.push_back(
                areaRef(static_cast<std::uint16_t>(cell.edges.size()), r.range(0, 9) == 0 ? 1 : 0));
            cell.edges.push_back(edge);
        }
        cell.objects.push_back(area);
    }
    for (int i = 0; i < 1500; ++i) {
        double x = r.range(0, 65535), y = r.range(0, 65535);
        CellObject line;
        line.geometry = LineGeometry;
        dress.line(line, r);
        for (int e = 0; e < 2; ++e) {
            CellEdge edge;
            if (e == 1) edge.points.push_back(cell.edges.back().points.back());
            for (int k = 0; k < 30; ++k) {
                x += r.range(-150, 150);
                y += r.range(-150, 150);
                edge.points.push_back({clampLocal(x), clampLocal(y)});
            }
            line.edgeRefs.push_back(lineRef(static_cast<std::uint16_t>(cell.edges.size())));
            cell.edges.push_back(edge);
        }
        cell.objects.push_back(line);
    }
    for (int i = 0; i < 1500; ++i) {
        cell.points.push_back({static_cast<std::uint16_t>(r.range(0, 65535)),
                               static_cast<std::uint16_t>(r.range(0, 65535))});
        CellObject point;
        point.geometry = PointGeometry;
        point.index = static_cast<std::uint16_t>(i);
        dress.point(point, r);
        cell.objects.push_back(point);
    }
    for (int i = 0; i < 300; ++i) {
        SoundingSet set;
        const int cx = r.range(0, 65535), cy = r.range(0, 65535);
        for (int k = 0; k < 30; ++k)
            set.points.push_back({clampLocal(cx + r.range(-2000, 2000)),
                                  clampLocal(cy + r.range(-2000, 2000)),
                                  dress.depth(r.range(5, 5000))});
        cell.soundings.push_back(set);
        CellObject soundings;
        soundings.classCode = dress.soundingClass;
        soundings.geometry = SoundingGeometry;
        soundings.index = static_cast<std::uint16_t>(i);
        cell.objects.push_back(soundings);
    }
    return cell;
}

} // namespace densecells
