// The sample GPS log against the sample chart, read through the chart engine
// as the program's drawing pass reads it: every fix lies on water and at
// least 20 m from land at the levels drawn at 1:30,000 and finer (E, F, G),
// on water at C and D, and each depth the echo sounder reports lies inside
// the depth area under the fix of its second.
#include "ChartProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string dataDir = DATA_DIR;
constexpr int kFineLevels[] = {5, 6, 7}; // E, F, G
constexpr int kWaterLevels[] = {3, 4};   // C, D
constexpr double kLeastClearance = 20;   // metres
const char kLetters[] = "ZABCDEFG";

struct Fix {
    int second;
    double lat, lon;
    std::vector<double> depths; // the DBT depths of its second
};

// A sentence whose checksum is right: its fields after the address.
bool fieldsOf(const std::string& line, std::vector<std::string>& fields) {
    const std::size_t star = line.find('*');
    if (line.empty() || line[0] != '$' || star == std::string::npos || star + 3 > line.size())
        return false;
    unsigned sum = 0;
    for (std::size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    unsigned given = 0;
    if (std::sscanf(line.c_str() + star + 1, "%2X", &given) != 1 || given != sum) return false;
    fields.clear();
    std::stringstream body(line.substr(1, star - 1));
    for (std::string f; std::getline(body, f, ',');)
        fields.push_back(f);
    return !fields.empty();
}

double degrees(const std::string& ddmm, const std::string& hemisphere) {
    const double v = std::stod(ddmm);
    const double d = std::floor(v / 100) + std::fmod(v, 100) / 60;
    return hemisphere == "S" || hemisphere == "W" ? -d : d;
}

// The log's fixes (GGA with a position) with the DBT depths sent in their
// second; the RMC dates seen.
std::vector<Fix> fixesOfTheLog(std::vector<std::string>& dates) {
    std::ifstream in(dataDir + "/sample/nmea/bergen_departure.nmea", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::vector<Fix> fixes;
    std::string time;
    std::vector<std::string> f;
    bool fixThisSecond = false;
    // A sentence starts at each "$" (a cut one runs into the next) and ends
    // at the line end.
    for (std::size_t at = all.find('$'); at != std::string::npos;) {
        const std::size_t next = all.find('$', at + 1);
        std::string line = all.substr(at, next == std::string::npos ? next : next - at);
        at = next;
        const std::size_t end = line.find_first_of("\r\n");
        if (end != std::string::npos) line.erase(end);
        if (!fieldsOf(line, f)) continue;
        if (f[0] == "GPGGA" && f.size() > 6) {
            fixThisSecond = f[6] != "0" && !f[2].empty();
            time = f[1];
            if (fixThisSecond) {
                const int second = std::stoi(time.substr(0, 2)) * 3600 +
                                   std::stoi(time.substr(2, 2)) * 60 + std::stoi(time.substr(4, 2));
                fixes.push_back({second, degrees(f[2], f[3]), degrees(f[4], f[5]), {}});
            }
        } else if (f[0] == "SDDBT" && f.size() > 3 && fixThisSecond) {
            fixes.back().depths.push_back(std::stod(f[3]));
        } else if (f[0] == "GPRMC" && f.size() > 9) {
            dates.push_back(f[9]);
        }
    }
    return fixes;
}

TEST(SampleTrack, EveryFixIsOnWaterClearOfLandWithTheChartsDepthUnderIt) {
    std::vector<std::string> dates;
    const std::vector<Fix> fixes = fixesOfTheLog(dates);
    // Ten minutes at one fix a second, less the 20 s without a signal.
    ASSERT_EQ(fixes.size(), 580u);
    ASSERT_EQ(dates.size(), 600u);
    for (const std::string& date : dates)
        EXPECT_EQ(date, "120626"); // 12 June 2026

    ChartProbe chart(dataDir + "/sample/kv71", dataDir + "/dict");
    int depthsChecked = 0;
    double nearest = 1e9;
    for (const Fix& fix : fixes) {
        SCOPED_TRACE(testing::Message() << "second " << fix.second << ": " << fix.lat << " N "
                                        << fix.lon << " E");
        for (int level : kFineLevels) {
            const ProbeResult r = chart.at(level, fix.lon, fix.lat);
            ASSERT_TRUE(r.covered) << "no chart at level " << kLetters[level];
            EXPECT_FALSE(r.onLand) << "on land at level " << kLetters[level];
            EXPECT_GE(r.landMetres, kLeastClearance) << "level " << kLetters[level];
            nearest = std::min(nearest, r.landMetres);
            ASSERT_TRUE(r.depthArea) << "no depth area at level " << kLetters[level];
            for (double depth : fix.depths) {
                EXPECT_GE(depth, r.depthMin) << "level " << kLetters[level];
                EXPECT_LE(depth, r.depthMax) << "level " << kLetters[level];
                ++depthsChecked;
            }
        }
        for (int level : kWaterLevels) {
            const ProbeResult r = chart.at(level, fix.lon, fix.lat);
            EXPECT_TRUE(r.covered && !r.onLand) << "not on water at level " << kLetters[level];
        }
    }
    // A DBT every other second, each against three levels.
    EXPECT_GE(depthsChecked, 3 * 280);
    std::printf("nearest land at E, F, G: %.1f m\n", nearest);
}

// The probe itself on places whose answer is plain on the chart: the middle
// of Byfjorden, the town east of Vaagen, and the inner end of Vaagen, a
// corner of the land.
TEST(SampleTrack, TheProbeTellsWaterFromLand) {
    ChartProbe chart(dataDir + "/sample/kv71", dataDir + "/dict");
    const ProbeResult fjord = chart.at(7, 5.2600, 60.4300);
    EXPECT_TRUE(fjord.covered);
    EXPECT_FALSE(fjord.onLand);
    EXPECT_GT(fjord.landMetres, 200);
    EXPECT_TRUE(fjord.depthArea);
    EXPECT_TRUE(fjord.sounding);
    EXPECT_LT(fjord.depthMin, fjord.depthMax);

    const ProbeResult town = chart.at(7, 5.3300, 60.3900);
    EXPECT_TRUE(town.covered);
    EXPECT_TRUE(town.onLand);
    EXPECT_EQ(town.landMetres, 0);
    EXPECT_FALSE(town.depthArea);

    const ProbeResult end = chart.at(7, 5.3224384, 60.3958353);
    EXPECT_LT(end.landMetres, 0.5);

    // Level G ends at 5.333 E, level E covers the region.
    EXPECT_FALSE(chart.at(7, 5.5, 60.45).covered);
    EXPECT_TRUE(chart.at(5, 5.5, 60.45).covered);
}

} // namespace
