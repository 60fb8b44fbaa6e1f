/*
 * Copies the navigator's level table into chartview's own ChartLevel form at compile time, then
 * answers per-level look-ups through one clamp, so an index outside 0 to 7 reads level 7.
 * nearestChartLevel picks a level by the ratio between display scales, and viewScales combines a
 * level with the pass's own scale rule to give the query scale, letter, exponent and zoom.
 */
#include "ViewLevels.h"

#include "chart/pass/ChartLevels.h"
#include "chart/pass/ChartDrawingPass.h"

#include <array>

namespace chartview {

namespace {

// Both tables must hold the same count, or the copy loop below would read past the navigator's
// table or leave levels zeroed.
static_assert(::kChartLevels.size() == kChartLevelCount);

// The navigation program's levels.
constexpr std::array<ChartLevel, kChartLevelCount> kLevels = [] {
    std::array<ChartLevel, kChartLevelCount> out{};
    for (int i = 0; i < kChartLevelCount; ++i) {
        const TChartLevel& l = ::kChartLevels[std::size_t(i)];
        out[std::size_t(i)] = {l.engineScaleLevel, l.levelScale,
                               static_cast<std::uint32_t>(l.displayScale)};
    }
    return out;
}();

// Negative indices clamp to the last level too, not to level 0.
int clampedLevel(int index) {
    return index >= 0 && index < kChartLevelCount ? index : kChartLevelCount - 1;
}

} // namespace

const ChartLevel& chartLevel(int index) {
    return kLevels[std::size_t(clampedLevel(index))];
}

const double* depthZoneLimits(int index) {
    return ::DepthZoneLimits(clampedLevel(index));
}

int nearestChartLevel(std::uint32_t displayScale) {
    // Ratios compared as fractions big / small, exactly in 64 bits (scales
    // stay below 2^32).
    const std::uint64_t s = displayScale ? displayScale : 1;
    // best starts at -1 so the first level is always taken; the cross products compare big/small
    // ratios without division, e.g. s 20 against 10 and 40 is 2 to 2, a tie won by 10.
    int best = -1;
    std::uint64_t bestBig = 0, bestSmall = 1;
    for (int i = 0; i < kChartLevelCount; ++i) {
        const std::uint64_t d = kLevels[std::size_t(i)].displayScale;
        const std::uint64_t big = s > d ? s : d, small = s > d ? d : s;
        const bool nearer = best < 0 || big * bestSmall < bestBig * small;
        const bool tieToSmaller = best >= 0 && big * bestSmall == bestBig * small &&
                                  d < kLevels[std::size_t(best)].displayScale;
        if (nearer || tieToSmaller) best = i, bestBig = big, bestSmall = small;
    }
    return best;
}

char levelLetter(int engineLevel) {
    return engineLevel >= 0 && engineLevel < 8 ? "ZABCDEFG"[engineLevel] : '?';
}

ViewScales viewScales(int level, std::uint32_t displayScale) {
    const ChartLevel& l = chartLevel(level);
    // A zero display scale counts as 1. zoom is the level's display scale over s, e.g. 15000 at s
    // 30000 gives 0.5.
    const double s = displayScale ? displayScale : 1;
    const TChartPassScales pass = ChartPassScales(l.levelScale, s);
    return {pass.queryScale, l.engineLevel, levelLetter(l.engineLevel), pass.scaleExponent,
            l.displayScale / s};
}

} // namespace chartview
