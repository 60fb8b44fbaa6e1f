// The committed reference table of route following (route_reference.tsv,
// written by route_reference.py from GeodSolve and RhumbSolve), read into
// range-bearing rows, routes and own-ship positions.
#pragma once

#include "model/ChartWindowState.h"
#include "geo/GeoPoint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace routetest {

// One "rb" row: the tests expect range within 0.05 % of geodesicNm and bearing within 1e-9 degrees
// of formulaDeg, and use rhumbDeg only as a looser check on "short" and "antimeridian" rows; note
// is read as a single whitespace-free token.
struct RangeBearingRow {
    GeoPoint from, to;
    double geodesicNm, formulaDeg, rhumbDeg;
    std::string note;
};

struct Reference {
    std::vector<RangeBearingRow> rangeBearing;
    std::map<std::string, std::vector<RoutePoint>> routes;
    std::map<std::string, GeoPoint> ships;

    // An unknown name records a non-fatal failure and returns {0, 0}, so the calling test goes on.
    GeoPoint ship(const std::string& name) const {
        auto it = ships.find(name);
        EXPECT_NE(it, ships.end()) << name;
        return it == ships.end() ? GeoPoint{0, 0} : it->second;
    }
};

inline const Reference& reference() {
    // Built once, on the first call; a missing file records a failure and leaves every table
    // empty.
    static const Reference ref = [] {
        Reference r;
        std::ifstream in(NMEA_REFERENCE_DIR "/route_reference.tsv");
        EXPECT_TRUE(in) << "route_reference.tsv";
        std::string line;
        while (std::getline(in, line)) {
            // Blank and '#' lines are skipped, and lines of any other kind are ignored.
            if (line.empty() || line[0] == '#') continue;
            std::istringstream f(line);
            std::string kind;
            f >> kind;
            if (kind == "rb") {
                RangeBearingRow row{};
                f >> row.from.lon >> row.from.lat >> row.to.lon >> row.to.lat >> row.geodesicNm >>
                    row.formulaDeg >> row.rhumbDeg >> row.note;
                r.rangeBearing.push_back(row);
            } else if (kind == "wp") {
                std::string route;
                int index = 0;
                RoutePoint p;
                // The index is read but unused: points are appended in file order, so the file
                // must list each route's points in sequence.
                f >> route >> index >> p.lon >> p.lat >> p.legLength >> p.legCourse;
                r.routes[route].push_back(p);
            } else if (kind == "ship") {
                std::string name;
                GeoPoint p{};
                f >> name >> p.lon >> p.lat;
                r.ships[name] = p;
            }
        }
        return r;
    }();
    return ref;
}

// Puts route `name` into the state's table and follows it towards point
// `destination`, at chart detail 5.
inline void loadRoute(TChartWindowState& s, const std::string& name, int destination) {
    // at() throws std::out_of_range for a route name the file lacks.
    const auto& points = reference().routes.at(name);
    for (std::size_t i = 0; i < points.size(); ++i)
        s.routePoints[i] = points[i];
    s.routePointCount = static_cast<int>(points.size());
    s.destinationIndex = destination;
    s.followingState = 1;
    // A detail word of 0 would make StepRouteFollowing do nothing.
    s.detailWord = 5;
}

} // namespace routetest
