/*
 * Holds the chart window's rules as separate functions: monitor sizes, course change, track
 * spacing and track fields, the automatic chart level choice, look-ahead switching and centring,
 * re-centre boxes, scale limits and status and zoom texts. Each function works only from its
 * arguments and returns its answer without keeping any state. Callers combine them, for example by
 * using NextLookAhead to decide whether to use OutsideLookAheadBox and LookAheadCentre or
 * OutsideRecentreBox.
 */
#include "chart/MapWindowRules.h"

#include "model/ChartWindowState.h"
#include "runtime/intmath.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kLookAheadOnKnots = 4, kLookAheadOffKnots = 3, kLookAheadScaleLimit = 1000000;

// A product truncated toward zero, as an int.
int truncated(double value) {
    return static_cast<int>(std::trunc(value));
}

} // namespace

// Only 15, 17 and 21 inch monitors have sizes here; any other size returns the kept size
// unchanged.
TScreenMm ScreenOfMonitor(int inches, TScreenMm kept) {
    switch (inches) {
    case 15:
        return {250, 188};
    case 17:
        return {283, 212};
    case 21:
        return {350, 262};
    default:
        return kept;
    }
}

double CourseChange(double from, double to) {
    // The result is the smaller angle between the two courses, 0 to 180: from 350 to 10 the
    // difference 340 becomes 20.
    double change = std::fmod(std::fabs(to - from), 360.0);
    if (change > 180) change = 360 - change;
    return change;
}

// Recording returns 0 before the density settings are checked, and the 20 setting wins over the
// 10; otherwise sharper turns give smaller thresholds, so a change of 5 gives 40 and one of 40
// gives 5.
int TrackThreshold(double courseChange, const TChartSettings& settings, bool recording) {
    if (recording) return 0;
    if (settings.trackDensity20) return 20;
    if (settings.trackDensity10) return 10;
    if (courseChange < 4) return 80;
    if (courseChange < 8) return 40;
    if (courseChange < 16) return 20;
    if (courseChange < 32) return 10;
    return 5;
}

std::uint16_t TrackField10(double value) {
    // Tenths truncated toward zero and saturated to the field: 12.34 gives 123, negatives give 0
    // and 7000 gives 65535.
    const double tenths = std::trunc(value * 10);
    if (!(tenths > 0)) return 0; // also NaN
    if (tenths > 65535) return 65535;
    return static_cast<std::uint16_t>(tenths);
}

TAutoChartChoice ChooseAutoChartLevel(int levelIndex, const std::array<bool, 7>& dataAtShip,
                                      const std::function<bool()>& dataAtCentre, bool chartDataFlag,
                                      int autoChartRequest) {
    TAutoChartChoice c;
    c.request = autoChartRequest;
    // Level index 7 counts as -1, below every level, so from there only the second search applies
    // and a change needs a positive request.
    const int t = levelIndex == 7 ? -1 : levelIndex;
    int candidate = -1;
    // With no data at the centre above level 2, the search goes down from t - 1. Example: t 4,
    // data at ship on level 2 but not 3, picks 2, which is below 4, so level 2 is chosen and
    // request becomes 2.
    if (t > 2 && !dataAtCentre()) {
        for (int level = t - 1; level >= 0 && candidate < 0; --level)
            if (dataAtShip[std::size_t(level)]) candidate = level;
        c.counter = chartDataFlag ? 1000 : -1250;
    } else {
        // This search stops at level 1, so level 0 is never chosen here.
        for (int level = 6; level >= 1 && candidate < 0; --level)
            if (dataAtShip[std::size_t(level)]) candidate = level;
    }
    if (candidate >= 0 && (candidate < t || (candidate > t && autoChartRequest > 0))) {
        c.level = candidate;
        c.request = 2;
    }
    return c;
}

bool NextLookAhead(bool current, double speedKnots, double displayScale) {
    // The 4 and 3 knot limits give hysteresis: at 3.5 knots the current state is kept, while a
    // display scale of 1,000,000 or more always turns look-ahead off.
    if (speedKnots >= kLookAheadOnKnots && displayScale < kLookAheadScaleLimit) return true;
    if (speedKnots <= kLookAheadOffKnots || displayScale >= kLookAheadScaleLimit) return false;
    return current;
}

bool OutsideRecentreBox(const ChartPoint& ship, int screenAcross, int screenDown, int margin) {
    // The box shrinks as margin grows: margin 10 on a 1000-wide screen gives 0.002 × 1000 × 100 =
    // 200.
    const int across = truncated(0.002 * screenAcross * (110 - margin));
    const int down = truncated(0.002 * screenDown * (110 - margin));
    return std::llabs(ship.x) > across || std::llabs(ship.y) > down;
}

bool OutsideLookAheadBox(const ChartPoint& ship, int clientWidth, int clientHeight) {
    // Each half-axis is 45% of the client size, truncated: 800 wide gives 360.
    return std::llabs(ship.x) > truncated(0.45 * clientWidth) ||
           std::llabs(ship.y) > truncated(0.45 * clientHeight);
}

int LookAheadFactorInUse(int setting, bool viewRunning, double course) {
    return viewRunning && course > 190 && course < 300 ? 10 : setting;
}

ChartPoint LookAheadCentre(const ChartPoint& ship, double course, int clientWidth, int clientHeight,
                           double ratio, int factor) {
    // With ratio 1 and factor 15, k is 0.1, so on course 90 the centre moves a tenth of the client
    // width along x and not at all along y.
    const double a = course * kDegreesToRadians, k = ratio * (factor + 10) * 0.004;
    return {static_cast<int>(round(ship.x + std::sin(a) * clientWidth * k, 0)),
            static_cast<int>(round(ship.y + std::cos(a) * clientHeight * k, 0))};
}

double ClampScale(double scale) {
    // The negated test also sends NaN to the minimum.
    if (!(scale >= kMinimumScale)) return kMinimumScale; // also NaN
    if (scale > kMaximumScale) return kMaximumScale;
    return scale;
}

const char* StatusHintText(int state) {
    static const char* const texts[] = {
        "V tast: Zoom inn, H: Zoom ut, Senter/piltast: Flytt kart, F1:Hjelp",
        "V tast: Nytt ankerpunkt,  H: L\xe5se peiling",
        "V tast: Nytt ankerpunkt,  H: Sette VRM b\xe5tsymbol",
        "Grip \xf8nsket rute, V tast: Tur, H: Retur",
        "V tast: Flytte / Nytt punkt,  H: Slette punkt,  avslutt med OK",
        "Sett nye punkter med venstre tast,  avslutt med OK",
        "Slett symbol med venstre tast,  avslutt med h\xf8yre eller OK",
        "Plasser symbol med venstre tast,  avslutt med h\xf8yre eller OK",
        "Utf\xf8r endringer / velg aksjon i dialog!",
        "Grip \xf8nsket track med venstre tast",
        "Grip \xf8nsket linje med venstre tast",
        "V tast: Korrigert posisjon",
        "V tast: Info,  H: avslutt Info-modus",
        "Slett track med venstre tast, avslutt med h\xf8yre",
        nullptr,
        "Dele track med venstre tast, avslutt med h\xf8yre",
        "Lage waypoint liste for utskrift",
        "Forlenge aktiv rute med nytt rutevalg",
        "Rute waypoint kalkulator",
    };
    // State 14 has no text and yields null, as does any state outside the list.
    if (state < 0 || state >= int(std::size(texts))) return nullptr;
    return texts[state];
}

const char* ZoomFactorText(double factor) {
    static const struct {
        double factor;
        const char* text;
    } texts[] = {{0.25, "x 1/4"}, {0.5, "x 1/2"}, {1, "x 1"},  {2, "x 2"},
                 {4, "x 4"},      {8, "x 8"},     {16, "x 16"}};
    // Exact comparison: only the seven listed factors have a text, and 3 or 0.3 gives null.
    for (const auto& t : texts)
        if (t.factor == factor) return t.text;
    return nullptr;
}
