/*
 * Draws one chart level's objects into a device context. DrawChartPass turns the view into a
 * geographic rectangle and opens a database query at the level scale with the display-mask
 * formula. Each returned object either passes the category, relief and depth-area filters and goes
 * to a map context whose rectangle is the view grown by ten pixels, or is counted as skipped. For
 * the pass's lifetime, ProcedureSwap installs the program's procedures for codes 147 and 168
 * through the shared SavedSymbProcedures record, and restores them on every way out. The result
 * carries the scales and the counts, and an optional observer sees each object with its draw
 * decision.
 */
#include "chart/pass/ChartDrawingPass.h"

#include "chart/pass/ChartLevels.h"
#include "chart/pass/SoundingProcedures.h"

#include "context/TMapContext.h"
#include "gdb/GdbObject.h"
#include "gdb/TGdbDictionary.h"
#include "gdb/TGdbQuery.h"
#include "gdb/TGeoDb.h"
#include "kv71/dictionaryTables.h"
#include "presentation/TPresLib.h"
#include "proj/Map.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kSoundings = 147, kRocks = 168, kCode132 = 132, kDepthArea = 44;
// Attribute numbers read on depth areas (code 44): an area with the shallow one set and the deep
// one unset is not drawn.
constexpr unsigned kShallowLimitAttr = 66, kDeepLimitAttr = 67;
constexpr int kSymbolOnlyCategory = 1;
// Category 1 is switched off only below this zoom factor; at exactly 0.5 it stays on.
constexpr double kSmallZoom = 0.5;
constexpr double kSoundingDepthLimit = 5.0;
// Pixels added on each side of the view for the map context's rectangle, so the context covers a
// band beyond the query rectangle.
constexpr int kContextMargin = 10;

// The whole world, where a rectangle's conversion starts.
constexpr GeoRect kWorld{static_cast<std::int32_t>(0x80000001u),
                         static_cast<std::int32_t>(0xC0000000u), 0x7FFFFFFF, 0x40000000};

// The program's sounding procedures installed for one pass; every saved
// procedure goes back when the pass ends, however it ends.
class ProcedureSwap {
  public:
    // Does nothing without a presentation library or when install is false. Otherwise
    // setSymbProcedure hands back the procedure it replaced, and that goes into the shared saved
    // record for the destructor to put back.
    ProcedureSwap(TPresLib* presentation, bool install) : presentation_(presentation) {
        if (!presentation_ || !install) return;
        TSavedSymbProcedures& saved = SavedSymbProcedures();
        saved.code147 = presentation_->setSymbProcedure(kSoundings, CondSymbProc147);
        saved.code168 = presentation_->setSymbProcedure(kRocks, CondSymbProc168);
    }
    // Runs on every exit from DrawChartPass, including a refused query and an exception thrown by
    // a drawing procedure. Each slot holding a value is restored and then emptied, code 132
    // included although the constructor never fills it. A later pass therefore saves the engine's
    // procedures again, not the program's. With no presentation library, the slots are still
    // emptied.
    ~ProcedureSwap() {
        TSavedSymbProcedures& saved = SavedSymbProcedures();
        const std::pair<int, std::optional<CondSymbProc>*> slots[] = {
            {kSoundings, &saved.code147}, {kRocks, &saved.code168}, {kCode132, &saved.code132}};
        for (auto [code, slot] : slots) {
            if (!slot->has_value()) continue;
            if (presentation_) presentation_->setSymbProcedure(code, **slot);
            slot->reset();
        }
    }
    ProcedureSwap(const ProcedureSwap&) = delete;
    ProcedureSwap& operator=(const ProcedureSwap&) = delete;

  private:
    TPresLib* presentation_;
};

// The display category of an object's class; -1 for a code without a class
// entry (such objects are drawn).
int displayCategory(int code) {
    // Negative codes, and codes for which GetObjDescr gives no record, yield -1, which the filter
    // in DrawChartPass always draws. Otherwise the result is the low four bits of primitives:
    // primitives 9 gives category 9, and primitives 16 gives category 0.
    if (code < 0) return -1;
    const KV71ObjectClass* k = GetObjDescr(static_cast<unsigned>(code));
    return k ? k->primitives & 15 : -1;
}

} // namespace

// queryScale is the level scale rounded to an integer. The exponent is
// floor(log2(levelScale/displayScale)), because frexp puts the ratio in [2^(e-1), 2^e). For 50000
// over 30000 the ratio is about 1.67, e is 1, so the exponent is 0; a ratio of 4 gives e 3 and
// exponent 2.
TChartPassScales ChartPassScales(double levelScale, double displayScale) {
    int exponent = 0;
    std::frexp(levelScale / displayScale, &exponent);
    return {static_cast<unsigned long>(std::nearbyint(levelScale)), exponent - 1};
}

// Only maskA varies between calls; the fields not named take the value an empty initialiser gives
// them.
TGdbFormula ChartPassFormula(std::uint32_t displayMaskA) {
    return {.maskA = displayMaskA,
            .maskB = 0xFFFFFFFFu,
            .firstLayer = 2,
            .lastLayer = 1,
            .ascending = 1};
}

// A single record shared by every pass and by any other caller. A code-132 entry left here by
// another operation is restored when the next pass ends.
TSavedSymbProcedures& SavedSymbProcedures() {
    static TSavedSymbProcedures saved;
    return saved;
}

TChartPassResult DrawChartPass(TGeoDb* database, double levelScale, double displayScale,
                               int levelIndex, Map* map, gdi::Dc& dc, const Rect& view,
                               const TChartPassOptions& options,
                               const TChartPassObserver& observer) {
    TChartPassResult result;
    // Without a database or a map, or with a display scale that is zero, negative or NaN (the
    // negated comparison also catches NaN), nothing is queried and the result keeps its defaults,
    // with opened false.
    if (!database || !map || !(displayScale > 0)) return result;
    const TChartPassScales scales = ChartPassScales(levelScale, displayScale);
    result.queryScale = scales.queryScale;
    result.scaleExponent = scales.scaleExponent;

    // Set on every pass that gets past the checks, whether or not the program's procedures are
    // installed.
    SoundingDepthLimit = kSoundingDepthLimit;
    TGdbDictionary* dictionary = database->GetDictionary();
    auto* presentation =
        dictionary ? dynamic_cast<TPresLib*>(dictionary->GetPresentation()) : nullptr;
    // The program's procedures are installed only for a detail word above 1 with the soundings
    // switch off. The swap lasts until the function returns or unwinds.
    const ProcedureSwap swap(presentation, options.detailWord > 1 && !options.soundingsSwitch);

    GeoRect rect = ChartPassGeoRect(*map, view);
    const TGdbFormula formula = ChartPassFormula(options.displayMaskA);
    TGdbQuery query(*database);
    // A refused query returns here with opened false, and the swap's destructor still restores the
    // procedures.
    if (!query.open(rect, scales.queryScale, &formula)) return result;
    result.opened = true;

    // For example, a view from -128 to 128 becomes -138 to 138 on both axes.
    const Rect grown{view.left - kContextMargin, view.top - kContextMargin,
                     view.right + kContextMargin, view.bottom + kContextMargin};
    GeoRect contextRect = ChartPassGeoRect(*map, grown);
    TMapContext context(&dc, map, contextRect, scales.scaleExponent, EDetails(0), EPresMode(0));
    // Level indexes outside 0 to 7 give no limits, so the context's zone fields stay as
    // constructed.
    if (const double* zones = DepthZoneLimits(levelIndex)) {
        context.depthZoneCount = kDepthZoneCount;
        context.depthZones = zones;
    }

    // Copied so that the small-zoom rule leaves the caller's options untouched.
    std::array<std::uint8_t, kChartPassCategoryCount> categories = options.categories;
    if (options.zoomFactor < kSmallZoom) categories[kSymbolOnlyCategory] = 0;
    const bool reliefShowsThrough = options.reliefUnderChart && options.detailWord >= 3;

    while (GdbObject* object = query.next()) {
        ++result.returned;
        const int code = object->GetLabel();
        const int category = displayCategory(code);
        bool draw = false;
        // Filters are tried in order, and only the first one that matches counts the object: a
        // category whose byte is zero, then a depth area while the relief shows through, then a
        // depth area with the shallow limit but no deep limit.
        if (category >= 0 && !categories[std::size_t(category)])
            ++result.skippedCategory;
        else if (code == kDepthArea && reliefShowsThrough)
            ++result.skippedUnderRelief;
        else if (code == kDepthArea && object->GetAttr(kShallowLimitAttr) &&
                 !object->GetAttr(kDeepLimitAttr))
            ++result.skippedDepthAreas;
        else
            draw = true;
        if (draw) {
            context.Draw(object);
            ++result.drawn;
        }
        // The observer also sees the skipped objects, with draw false.
        if (observer) observer(*object, draw);
    }
    query.close();
    return result;
}

// Starts from kWorld and lets Map2Geo fill the rectangle from the view; the tests compare its
// corners with the view's south-west and north-east pixels.
GeoRect ChartPassGeoRect(Map& map, const Rect& view) {
    GeoRect out = kWorld;
    map.Map2Geo(&view, &out, 1);
    return out;
}
