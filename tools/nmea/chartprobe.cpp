// chartprobe: what the chart says at positions, for the sample log's
// generator (make_sample_track.py).
//
//   chartprobe --chart data/sample/kv71 --dict data/dict [--reach M] <positions
//
// Reads lines "LAT LON" (decimal degrees) and writes, for each, one line per
// engine level Z to G (0 to 7):
//   LEVEL COVERED LAND_M DEPTH_MIN DEPTH_MAX SOUNDING_M SOUNDING_DIST
// COVERED is 1 when a coverage area of the level holds the position; LAND_M
// the metres to the nearest land (0 on land, the reach when none is nearer);
// the depth limits of the depth area under the position and the nearest
// sounding's depth and distance are "-" when there is none. Status 0; 2 for a
// command-line error; 1 when the chart cannot be opened or a line is not a
// position.
#include "ChartProbe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

int usage(const char* why) {
    std::fprintf(stderr, "usage: chartprobe --chart DIR --dict DIR [--reach METRES] <positions\n"
                         "chartprobe: %s\n", why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string chart, dict;
    double reach = 250;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage(("no value for " + arg).c_str());
        if (arg == "--chart") {
            chart = argv[++i];
        } else if (arg == "--dict") {
            dict = argv[++i];
        } else if (arg == "--reach") {
            char* end = nullptr;
            reach = std::strtod(argv[++i], &end);
            if (*end || !(reach > 0 && reach <= 10000)) return usage("--reach needs 0 to 10000");
        } else {
            return usage(("unknown argument " + arg).c_str());
        }
    }
    if (chart.empty() || dict.empty()) return usage("--chart and --dict are needed");
    try {
        ChartProbe probe(chart, dict, reach);
        std::string line;
        int number = 0;
        while (std::getline(std::cin, line)) {
            ++number;
            std::istringstream in(line);
            double lat = 0, lon = 0;
            if (!(in >> lat >> lon) || lat < -80 || lat > 80 || lon < -180 || lon > 180) {
                std::fprintf(stderr, "chartprobe: line %d is not a position: %s\n", number,
                             line.c_str());
                return 1;
            }
            for (int level = 0; level <= 7; ++level) {
                const ProbeResult r = probe.at(level, lon, lat);
                std::printf("%d %d %.2f ", level, r.covered ? 1 : 0, r.landMetres);
                if (r.depthArea)
                    std::printf("%g %g ", r.depthMin, r.depthMax);
                else
                    std::printf("- - ");
                if (r.sounding)
                    std::printf("%.1f %.2f\n", r.soundingDepth, r.soundingMetres);
                else
                    std::printf("- -\n");
            }
        }
    } catch (const char* message) {
        std::fprintf(stderr, "chartprobe: %s\n", message);
        return 1;
    }
    return 0;
}
