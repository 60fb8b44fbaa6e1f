// The chart window's queries of the chart objects: the probe of a chart
// level for chart data at a point, the look-up of the chart objects under an
// information click (listed in TObjectInfoDialog), and a light of that list
// shown on the chart (docs/navigator-mouse.md).
#include "chart/TMapWindow.h"

#include "chart/ChartPainting.h"
#include "chart/pass/ChartLevels.h"
#include "context/TMapContext.h"
#include "dialogs/TObjView.h"
#include "dialogs/TObjectInfoDialog.h"
#include "gdb/GdbObject.h"
#include "gdb/TGdbFormula.h"
#include "gdb/TGdbQuery.h"
#include "proj/MapObject.h"
#include "runtime/intmath.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The coverage objects (land and sea areas) the probe and the look-up seek.
constexpr int kCoverageClass = 217;
// Chart objects the look-up never lists, nor their children.
constexpr int kUnlistedClasses[] = {35, 44, 45, 147, 177, 193, 198, 210};
// The look-up's reach around the click, pixels each side.
constexpr int kLookUpReach = 10;
// A light of the look-up is drawn over the view grown by this many pixels on
// each side, as the drawing pass draws, at this detail level.
constexpr int kViewMargin = 10;
constexpr std::int32_t kHighlightDetails = 2;

// The chart mapping of a picture for a scope: chart units, y up, the origin
// at the client centre.
class ChartMappingScope {
  public:
    ChartMappingScope(gdi::Dc& dc, const ui::TRect& client)
        : dc_(dc), before_(dc.setMapping(
                       gdi::Mapping::yUp(ClientCentre(client).x, ClientCentre(client).y))) {}
    ~ChartMappingScope() { dc_.setMapping(before_); }
    ChartMappingScope(const ChartMappingScope&) = delete;
    ChartMappingScope& operator=(const ChartMappingScope&) = delete;

  private:
    gdi::Dc& dc_;
    gdi::Mapping before_;
};

} // namespace

// ---------------------------------------------------------------------------
// The chart-data probe

bool TMapWindow::Projects(GdbObject& object, Map* on, GeoRect& rect, int* type) {
    MapObject local(egtPoint, -1);
    MapObject* reuse = lookupShape_ ? lookupShape_ : &local;
    const MapObject* shape = object.fillMapObject(on, rect, *reuse);
    if (!shape) return false;
    if (type) *type = shape->type;
    return true;
}

bool TMapWindow::HasChartData(int level, const GeoPoint& point) {
    TGeoDb* database = ChartDatabase();
    const TChartLevel* l = ChartLevelByIndex(level);
    if (!database || !l || !map) return false;
    // The point widened by one unit each side (wrapping as the angles do).
    GeoRect rect{
        std::int32_t(std::uint32_t(point.lon) - 1u), std::int32_t(std::uint32_t(point.lat) - 1u),
        std::int32_t(std::uint32_t(point.lon) + 1u), std::int32_t(std::uint32_t(point.lat) + 1u)};
    const TGdbFormula formula{
        .maskA = 0x0FFFFFFF, .maskB = 0x0FFFFFFF, .firstLayer = 0, .lastLayer = 0, .ascending = 0};
    TGdbQuery query(*database);
    query.setFormula(&formula);
    if (!query.open(rect, static_cast<unsigned long>(l->levelScale), nullptr)) return false;
    MapObject reuse(egtPoint, -1);
    lookupShape_ = &reuse;
    bool found = false;
    while (GdbObject* object = query.next()) {
        if (object->HasParent() || object->GetLabel() != kCoverageClass) continue;
        if (Projects(*object, map.get(), rect)) {
            found = true;
            break;
        }
    }
    lookupShape_ = nullptr;
    query.close();
    return found;
}

// ---------------------------------------------------------------------------
// The chart objects under a click

void TMapWindow::ShowObjectInfo(const ui::TPoint& point) {
    TGeoDb* database = ChartDatabase();
    if (!database || !map) return;
    const ui::TRect client = GetClientRect();
    const ClientPoint at{point.x, point.y};
    const ScreenPoint screen = ToScreen(*this, at);

    const ChartPoint c = ToChart(at, client);
    GeoRect rect = ChartPassGeoRect(
        *map, Rect{c.x - kLookUpReach, c.y - kLookUpReach, c.x + kLookUpReach, c.y + kLookUpReach});
    const TGdbFormula formula{
        0, static_cast<std::uint32_t>(displayMaskA), 0x0FFFFFFF, 2, 1, 0, 0, nullptr, 0, nullptr,
        0};
    auto root = std::make_unique<TObjView>();
    {
        TGdbQuery query(*database);
        query.setFormula(&formula);
        if (!query.open(rect, static_cast<unsigned long>(round(levelScale, 0)), nullptr)) return;
        MapObject reuse(egtPoint, -1);
        lookupShape_ = &reuse;
        while (GdbObject* object = query.next()) {
            if (object->HasParent()) continue;
            if (object->GetLabel() == kCoverageClass) {
                if (!root->Object() && Projects(*object, map.get(), rect)) {
                    root->SetObject(object->clone());
                    FillObjectNode(*object, *root);
                }
                continue;
            }
            AddObjectTree(*object, *root, map.get(), rect);
        }
        lookupShape_ = nullptr;
        query.close();
    }
    if (!root->Object()) return; // no chart here: nothing is shown
    TObjectInfoDialog info(this, ui::TPoint(screen.x, screen.y), std::move(root));
    info.Execute();
}

void TMapWindow::AddObjectTree(GdbObject& object, TObjView& parent, Map* on, GeoRect& rect) {
    if (!object.HasParent()) {
        int type = egtEmpty;
        if (!Projects(object, on, rect, &type)) return;
        if (type == egtEmpty) {
            // An object without a shape of its own stands by its first child.
            GdbObject* first = object.FirstChild();
            if (first && !Projects(*first, on, rect)) return;
        }
    }
    const int code = object.GetLabel();
    if (std::find(std::begin(kUnlistedClasses), std::end(kUnlistedClasses), code) !=
        std::end(kUnlistedClasses))
        return;
    TObjView& node = parent.Append(std::make_unique<TObjView>(object.clone()));
    FillObjectNode(object, node);
    for (GdbObject* child = object.FirstChild(); child; child = object.NextChild())
        AddObjectTree(*child, node, on, rect);
}

void TMapWindow::FillObjectNode(GdbObject& object, TObjView& node) {
    node.SetClassName(ObjectClassNameText(object));
    if (!node.ObjectName()) node.SetObjectName(ObjectNameText(object));
    node.SetAttributes(ObjectAttributeText(object));
}

bool TMapWindow::ShowLightOnChart(GdbObject& light) {
    if (!IsWindow() || !memPicture1 || !map || levelScale <= 0 || displayScale <= 0) return false;
    gdi::RasterDc& picture = *memPicture1;
    const ui::TRect client = GetClientRect();
    const ui::TRect view = ChartViewRect(client);
    try {
        const ChartMappingScope chartUnits(picture, client);
        PaintOverlays(*this, picture, true, view);
        GeoRect rect =
            ChartPassGeoRect(*map, Rect{view.left - kViewMargin, view.top - kViewMargin,
                                        view.right + kViewMargin, view.bottom + kViewMargin});
        const TChartPassScales scales = ChartPassScales(levelScale, displayScale);
        TMapContext context(&picture, map.get(), rect, scales.scaleExponent,
                            EDetails(kHighlightDetails), EPresMode(0));
        context.Draw(&light);
    } catch (...) {
        // A chart that cannot be drawn shows no light; the dialog goes on.
    }
    CopyToWindow(GetDC(), picture, client);
    return true;
}
