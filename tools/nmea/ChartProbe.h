// What the chart says at one position and scale level, read through the chart
// engine: whether the level has data there, the distance to the nearest land,
// the depth area under the position and the nearest sounding. The sample GPS
// log's generator (make_sample_track.py, through the program chartprobe) and
// its test use it, so that the log is fitted to the chart the program draws.
//
//   ChartProbe probe("data/sample/kv71", "data/dict");
//   const ProbeResult r = probe.at(7, 5.3150, 60.3990);   // level G
//   if (r.covered && !r.onLand && r.landMetres >= 20) ...
//
// The query is the drawing pass's: the engine level's own cells, asked once
// for each third of a degree square (the grid of the finest cells) grown by
// the reach, and their coverage, land and depth areas and soundings kept.
// Distances are measured in a plane tangent to the WGS-84 ellipsoid at the
// position (good to centimetres within the reach). An area is the outer ring
// the drawing fills.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

class TKV71Dictionary;
class TKV71Db;

struct ProbeResult {
    bool covered = false;    // a coverage area of the level holds the position
    bool onLand = false;     // a land area holds it
    double landMetres = 0;   // to the nearest land (0 on land); the reach when none nearer
    bool depthArea = false;  // a depth area holds it ...
    double depthMin = 0;     // ... with its shallow limit (metres)
    double depthMax = 0;     // ... and its deep limit (metres)
    bool sounding = false;   // a sounding lies within the reach ...
    double soundingDepth = 0;  // ... the nearest one's depth (metres)
    double soundingMetres = 0; // ... and its distance
};

class ChartProbe {
  public:
    // The chart tree at chartRoot with the dictionaries of dictFolder; land
    // and soundings are looked for within `reach` metres (up to 10 km).
    // Throws the engine's error text when the dictionaries cannot be read.
    ChartProbe(const std::string& chartRoot, const std::string& dictFolder, double reach = 250);
    ~ChartProbe();
    ChartProbe(const ChartProbe&) = delete;
    ChartProbe& operator=(const ChartProbe&) = delete;

    // The chart at engine level 0 (Z) to 7 (G) (clamped), longitude and
    // latitude in degrees.
    ProbeResult at(int level, double lon, double lat);

  private:
    struct Shape;
    struct Tile;
    const Tile& tile(int level, int column, int row);

    std::unique_ptr<TKV71Dictionary> dictionary_;
    std::unique_ptr<TKV71Db> database_;
    double reach_;
    std::map<std::tuple<int, int, int>, std::unique_ptr<Tile>> tiles_; // (level, column, row)
};
