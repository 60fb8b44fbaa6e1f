/*
 * Reports what the chart holds around a position at one level: whether coverage and land areas
 * contain it, the distance to land, the nearest sounding within the reach with its depth, and the
 * limits of the depth area around it. tile() loads one cell of a third of a degree per level over
 * a rectangle grown by the reach, keeps objects with four labels as Shapes in binary angles, and
 * caches the cell in tiles_. at() reads the one cell holding the position and measures each nearby
 * shape in metres on a LocalPlane centred there.
 */
#include "ChartProbe.h"

#include "gdb/GdbMetrics.h"
#include "gdb/GdbObject.h"
#include "gdb/TGdbQuery.h"
#include "geo/GeoPoint.h"
#include "kv71/TKV71Db.h"
#include "kv71/TKV71Dictionary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// tile() keeps only objects with these four labels; the two limit codes are attributes read from
// depth areas.
constexpr int kDepthArea = 44, kLandArea = 81, kSoundings = 147, kCoverage = 217;
constexpr int kShallowLimit = 66, kDeepLimit = 67;
constexpr double kPi = 3.14159265358979323846;
// With 2^32 units per turn an int32 spans ±180° and wraps there, and 0x40000000 is 90°.
constexpr double kTurn = 4294967296.0; // binary angle units per turn
constexpr double kTileDegrees = 1.0 / 3;

// Metres east and north of an origin, in the plane tangent to the WGS-84
// ellipsoid there.
class LocalPlane {
  public:
    // Metres per unit are the prime vertical radius a / w, times cos φ, and the meridian radius
    // a(1 − e²) / w³, each times 2π / 2^32; at 60° the east scale is about half the north one.
    LocalPlane(std::int32_t lon, std::int32_t lat) : lon_(lon), lat_(lat) {
        const double a = 6378137.0, f = 1 / 298.257223563, e2 = f * (2 - f);
        const double phi = double(lat) / kTurn * 2 * kPi, s = std::sin(phi);
        const double w = std::sqrt(1 - e2 * s * s);
        metresPerUnitX_ = a / w * std::cos(phi) * 2 * kPi / kTurn;
        metresPerUnitY_ = a * (1 - e2) / (w * w * w) * 2 * kPi / kTurn;
    }
    // Longitudes wrap: differences are taken in 32-bit binary angles.
    double x(std::int32_t lon) const { return double(offset(lon, lon_)) * metresPerUnitX_; }
    double y(std::int32_t lat) const { return (double(lat) - lat_) * metresPerUnitY_; }
    // Unsigned subtraction wraps modulo 2^32, so from b at 179° to a at −179° the offset is +2°,
    // not −358°.
    static std::int32_t offset(std::int32_t a, std::int32_t b) {
        return std::int32_t(std::uint32_t(a) - std::uint32_t(b));
    }
    // Binary angle units that hold `metres` (rounded up).
    std::int32_t unitsX(double metres) const { return std::int32_t(metres / metresPerUnitX_) + 1; }
    std::int32_t unitsY(double metres) const { return std::int32_t(metres / metresPerUnitY_) + 1; }

  private:
    std::int32_t lon_, lat_;
    double metresPerUnitX_ = 0, metresPerUnitY_ = 0;
};

struct Xy {
    double x, y;
};

// Whether the origin lies inside the ring (crossings of the ray towards +x).
bool holdsOrigin(const std::vector<Xy>& ring) {
    bool inside = false;
    // Even-odd rule: an edge flips the state when it straddles y = 0 (zero counts as below) and
    // crosses it at x > 0; the straddle keeps b.y − a.y nonzero. Under three points is never
    // inside.
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Xy a = ring[j], b = ring[i];
        if ((a.y > 0) != (b.y > 0) && a.x + (0 - a.y) * (b.x - a.x) / (b.y - a.y) > 0)
            inside = !inside;
    }
    return ring.size() >= 3 && inside;
}

// Distance from the origin to the ring's edges.
double distanceToRing(const std::vector<Xy>& ring) {
    // t projects the origin onto each segment between consecutive points, clamped to its ends; a
    // zero-length segment uses its first point, and under two points gives HUGE_VAL.
    double best = HUGE_VAL;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        const Xy a = ring[i - 1], b = ring[i];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(-(a.x * dx + a.y * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(a.x + t * dx, a.y + t * dy));
    }
    return best;
}

// The bufferless GetValue gives the size; only a 4-byte value is read, as a float, otherwise value
// stays untouched.
bool floatAttribute(GdbObject& object, unsigned code, double& value) {
    TGdbAttr* attr = object.GetAttr(code);
    float f = 0;
    if (!attr || attr->GetValue(nullptr, 1) != 4) return false;
    attr->GetValue(&f, 1);
    value = f;
    return true;
}

} // namespace

// One object's geometry in binary angles: an area's outer ring, or the points
// of a sounding set with their depths in metres.
struct ChartProbe::Shape {
    int code = 0;
    GeoRect box{};
    std::vector<GeoPoint> points;
    std::vector<double> depths;       // soundings
    double shallow = 0, deep = 0;     // depth areas
};

struct ChartProbe::Tile {
    std::vector<Shape> shapes;
};

ChartProbe::ChartProbe(const std::string& chartRoot, const std::string& dictFolder, double reach)
    : reach_(std::clamp(reach, 1.0, 10000.0)) {
    const std::string folder = dictFolder.empty() || dictFolder.back() == '/' ? dictFolder
                                                                              : dictFolder + "/";
    dictionary_ = std::make_unique<TKV71Dictionary>("", folder.c_str());
    database_ = std::make_unique<TKV71Db>(*dictionary_, chartRoot.c_str(), 64ul << 20, nullptr);
}

// The database was built from *dictionary_, so these resets release it first, whatever the member
// order.
ChartProbe::~ChartProbe() {
    tiles_.clear();
    database_.reset();
    dictionary_.reset();
}

const ChartProbe::Tile& ChartProbe::tile(int level, int column, int row) {
    // operator[] creates the slot on the first visit; it is filled once and kept even if the query
    // fails, so no cell is queried twice.
    std::unique_ptr<Tile>& slot = tiles_[{level, column, row}];
    if (slot) return *slot;
    slot = std::make_unique<Tile>();
    // The tile grown by the reach (measured at its pole-ward edge).
    const double south = row * kTileDegrees, north = south + kTileDegrees;
    // The reach is converted at the edge nearer a pole, where a longitude unit is shortest and
    // most units are needed: row 180 (60° to 60.33°) uses its north edge. Beyond 80° either way
    // the plane is built at +80°, so the east scale stays above zero.
    const GeoPoint edge{0, deg2nrm(std::abs(south) > std::abs(north) ? south : north)};
    const LocalPlane plane(edge.lon, std::abs(edge.lat) > deg2nrm(80) ? deg2nrm(80) : edge.lat);
    const std::int32_t dx = plane.unitsX(reach_), dy = plane.unitsY(reach_);
    // Longitude edges wrap past 180° through unsigned arithmetic; latitude edges are held to ±90°.
    GeoRect rect{std::int32_t(std::uint32_t(deg2nrm(column * kTileDegrees)) - std::uint32_t(dx)),
                 std::max(deg2nrm(south) - dy, -0x40000000),
                 std::int32_t(std::uint32_t(deg2nrm((column + 1) * kTileDegrees)) + std::uint32_t(dx)),
                 std::min(deg2nrm(north) + dy, 0x40000000)};
    TGdbQuery query(*database_);
    if (!query.open(rect, database_->getScale(level), nullptr)) return *slot;
    std::vector<std::uint64_t> buffer;
    while (GdbObject* object = query.next()) {
        const int code = object->GetLabel();
        if (code != kDepthArea && code != kLandArea && code != kSoundings && code != kCoverage)
            continue;
        GdbMetrics m{};
        const unsigned long size = object->GetMetrics(nullptr, 0);
        if (size < sizeof m) continue;
        buffer.assign((size + 7) / 8, 0); // aligned for the record's pointers
        if (object->GetMetrics(buffer.data(), size) != size) continue;
        std::memcpy(&m, buffer.data(), sizeof m);
        if (!m.points || m.pointCount == 0) continue;
        Shape shape;
        shape.code = code;
        if (code == kSoundings) {
            if (m.kind != GdbMetricsSoundings) continue;
            const auto* s = static_cast<const GdbSoundingPoint*>(m.points);
            for (std::uint32_t i = 0; i < m.pointCount; ++i) {
                // depths stays index-aligned with points: a stored 350 gives 35 m, 12150 gives 150
                // m.
                shape.points.push_back({s[i].lon, s[i].lat});
                // Decimetres; above 12000 whole metres.
                shape.depths.push_back(s[i].depth > 12000 ? s[i].depth - 12000.0
                                                          : s[i].depth * 0.1);
            }
        } else {
            if (m.kind != GdbMetricsArea) continue;
            if (code == kDepthArea && !(floatAttribute(*object, kShallowLimit, shape.shallow) &&
                                        floatAttribute(*object, kDeepLimit, shape.deep)))
                continue;
            const std::uint32_t n = m.ringCount && m.rings
                                        ? std::min(m.rings[0].count, m.pointCount)
                                        : m.pointCount;
            const auto* p = static_cast<const GeoPoint*>(m.points);
            shape.points.assign(p, p + n);
            if (n < 3) continue;
        }
        // The box as offsets from the first point, so that it may cross 180.
        const GeoPoint first = shape.points.front();
        std::int32_t west = 0, east = 0, south = first.lat, north = first.lat;
        for (const GeoPoint& q : shape.points) {
            const std::int32_t d = LocalPlane::offset(q.lon, first.lon);
            west = std::min(west, d);
            east = std::max(east, d);
            south = std::min(south, q.lat);
            north = std::max(north, q.lat);
        }
        shape.box = {std::int32_t(std::uint32_t(first.lon) + std::uint32_t(west)), south,
                     std::int32_t(std::uint32_t(first.lon) + std::uint32_t(east)), north};
        slot->shapes.push_back(std::move(shape));
    }
    query.close();
    return *slot;
}

ProbeResult ChartProbe::at(int level, double lon, double lat) {
    level = std::clamp(level, 0, 7);
    const GeoPoint at{deg2nrm(lon), deg2nrm(lat)};
    const LocalPlane plane(at.lon, at.lat);
    const std::int32_t dx = plane.unitsX(reach_), dy = plane.unitsY(reach_);
    ProbeResult r;
    // Both distances start at the reach, which is reported when nothing nearer is found.
    r.landMetres = reach_;
    r.soundingMetres = reach_;
    const int column = int(std::floor(lon / kTileDegrees)), row = int(std::floor(lat / kTileDegrees));
    bool depthFound = false;
    std::vector<Xy> ring;
    for (const Shape& shape : tile(level, column, row).shapes) {
        // Shapes whose box lies farther than the reach are passed over.
        const std::int32_t w = LocalPlane::offset(shape.box.lon1, at.lon);
        const std::int32_t e = LocalPlane::offset(shape.box.lon2, at.lon);
        if (w > dx || e < -dx || shape.box.lat1 > at.lat + dy || shape.box.lat2 < at.lat - dy)
            continue;
        if (shape.code == kSoundings) {
            for (std::size_t i = 0; i < shape.points.size(); ++i) {
                const double d =
                    std::hypot(plane.x(shape.points[i].lon), plane.y(shape.points[i].lat));
                // A later sounding must be strictly nearer, so ties keep the first found.
                if (d <= reach_ && (!r.sounding || d < r.soundingMetres)) {
                    r.sounding = true;
                    r.soundingMetres = d;
                    r.soundingDepth = shape.depths[i];
                }
            }
            continue;
        }
        ring.clear();
        for (const GeoPoint& q : shape.points)
            ring.push_back({plane.x(q.lon), plane.y(q.lat)});
        const bool inside = holdsOrigin(ring);
        if (shape.code == kCoverage) {
            r.covered = r.covered || inside;
        } else if (shape.code == kLandArea) {
            r.onLand = r.onLand || inside;
            r.landMetres = std::min(r.landMetres, inside ? 0.0 : distanceToRing(ring));
        } else if (inside && !depthFound) {
            // Only the first depth area holding the position, in query order, gives the limits.
            depthFound = true;
            r.depthArea = true;
            r.depthMin = shape.shallow;
            r.depthMax = shape.deep;
        }
    }
    if (r.onLand) r.landMetres = 0;
    return r;
}
