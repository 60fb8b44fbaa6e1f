// The cross-track error against GeographicLib: own ship placed by GeodSolve
// perpendicular to legs that RhumbSolve drew (cross_track_reference.tsv,
// written by cross_track_reference.py), and what must hold for any leg: the
// mirror image south of the equator, a leg across 180 degrees, a leg of one
// point.
#include "route/CrossTrack.h"
#include "route/RouteFollowing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string name;
    GeoPoint from, to, ship;
    double errorNm, legNm;
};

std::vector<Row> referenceRows() {
    std::ifstream in(NMEA_REFERENCE_DIR "/cross_track_reference.tsv");
    EXPECT_TRUE(in) << "cross_track_reference.tsv";
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::string kind;
        Row r{};
        f >> kind >> r.name >> r.from.lon >> r.from.lat >> r.to.lon >> r.to.lat >> r.ship.lon >>
            r.ship.lat >> r.errorNm >> r.legNm;
        rows.push_back(r);
    }
    return rows;
}

// The requirement is 0.002 nm; the method holds to the binary angles' centimetre.
constexpr double kTolerance = 0.0001;

TEST(CrossTrack, AgreesWithGeographicLib) {
    const std::vector<Row> rows = referenceRows();
    ASSERT_GE(rows.size(), 300u);
    int off10to20 = 0, beyondTheEnds = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(CrossTrackError(r.from, r.to, r.ship), r.errorNm, kTolerance);
        if (std::fabs(r.errorNm) >= 10) ++off10to20;
        if (r.name.find("@0.6") == std::string::npos) ++beyondTheEnds;
    }
    EXPECT_GE(off10to20, 100);
    EXPECT_GE(beyondTheEnds, 40);
}

GeoPoint mirrored(const GeoPoint& p) {
    return GeoPoint{p.lon, -p.lat};
}

GeoPoint shifted(const GeoPoint& p, std::int32_t lon) {
    return GeoPoint{static_cast<std::int32_t>(static_cast<std::uint32_t>(p.lon) +
                                              static_cast<std::uint32_t>(lon)),
                    p.lat};
}

TEST(CrossTrack, SouthOfTheEquatorAndAcross180Degrees) {
    for (const Row& r : referenceRows()) {
        SCOPED_TRACE(r.name);
        // Mirrored in the equator, left and right swap.
        EXPECT_NEAR(CrossTrackError(mirrored(r.from), mirrored(r.to), mirrored(r.ship)), -r.errorNm,
                    kTolerance);
        // Moved so that the leg's start lies just west of 180 degrees: the
        // leg runs across it the short way.
        const std::int32_t move = deg2nrm(179.9) - r.from.lon;
        EXPECT_NEAR(
            CrossTrackError(shifted(r.from, move), shifted(r.to, move), shifted(r.ship, move)),
            r.errorNm, kTolerance);
    }
}

TEST(CrossTrack, ALegOfOnePointHasNoLine) {
    const GeoPoint p{deg2nrm(5.0), deg2nrm(60.0)}, ship{deg2nrm(5.1), deg2nrm(60.1)};
    EXPECT_EQ(CrossTrackError(p, p, ship), 0.0);
    EXPECT_EQ(CrossTrackError(p, GeoPoint{p.lon, deg2nrm(61.0)}, p), 0.0);
}

} // namespace
