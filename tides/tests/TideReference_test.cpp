// The sample ports against an independent harmonic predictor fed the same
// constants (tests/reference/predict.mjs and its output predictions.txt).
#include "TideWave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One high or low water, read from the reference or found on a computed curve, where sharpness
// stays 0.
struct Extreme {
    bool high;
    double minute;
    double height;
    double sharpness; // cm within 30 minutes on the flatter side
};

// One "day" record together with the "h" and "x" lines that follow it.
struct Day {
    std::string port, regime;
    short lat, lon;
    int zone, year, month, day;
    std::vector<double> heights; // every 0.3 h from local midnight
    std::vector<Extreme> extremes;
};

// Each line is dispatched on its first word. "day" opens a Day, and each following "h" or "x" line
// attaches to the most recent one. Lines of any other kind are skipped. The index on "h" lines is
// read but not used, so heights keep file order.
std::vector<Day> readReference() {
    std::ifstream in(std::string(FLODWAVE_REFERENCE_DIR) + "/predictions.txt");
    // EXPECT rather than ASSERT, because gtest allows ASSERT only in void functions. A missing
    // file gives no days, and the size check then fails.
    EXPECT_TRUE(in.good());
    // The classic locale keeps '.' as the decimal point whatever the global locale is.
    in.imbue(std::locale::classic());
    std::vector<Day> days;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        f.imbue(std::locale::classic());
        std::string kind;
        f >> kind;
        if (kind == "day") {
            Day d;
            f >> d.port >> d.lat >> d.lon >> d.zone >> d.year >> d.month >> d.day >> d.regime;
            days.push_back(d);
        } else if (kind == "h") {
            int i;
            double h;
            f >> i >> h;
            days.back().heights.push_back(h);
        } else if (kind == "x") {
            std::string hl;
            Extreme e;
            f >> hl >> e.minute >> e.height >> e.sharpness;
            // Any marker other than "H" counts as low water.
            e.high = hl == "H";
            days.back().extremes.push_back(e);
        }
    }
    return days;
}

// High and low waters of a one-minute curve, refined by a parabola.
std::vector<Extreme> extremesOf(const TideWave& w) {
    std::vector<Extreme> found;
    // With a one-minute step the point index is the minute. A flat top of two equal points counts
    // once, at its first point.
    for (int i = 1; i + 1 < w.GetNumPoints(); ++i) {
        const double a = w.GetPoint(i - 1), b = w.GetPoint(i), c = w.GetPoint(i + 1);
        const bool high = b > a && b >= c, low = b < a && b <= c;
        // This is the vertex of the parabola through the three points. Its denominator (a - b) +
        // (c - b) is never zero here. For example, a = 1, b = 3, c = 2 gives -0.5 / -3, so the
        // extreme falls at i + 0.167.
        if (high || low) found.push_back({high, i + 0.5 * (a - c) / (a - 2 * b + c), b, 0.0});
    }
    return found;
}

class TideReference : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The sample data is loaded once for every test in the suite, and any nonzero result
        // aborts the suite.
        ASSERT_EQ(TD_LoadDataFiles(const_cast<char*>(FLODWAVE_SAMPLE_DIR)), 0);
    }
    static void TearDownTestSuite() { TD_DoneTides(); }
};

} // namespace

// The bound TideEngine.h states: 5 mm or 0.4 % of the day's range (measured
// worst 2.01 cm on a 6.89 m day at Liverpool, 0.36 % of a 3.67 m one).
TEST_F(TideReference, HeightsAgreeWithinFiveMillimetresOrPointFourPercentOfTheRange) {
    const std::vector<Day> days = readReference();
    ASSERT_EQ(days.size(), 16u);
    for (const Day& d : days) {
        ASSERT_EQ(d.heights.size(), 81u);
        TideWave w(d.lat, d.lon, nullptr, nullptr);
        // A step of 0.3 gives trunc(80 + 0.49) + 1 = 81 points.
        ASSERT_EQ(w.Calculate(0.3, static_cast<char>(d.day), static_cast<char>(d.month),
                              static_cast<short>(d.year)),
                  0)
            << d.port;
        ASSERT_EQ(w.GetNumPoints(), 81);
        const auto [lo, hi] = std::minmax_element(d.heights.begin(), d.heights.end());
        // Heights are in centimetres, so 0.5 is 5 mm. A 6.89 m day allows 2.76 cm, and a 1 m day
        // falls back to 0.5.
        const double tolerance = std::max(0.5, 0.004 * (*hi - *lo));
        double worst = 0.0;
        for (int i = 0; i < 81; ++i) {
            worst = std::max(worst, std::fabs(w.GetPoint(i) - d.heights[i]));
            EXPECT_NEAR(w.GetPoint(i), d.heights[i], tolerance)
                << d.port << " " << d.year << "-" << d.month << "-" << d.day << " point " << i;
        }
        std::printf("%-10s %04d-%02d-%02d heights: worst %.2f cm (tolerance %.2f)\n",
                    d.port.c_str(), d.year, d.month, d.day, worst, tolerance);
    }
}

TEST_F(TideReference, HighAndLowWaterTimesAgree) {
    int compared = 0;
    for (const Day& d : readReference()) {
        TideWave w(d.lat, d.lon, nullptr, nullptr);
        // A step of 1/60 gives trunc(1440 + 0.49) + 1 = 1441 points, one per minute.
        ASSERT_EQ(w.Calculate(1.0 / 60.0, static_cast<char>(d.day), static_cast<char>(d.month),
                              static_cast<short>(d.year)),
                  0);
        ASSERT_EQ(w.GetNumPoints(), 1441);
        const std::vector<Extreme> found = extremesOf(w);
        // Measured worst 0.84 minutes.
        const double tolerance = 1.0;
        double worst = 0.0;
        for (const Extreme& r : d.extremes) {
            // Flat extremes, whose time 1 mm of height would move by
            // minutes, are left out.
            if (r.sharpness < 0.15) continue;
            // If no computed extreme of the same kind exists, best stays at 1e9 and the check
            // fails.
            double best = 1e9;
            for (const Extreme& e : found)
                if (e.high == r.high) best = std::min(best, std::fabs(e.minute - r.minute));
            EXPECT_LE(best, tolerance) << d.port << " " << d.year << "-" << d.month << "-" << d.day
                                       << (r.high ? " high" : " low") << " at minute " << r.minute;
            worst = std::max(worst, best);
            ++compared;
        }
        std::printf("%-10s %04d-%02d-%02d extremes: worst %.2f min (tolerance %.0f)\n",
                    d.port.c_str(), d.year, d.month, d.day, worst, tolerance);
    }
    // This keeps the sharpness filter from leaving the check nearly empty.
    EXPECT_GE(compared, 40);
}
