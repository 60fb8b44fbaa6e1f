/*
 * Keeps the chart window's state and settings as function-local statics made on first use, and
 * holds the clock the chart window reads. ApplySettingsDefaults and ResetChartWindowState replace
 * whole records rather than single fields.
 */
#include "model/ChartWindowState.h"

#include "model/LightTable.h"
#include "model/NavState.h"
#include "os/Clock.h"

namespace {

// The tide-station marks' display category, on by default.
constexpr int kTideMarkCategory = 18;
constexpr std::int32_t kDefaultVariation = 1; // degrees east

// Null means ChartClock falls back to the real clock.
os::Clock* chartClock = nullptr;

} // namespace

TChartWindowState& ChartWindowState() {
    static TChartWindowState state;
    return state;
}

TChartSettings& ChartSettings() {
    static TChartSettings settings;
    return settings;
}

bool LightAnimationRuns() {
    const int animation = ChartSettings().lightAnimation;
    // With setting 1, the animation runs only while illuminationLevel is above 0 (day).
    return animation == 2 || (animation == 1 && ChartWindowState().illuminationLevel > 0);
}

void ApplySettingsDefaults() {
    ChartSettings() = TChartSettings{};
    ChartWindowState().displayCategories[kTideMarkCategory] = 1;
    // The variation goes through UpdateNavShared into the shared navigation record, not into this
    // file's records.
    UpdateNavShared([](NavShared& s) { s.magneticVariation = kDefaultVariation; });
}

void ResetChartWindowState() {
    // This also clears every display category, tide marks included. The magnetic variation and the
    // chosen clock are left as they are.
    ChartWindowState() = TChartWindowState{};
    ChartSettings() = TChartSettings{};
    LightAnimation() = TLightAnimation{};
}

void SetChartClock(os::Clock* clock) {
    chartClock = clock;
}

os::Clock& ChartClock() {
    return chartClock ? *chartClock : os::realClock();
}
