// The chart window's drawing and picking of the user's stored objects: the
// pass over the objects of one kind, the batched reads of one object's
// points, the active route from the route table, labels and the symbol strip.
#include "chart/UserObjectCodes.h"

#include "chart/ChartPainting.h"
#include "model/ChartWindowState.h"
#include "chart/TMapWindow.h"
#include "chart/WaitCursor.h"
#include "gadgets/ReadoutText.h"
#include "dialogs/TListDlg.h"
#include "geo/GeoRect.h"
#include "geo/geodesy.h"
#include "graphics/GraphicsFonts.h"
#include "graphics/GraphicsLayer.h"
#include "store/DbaseWin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

// A batch of POINT records: up to 500 entries of a 4-byte record position
// and the 38-byte record.
constexpr std::size_t kBatchEntries = 500;
constexpr std::size_t kBatchEntrySize = 4 + kPointRecordSize;
constexpr std::size_t kBatchBufferSize = kBatchEntries * kBatchEntrySize; // 21000
constexpr int kBatchIndexStep = static_cast<int>(kBatchEntries);

constexpr int kNoPick = 1024;         // the running minimum a pass starts with
constexpr int kStripCell = 17;        // pixels of a strip cell
constexpr int kStripColumns = 20;     // symbols 0 to 19
constexpr int kStripColourRows = 6;   // colour numbers 1 to 6
constexpr int kTrackStartColumn = 15; // the mark at a shown track's start
constexpr int kDeletionColumn = 19, kDeletionRow = 6;
constexpr int kTrackStartRise = 6;      // the track-start mark stands this far above the point
constexpr int kNumberShift = 11;        // point numbers stand this far left of the point
constexpr std::time_t kNumberLabel = 2; // the time argument of point-number labels
constexpr int kArrowStroke = 12;
constexpr double kArrowSpread = 60; // degrees either side of the leg
constexpr int kClampLimit = 15000;
constexpr unsigned kNtPlatform = 2;
constexpr double kLegAngle = 0.4; // radians between a leg and a click that hits it

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

int truncated(double v) {
    return static_cast<int>(std::trunc(v));
}

// A length in tenths of a nautical mile for a u16 field, truncated and held
// at 65535.
std::uint16_t tenthsField(double nauticalMiles) {
    const double tenths = std::trunc(nauticalMiles * 10);
    return tenths >= 65535 ? std::uint16_t(65535) : static_cast<std::uint16_t>(tenths);
}

gdi::Pen solidPen(gdi::Colour colour) {
    return gdi::Pen{gdi::PenStyle::Solid, 0, colour};
}

ui::TColor colourOfNumber(int colour) {
    return PaletteColourByType(colour, ChartWindowState().illuminationLevel);
}

// A line from point to point; on graphics systems with 16-bit coordinates
// each coordinate is first held within -15000..15000.
void limitedLine(gdi::Dc& dc, int x1, int y1, int x2, int y2) {
    if (gdPlatformId() != kNtPlatform) {
        const auto hold = [](int v) { return std::clamp(v, -kClampLimit, kClampLimit); };
        x1 = hold(x1), y1 = hold(y1), x2 = hold(x2), y2 = hold(y2);
    }
    dc.moveTo(x1, y1);
    dc.lineTo(x2, y2);
}

// The leg from a to b as the route table keeps it: nautical miles and a
// course in degrees.
void legOf(const GeoPoint& a, const GeoPoint& b, RoutePoint& record, double& total) {
    double distance = 0, course = 0;
    IPC(a, b, distance, course);
    record.legLength = static_cast<float>(distance);
    record.legCourse = static_cast<float>(course * kDegreesPerRadian);
    total += distance;
}

GeoPoint positionOf(const RoutePoint& r) {
    return GeoPoint{r.lon, r.lat};
}

struct TKeptPoint {
    ClientPoint at;
    int index; // in the batch
};

// The polyline of a track or line, split where a point was dropped: moves to
// a run's first point and draws the rest with PolylineTo, so that a run goes
// on across batches.
class TRunDrawer {
  public:
    explicit TRunDrawer(gdi::Dc& dc) : dc_(dc) {}
    void add(const ClientPoint& p) {
        if (!open_) {
            dc_.moveTo(p.x, p.y);
            open_ = true;
        } else {
            pending_.push_back({p.x, p.y});
        }
    }
    void drop() {
        flush();
        open_ = false;
    }
    void flush() {
        if (!pending_.empty()) dc_.polylineTo(pending_);
        pending_.clear();
    }

  private:
    gdi::Dc& dc_;
    bool open_ = false;
    std::vector<gdi::XY> pending_;
};

} // namespace

// ---------------------------------------------------------------------------
// Plain rules

TUserObjectCode DecodeUserObjectCode(int code, const TChartSettings& settings) {
    TUserObjectCode c;
    c.kind = code;
    if (c.kind >= 401) {
        c.action = UserObjectAction::PickEdit;
        c.kind -= 400;
    } else if (c.kind >= 301) {
        c.action = UserObjectAction::Delete;
        c.kind -= 300;
    } else if (c.kind > 200) {
        c.action = UserObjectAction::Pick;
        c.kind -= 200;
    } else if (c.kind >= 101) {
        c.action = UserObjectAction::Labels;
        c.kind -= 100;
    }
    switch (c.kind) {
    case kKindTrack:
        c.walked = settings.trackSwitch != 0;
        break;
    case kKindRoute:
        c.walked = true;
        break;
    case kKindLine:
    case kKindZone:
    case kKindArea:
        c.walked = settings.lineSwitch != 0;
        break;
    case kKindSymbol:
        c.walked = settings.symbolSwitch != 0;
        break;
    default:
        c.walked = false;
    }
    return c;
}

bool InTrackWindow(const ChartPoint& p) {
    return p.x >= -1000 && p.x <= 2000 && p.y >= -1000 && p.y <= 1800;
}

ChartPoint RangeClamp(const ChartPoint& p) {
    return {std::clamp(p.x, -kClampLimit, kClampLimit), std::clamp(p.y, -kClampLimit, kClampLimit)};
}

double AngleDifference(double a, double b) {
    double d = std::remainder(a - b, 2 * std::numbers::pi); // [-pi, pi]
    if (d <= -std::numbers::pi) d += 2 * std::numbers::pi;
    return d;
}

bool LegHit(int dx, int dy, int lx, int ly, int tolerance) {
    const double c = std::hypot(double(dx), double(dy)),
                 length = std::hypot(double(lx), double(ly));
    if (!(c > 0) || !(c < length)) return false;
    const double across = std::fabs(double(dx) * ly - double(dy) * lx) / length;
    const double off =
        AngleDifference(std::atan2(double(dy), double(dx)), std::atan2(double(ly), double(lx)));
    return across <= tolerance && std::fabs(off) < kLegAngle;
}

// ---------------------------------------------------------------------------
// The passes

struct TMapWindow::TObjectPass {
    int minDistance = kNoPick; // the nearest point so far, max(|dx|, |dy|)
    bool hit = false;          // something was picked
    bool editPicked = false;   // a 4xx pick took its record (once per pass)
    int seenCount = -1;        // the last object's points read; -1 none read
    double lengthSum = 0;      // its length from its points, nautical miles
};

bool TMapWindow::OnScreen(int x, int y) const {
    const TChartWindowState& s = ChartWindowState();
    return x >= 0 && x <= s.screenPixelsAcross && y >= 0 && y <= s.screenPixelsDown;
}

void TMapWindow::DrawUserObjectsOfKind(gdi::Dc& dc, int code) {
    TChartWindowState& s = ChartWindowState();
    TObjectPass pass;
    s.pickedFlag = 0;
    const TUserObjectCode c = DecodeUserObjectCode(code, ChartSettings());
    if (!c.walked) return;
    auto* store = dynamic_cast<DbaseWin*>(dbaseWin);
    if (!store || store->Failed()) return;
    const WaitCursor wait;

    const bool listing = c.action == UserObjectAction::Pick && s.listKind == c.kind;
    const bool symbols = c.kind == kKindSymbol && (c.action == UserObjectAction::Labels ||
                                                   c.action == UserObjectAction::Delete ||
                                                   c.action == UserObjectAction::PickEdit);
    const ui::TRect client = GetClientRect();
    GeoRect view{};
    if (symbols && map) {
        const ui::TRect r = ChartViewRect(client);
        view = ChartPassGeoRect(*map, Rect{r.left, r.top, r.right, r.bottom});
    }
    const TChartSettings& settings = ChartSettings();

    // Only the active route is tested by 402, unless a route is appended to it.
    const bool onlyActive = code == kInfoRoutePoint && !s.routeExtension;
    IdBytes bytes;
    const auto first = onlyActive ? IdKindKey(kKindRoute, s.activeRouteId)
                                  : IdKindKey(static_cast<std::uint16_t>(c.kind), 0);
    for (int e = isam::GTEREC(kIdKindKey, first.data(), bytes.data()); e == 0;
         e = isam::NXTREC(kIdKindKey, bytes.data())) {
        IdRecord object = IdRecord::Decode(bytes);
        if (object.kind != c.kind) break;
        store->CurrentIdRecord = object;
        pass.seenCount = -1;
        pass.lengthSum = 0;

        if (c.kind == kKindRoute && !listing) {
            DrawStoredObject(dc, code, object.id, pass);
            if (c.action == UserObjectAction::PickEdit) {
                if (!s.routeExtension) break;
            } else {
                s.pendingGrab = kGrabRoute;
                s.cursorRequest = kCursorPickRoute;
            }
        }
        if (pass.hit) break;

        if (symbols && map) {
            const GeoPoint g{StoreUnitsToBinaryAngle(object.longitude),
                             StoreUnitsToBinaryAngle(object.latitude)};
            if (!(g & view)) continue;
            const ClientPoint p = ClientPointOf(*map, g, client);
            if (c.action == UserObjectAction::Labels) {
                if (object.name.empty() || object.name[0] != '/' || s.deleteSymbolMode)
                    DrawStripSymbol(dc, p.x, p.y, object.pointCount, object.colour);
                if (s.detailWord > 0)
                    DrawObjectLabel(dc, p.x, p.y, object.id, object.colour,
                                    static_cast<std::time_t>(object.timeStamp), object.name.c_str(),
                                    settings.symbolTime != 0);
                continue;
            }
            if (std::abs(cursorClient.x - p.x) > kPickTolerance ||
                std::abs(cursorClient.y - p.y) > kPickTolerance)
                continue;
            if (c.action == UserObjectAction::Delete) {
                store->DeleteObject(kKindSymbol, object.id); // its texts, then the record
                DrawDeletionMark(dc, p.x, p.y);
                s.storeChanged = 1;
            } else {
                s.editedObject = object;
                s.pickedObjectId = object.id;
                s.pickedFlag = 1;
            }
            pass.hit = true;
            break;
        }

        // Upkeep of a drawn route, line or track: its point count and length.
        if (DrawsObjects(code) && c.kind >= kKindTrack && c.kind <= kKindLine &&
            pass.seenCount >= 0 &&
            (pass.seenCount != object.pointCount || object.pointCount == 0 || object.length == 0)) {
            const bool beingEdited =
                (s.routeState == kRoutePlaced || s.routeState == kRouteEdited) &&
                c.kind == kKindRoute && object.id == s.activeRouteId;
            if (pass.seenCount < 2) {
                if (!beingEdited) store->DeleteObject(c.kind, object.id);
            } else {
                object.pointCount = static_cast<std::uint16_t>(std::min(pass.seenCount, 65535));
                if (pass.lengthSum > 0) object.length = tenthsField(pass.lengthSum);
                store->CurrentIdRecord = object;
                isam::RWTREC(kIdFileNumber, object.Encode().data());
            }
        }

        if (listing && !object.name.empty())
            if (auto* list = dynamic_cast<TListDlg*>(listDlg)) {
                char text[64];
                std::snprintf(text, sizeof text, "%s  (%.1f)", object.name.c_str(),
                              object.length * 0.1);
                list->AddItem(text, object.id);
            }
    }
    if (listing) s.listKind = 0;
}

void TMapWindow::DrawUserObject(gdi::Dc& dc, int type, std::int32_t id) {
    TObjectPass pass;
    if (PicksObjects(type)) ChartWindowState().pickedFlag = 0;
    DrawStoredObject(dc, type, id, pass);
}

bool TMapWindow::ApplyPick(int type, const IdRecord& object, int index, const ClientPoint& at,
                           bool leg, TObjectPass& pass) {
    TChartWindowState& s = ChartWindowState();
    s.pickedObjectId = object.id;
    s.pickedIndex = index;
    switch (type) {
    case kPickTrack:
        s.shownTrackId = object.id;
        s.shownTrackColour = object.colour;
        break;
    case kPickRoute:
        s.activeRouteId = object.id;
        if (s.routeState < kRoutePlaced) s.routeExtension = s.routePointCount > 0 ? 1 : 0;
        if (s.routeExtension) {
            s.routeName2 = object.name.substr(0, kRouteNameLength);
        } else {
            s.routeName1 = object.name.substr(0, kRouteNameLength);
            s.routeName2.clear();
        }
        break;
    case kPickLine:
        if (s.editedLineId != object.id) s.editedLineColour = object.colour;
        s.editedLineId = object.id;
        break;
    default:
        break;
    }
    if (PicksForInformation(type)) {
        if (!pass.editPicked) {
            // A point of a route appended to the active one counts only where
            // the route table has it.
            if (type == kInfoRoutePoint && s.routeExtension && !leg &&
                !HitRouteTablePoint(at.x, at.y))
                return false;
            s.editedObject = object;
            s.pickedPointNumber = index + 1;
            pass.editPicked = true;
        }
        s.pickedFlag = 1;
    } else {
        s.pickedPointNumber = index + 1;
        if (!leg) s.pickedFlag = 1;
    }
    pass.hit = true;
    return true;
}

// One drawing or pick of a stored object (DrawStoredObject), step by step:
// its record and pen, then its points batch by batch (each point kept,
// measured, picked, drawn, put into the route table), the legs of each batch
// picked, and what the object leaves behind. Points come in client pixels of
// dc; picks measure from the window's cursor point.
class TMapWindow::TStoredObject {
  public:
    TStoredObject(TMapWindow& window, gdi::Dc& dc, int type, std::int32_t id, TObjectPass& pass)
        : w_(window), dc_(dc), s_(ChartWindowState()), settings_(ChartSettings()), pass_(pass),
          type_(type), id_(id), kind_(type % 100),
          active_(kind_ == kKindRoute && id != 0 && id == s_.activeRouteId), runs_(dc),
          click_(window.cursorClient) {}

    // The active route drawn from the route table, the switches and the store;
    // then the object's record and pen. False when nothing more is to be done.
    bool Begin();
    // The object's points, batch by batch, until they end or a pick stops.
    void ReadPoints();
    // The edited line's points, the route table's join, the pens back, the
    // grabbed point's start, the recorded route's newest point, a deletion.
    void Finish();

  private:
    void ReadRecord();
    void ChoosePen();
    // One point of a batch (index i of n); false when a refused pick ends the batch.
    bool OnPoint(const PointRecord& point, std::uint32_t i, std::uint32_t n, int batch);
    // Whether the point picks the object; false when the pick is refused.
    bool PickPoint(const ClientPoint& q, int index);
    void DrawRoutePoint(const ClientPoint& q, std::uint32_t i, std::uint32_t n, int limit);
    void LabelLine(const ClientPoint& q);
    void FillRouteTable(const GeoPoint& g, const ClientPoint& q, std::uint32_t i, std::uint32_t n,
                        int limit);
    // The legs between the batch's kept points, for a pick.
    void PickLegs(int batch);

    TMapWindow& w_;
    gdi::Dc& dc_;
    TChartWindowState& s_;
    const TChartSettings& settings_;
    TObjectPass& pass_;
    DbaseWin* store_ = nullptr;
    const int type_;
    const std::int32_t id_;
    const int kind_;
    const bool active_;

    IdRecord object_; // the object's own record: kind, colour, name, count and length
    bool known_ = false;
    int colour_ = 0;
    bool lineEdited_ = false;
    gdi::Pen pen_, penBefore_;
    gdi::Brush brushBefore_;
    ui::TRect client_{};
    bool picking_ = false, lengthWanted_ = false, fill_ = false, legsPicked_ = false;
    bool corridorAlarm_ = false, runDrawn_ = false;
    int entryCount_ = 0; // the route table's points before a fill

    TRunDrawer runs_;
    std::vector<ClientPoint> lineKept_;
    std::vector<TKeptPoint> kept_; // the batch's kept points
    GeoPoint previous_{};
    bool havePrevious_ = false;
    PointRecord last_;
    ClientPoint previousKept_{};
    int keptCount_ = 0;     // points kept over all batches
    bool stopped_ = false;  // a pick ended the operation
    bool pointHit_ = false; // a point (not a leg) was hit: where the moved point is
    ClientPoint hitAt_{};
    const ClientPoint click_;
};

bool TMapWindow::TStoredObject::Begin() {
    if (active_ && s_.routeState == kRouteActive) {
        w_.DrawActiveRouteFromTable(dc_);
        // Only a pick in the information mode goes on to the stored points.
        if (!s_.informationMode || DrawsObjects(type_)) return false;
    }
    if (type_ == kDrawTracks && !settings_.trackSwitch) return false;
    if (type_ == kDrawLines && !settings_.lineSwitch) return false;
    store_ = dynamic_cast<DbaseWin*>(w_.dbaseWin);
    if (!store_ || store_->Failed() || !w_.map) return false;
    ReadRecord();
    ChoosePen();

    client_ = w_.GetClientRect();
    picking_ = PicksObjects(type_);
    lengthWanted_ = DrawsObjects(type_) && known_ && object_.kind >= kKindTrack &&
                    object_.kind <= kKindLine && (object_.pointCount == 0 || object_.length == 0);
    fill_ = active_ && s_.routeState < kRouteEdited && s_.routeTableFill;
    entryCount_ = s_.routePointCount;
    legsPicked_ = type_ == kPickTrack || type_ == kPickRoute || type_ == kPickLine ||
                  type_ == kDeleteTrack || type_ == kDeleteLine || type_ == kInfoTrack ||
                  type_ == kInfoLine ||
                  (type_ == kInfoRoutePoint && (active_ || s_.routeExtension));
    corridorAlarm_ = settings_.crossTrackAlarmSwitch == 2;
    runDrawn_ = DrawsWithoutLabels(type_) && type_ != kDrawRoutes;
    return true;
}

void TMapWindow::TStoredObject::ReadRecord() {
    object_.kind = static_cast<std::uint16_t>(kind_);
    object_.id = id_;
    IdBytes idBytes;
    if (isam::EQLREC(kIdKey, IdKey(id_).data(), idBytes.data()) == 0) {
        object_ = IdRecord::Decode(idBytes);
        store_->CurrentIdRecord = object_;
        known_ = true;
    }
}

void TMapWindow::TStoredObject::ChoosePen() {
    colour_ = object_.colour;
    if (type_ == kDrawRoutes)
        colour_ = kColourBlue;
    else if (id_ == s_.shownTrackId)
        colour_ = s_.shownTrackColour;
    else if (id_ == s_.editedLineId)
        colour_ = s_.editedLineColour;
    else if (id_ == s_.recordedRouteId)
        colour_ = settings_.trackColour;
    lineEdited_ = id_ != 0 && id_ == s_.editedLineId && s_.lineState == kLineEdited;
    const bool edited = (active_ && s_.routeState == kRouteEdited) || lineEdited_;
    pen_ = type_ != kDrawTracks && edited ? w_.pens[int(TMapPen::Entry2Width0)]
                                          : solidPen(colourOfNumber(colour_));
    penBefore_ = dc_.pen();
    brushBefore_ = dc_.setBrush(gdi::Brush::null());
    if (type_ <= kDrawLines) dc_.setPen(pen_); // tracks, routes and lines
}

void TMapWindow::TStoredObject::ReadPoints() {
    const auto batchRead =
        ChartWindowCalls().batchRead ? ChartWindowCalls().batchRead : std::function(isam::BATSET);
    isam::BatchRequest request;
    request.significantLength = 4; // the id
    const auto target = PointKey(id_, 0);
    std::copy(target.begin(), target.end(), request.target.begin());
    isam::TFRMKEY(kPointKey, request.target.data());
    std::vector<std::uint8_t> buffer(kBatchBufferSize);
    kept_.reserve(kBatchEntries);

    pass_.seenCount = 0;
    int e = batchRead(kPointKey, &request, buffer.data(), buffer.size(), isam::kBatchStart);
    for (int batch = 0; e == 0 && !stopped_; ++batch) {
        // Field by field, and only what the buffer holds.
        const std::uint32_t n = request.returned;
        if (n > kBatchEntries || std::size_t(n) * kBatchEntrySize > buffer.size()) break;
        kept_.clear();
        for (std::uint32_t i = 0; i < n && !stopped_; ++i) {
            PointBytes bytes;
            const std::uint8_t* entry = buffer.data() + i * kBatchEntrySize + 4;
            std::copy(entry, entry + kPointRecordSize, bytes.begin());
            if (!OnPoint(PointRecord::Decode(bytes), i, n, batch)) break;
        }
        PickLegs(batch);
        if (runDrawn_) {
            dc_.setPen(pen_);
            runs_.flush();
        }
        if (type_ == kDrawRoutes) break; // a route is read in one batch
        if (!stopped_)
            e = batchRead(kPointKey, &request, buffer.data(), buffer.size(), isam::kBatchNext);
    }
    batchRead(kPointKey, nullptr, nullptr, 0, isam::kBatchEnd);
}

bool TMapWindow::TStoredObject::OnPoint(const PointRecord& point, std::uint32_t i, std::uint32_t n,
                                        int batch) {
    const GeoPoint g{StoreUnitsToBinaryAngle(point.longitude),
                     StoreUnitsToBinaryAngle(point.latitude)};
    const int limit = point.speed; // the cross-track limit of the leg ending here
    const int index = static_cast<int>(i) + kBatchIndexStep * batch;
    ++pass_.seenCount;
    if (lengthWanted_ && havePrevious_) {
        double distance = 0, course = 0;
        IPC(previous_, g, distance, course);
        pass_.lengthSum += distance;
    }

    // Kept: every point but a track's far outside the view.
    ChartPoint c = ChartPointOf(*w_.map, g);
    const bool keep = kind_ != kKindTrack || InTrackWindow(c);
    if (kind_ != kKindTrack && gdPlatformId() != kNtPlatform) c = RangeClamp(c);
    const ClientPoint q = ToClient(c, client_);
    if (keep) {
        kept_.push_back({q, static_cast<int>(i)});
        if (runDrawn_) runs_.add(q);
        if (lineEdited_) lineKept_.push_back(q);
    } else if (runDrawn_) {
        runs_.drop();
    }

    if (picking_ && !PickPoint(q, index)) return false;
    if (type_ == kDrawTracks && batch == 0 && i == 0 && keep && settings_.trackStartMark)
        w_.DrawStripSymbol(dc_, q.x, q.y - kTrackStartRise, kTrackStartColumn, colour_);
    if (type_ == kDrawRoutes && keep) DrawRoutePoint(q, i, n, limit);
    if (type_ == kDrawLines && keep && keptCount_ == 0 && s_.detailWord > 0) LabelLine(q);
    if (fill_) FillRouteTable(g, q, i, n, limit);

    if (keep) {
        previousKept_ = q;
        ++keptCount_;
    }
    previous_ = g;
    havePrevious_ = true;
    last_ = point;
    return true;
}

bool TMapWindow::TStoredObject::PickPoint(const ClientPoint& q, int index) {
    const int d = std::max(std::abs(click_.x - q.x), std::abs(click_.y - q.y));
    if (d >= pass_.minDistance) return true;
    pass_.minDistance = d;
    s_.pickedObjectId = id_;
    s_.pickedIndex = index;
    if (d > kPickTolerance) return true;
    if (!w_.ApplyPick(type_, object_, index, q, false, pass_)) return false;
    pointHit_ = true;
    hitAt_ = q;
    if (!s_.informationMode) stopped_ = true;
    return true;
}

void TMapWindow::TStoredObject::DrawRoutePoint(const ClientPoint& q, std::uint32_t i,
                                               std::uint32_t n, int limit) {
    if (keptCount_ > 0) {
        // The leg from the point before, with its corridor where the alarm
        // switch asks for one; the window's corridor offsets are kept.
        const double dx = w_.corridorDx, dy = w_.corridorDy;
        const bool corridor = corridorAlarm_ || (settings_.crossTrackAlarmSwitch == 1 && active_ &&
                                                 keptCount_ == s_.destinationIndex);
        w_.ComputeLegGeometry(previousKept_.x, previousKept_.y, q.x, q.y, corridor, limit);
        w_.DrawLeg(dc_, previousKept_.x, previousKept_.y, q.x, q.y,
                   corridor ? truncated(w_.corridorDx) : 0, corridor ? truncated(w_.corridorDy) : 0,
                   kLegWithCorridor);
        dc_.setPen(pen_);
        w_.corridorDx = dx, w_.corridorDy = dy;
    }
    if (!w_.OnScreen(q.x, q.y)) return;
    dc_.rectangle(q.x - 3, q.y - 3, q.x + 3, q.y + 3);
    if (i + 1 == n) dc_.rectangle(q.x - 6, q.y - 6, q.x + 6, q.y + 6);
    if (s_.detailWord > 2) {
        const std::string number = std::to_string(keptCount_ + 1);
        w_.DrawObjectLabel(dc_, q.x, q.y, 0, kColourRed, kNumberLabel, number.c_str(), false);
    }
}

void TMapWindow::TStoredObject::LabelLine(const ClientPoint& q) {
    if (lineEdited_)
        w_.DrawObjectLabel(dc_, q.x, q.y, 0, colour_, 0, "( ! ! )", false);
    else
        w_.DrawObjectLabel(dc_, q.x, q.y, id_, colour_, static_cast<std::time_t>(object_.timeStamp),
                           object_.name.c_str(), settings_.objectTime != 0);
}

void TMapWindow::TStoredObject::FillRouteTable(const GeoPoint& g, const ClientPoint& q,
                                               std::uint32_t i, std::uint32_t n, int limit) {
    // Forward: appended in order; reversed: from the batch's end down.
    const int h = s_.forwardFlag ? s_.routePointCount : entryCount_ + static_cast<int>(n - i) - 1;
    if (h < 0 || h >= kRoutePointMax) return;
    RoutePoint& r = s_.routePoints[std::size_t(h)];
    r = RoutePoint{g.lon, g.lat, q.x, q.y, 0, 0, 0};
    if (i > 0) {
        if (s_.forwardFlag) {
            if (h > 0) {
                RoutePoint& before = s_.routePoints[std::size_t(h - 1)];
                legOf(previous_, g, before, s_.routeTotal);
                before.crossTrackLimit = limit;
            }
        } else {
            legOf(g, previous_, r, s_.routeTotal);
            r.crossTrackLimit = limit;
        }
    }
    ++s_.routePointCount;
}

void TMapWindow::TStoredObject::PickLegs(int batch) {
    if (!picking_ || !legsPicked_ || stopped_ || (s_.informationMode && pass_.hit)) return;
    for (std::size_t j = 0; j + 1 < kept_.size(); ++j) {
        const ClientPoint a = kept_[j].at, b = kept_[j + 1].at;
        if (a == b) continue;
        if (!LegHit(click_.x - a.x, click_.y - a.y, b.x - a.x, b.y - a.y, kPickTolerance)) continue;
        const int index = kept_[j].index + kBatchIndexStep * batch;
        if (w_.ApplyPick(type_, object_, index, a, true, pass_) && !s_.informationMode)
            stopped_ = true;
        break;
    }
}

void TMapWindow::TStoredObject::Finish() {
    if (lineEdited_) w_.linePoints = std::move(lineKept_);
    if (fill_) {
        // The leg that joins an appended route to the points before it.
        if (entryCount_ > 0 && s_.routePointCount > entryCount_) {
            RoutePoint& join = s_.routePoints[std::size_t(entryCount_ - 1)];
            legOf(positionOf(join), positionOf(s_.routePoints[std::size_t(entryCount_)]), join,
                  s_.routeTotal);
            join.crossTrackLimit = 0;
        }
        s_.routeTableFill = 0;
    }
    dc_.setPen(penBefore_);
    dc_.setBrush(brushBefore_);
    if ((kind_ == kKindRoute && active_ && s_.routeState == kRouteEdited) || lineEdited_) {
        dc_.setRop2(gdi::Rop2::Copy);
        if (pointHit_) w_.cursorClient = hitAt_; // where the grabbed point starts
    }
    if (id_ != 0 && id_ == s_.recordedRouteId && havePrevious_) {
        // The recorded route's newest point starts the track ring again.
        s_.trackRing[0].lon = StoreUnitsToDegrees(last_.longitude);
        s_.trackRing[0].lat = StoreUnitsToDegrees(last_.latitude);
    }
    if ((type_ == kDeleteTrack || type_ == kDeleteLine) && pass_.hit) {
        store_->DeleteObject(type_ - 300, id_);
        if (s_.detailWord > 3)
            s_.redrawRequest = 1;
        else
            w_.DrawDeletionMark(dc_, click_.x, click_.y);
    }
}

void TMapWindow::DrawStoredObject(gdi::Dc& dc, int type, std::int32_t id, TObjectPass& pass) {
    TStoredObject object(*this, dc, type, id, pass);
    if (!object.Begin()) return;
    object.ReadPoints();
    object.Finish();
}

void TMapWindow::DrawActiveRouteFromTable(gdi::Dc& dc) {
    TChartWindowState& s = ChartWindowState();
    const int alarm = ChartSettings().crossTrackAlarmSwitch;
    const gdi::Pen penBefore = dc.setPen(
        solidPen(colourOfNumber(s.routeState == kRouteActive ? kColourBlue : kColourRed)));
    const gdi::Brush brushBefore = dc.setBrush(gdi::Brush::null());
    const int count = std::clamp(s.routePointCount, 0, kRoutePointMax);
    for (int i = 0; i < count; ++i) {
        const RoutePoint& p = s.routePoints[std::size_t(i)];
        if (i < count - 1) {
            const RoutePoint& next = s.routePoints[std::size_t(i + 1)];
            ComputeLegGeometry(p.x, p.y, next.x, next.y, true, p.crossTrackLimit);
            const int type = alarm == 2 || (alarm == 1 && i + 1 == s.destinationIndex)
                                 ? kLegWithCorridor
                                 : kLegWithArrow;
            DrawLeg(dc, p.x, p.y, next.x, next.y, truncated(corridorDx), truncated(corridorDy),
                    type);
        }
        if (!OnScreen(p.x, p.y)) continue;
        if (i == s.markedRoutePoint) dc.rectangle(p.x - 7, p.y - 8, p.x + 7, p.y + 9);
        if (s.detailWord > 2) {
            const std::string number = std::to_string(i + 1);
            DrawObjectLabel(dc, p.x, p.y, 0, kColourRed, kNumberLabel, number.c_str(), false);
        }
    }
    dc.setBrush(brushBefore);
    dc.setPen(penBefore);
}

int TMapWindow::HitRouteTablePoint(int x, int y) {
    TChartWindowState& s = ChartWindowState();
    const int count = std::clamp(s.routePointCount, 0, kRoutePointMax);
    for (int i = 0; i < count; ++i) {
        const RoutePoint& p = s.routePoints[std::size_t(i)];
        if (std::abs(x - p.x) < kPickTolerance && std::abs(y - p.y) < kPickTolerance) {
            s.pickedPointNumber = i + 1;
            return 1;
        }
    }
    return 0;
}

void TMapWindow::ComputeLegGeometry(int x1, int y1, int x2, int y2, bool corridor, int limit) {
    if (x1 == x2 && y1 == y2) {
        legLength = 0;
        legDirection = 0;
        return;
    }
    const double perMile = ChartWindowState().pixelsPerNm;
    if ((x1 == 0 && y1 == 0) || perMile == 0) return;
    legLength = std::hypot(double(x1 - x2), double(y1 - y2)) / perMile;
    legDirection = std::atan2(double(x1 - x2), double(y2 - y1)) * kDegreesPerRadian + 180;
    if (legDirection > 360) legDirection -= 360;
    if (corridor) {
        const double r = perMile * limit * 0.01;
        const double d = legDirection / kDegreesPerRadian;
        corridorDx = std::trunc(std::cos(d) * r);
        corridorDy = std::trunc(std::sin(d) * r);
    }
}

void TMapWindow::DrawLeg(gdi::Dc& dc, int x1, int y1, int x2, int y2, int dx, int dy, int type) {
    const TChartWindowState& s = ChartWindowState();
    const gdi::Pen legPen = dc.pen();
    if (type == kLegWithCorridor && (dx != 0 || dy != 0 || s.routeState == kRouteEdited)) {
        dc.setPen(pens[int(TMapPen::Fine)]);
        limitedLine(dc, x1 + dx, y1 + dy, x2 + dx, y2 + dy);
        limitedLine(dc, x1 - dx, y1 - dy, x2 - dx, y2 - dy);
    }
    const bool edited = (type == kLegWithCorridor && s.routeState == kRouteEdited) ||
                        (type == kLegOfLine && s.lineState == kLineEdited);
    dc.setPen(edited ? pens[int(TMapPen::Entry2Width0)] : legPen);
    limitedLine(dc, x1, y1, x2, y2);
    if (type == kLegWithArrow || type == kLegWithCorridor) {
        const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        const double a = (legDirection + kArrowSpread) / kDegreesPerRadian;
        const double b = (legDirection - kArrowSpread) / kDegreesPerRadian;
        limitedLine(dc, mx, my, mx + truncated(std::cos(a) * kArrowStroke),
                    my + truncated(std::sin(a) * kArrowStroke));
        limitedLine(dc, mx, my, mx - truncated(std::cos(b) * kArrowStroke),
                    my - truncated(std::sin(b) * kArrowStroke));
    }
    dc.setPen(legPen);
}

void TMapWindow::DrawObjectLabel(gdi::Dc& dc, int x, int y, std::int32_t objectId, int colour,
                                 std::time_t time, const char* text, bool timeFlag) {
    const TChartWindowState& s = ChartWindowState();
    std::string shown = text ? text : "";
    if (!OnScreen(x, y) || y <= 2 || (shown.empty() && !timeFlag)) return;
    if (time == kNumberLabel) x -= kNumberShift;

    const bool timeShown = shown.empty();
    if (timeShown) {
        std::tm local{};
        localtime_r(&time, &local);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%02d/%02d-%02d %02d:%02d", local.tm_mday,
                      local.tm_mon + 1, local.tm_year % 100, local.tm_hour, local.tm_min);
        shown = stamp;
    }
    auto* store = dynamic_cast<DbaseWin*>(dbaseWin);
    if (objectId > 0 && store && !store->Failed() &&
        isam::EQLKEY(kInfoKey, InfoKey(objectId, 0).data()) == 0)
        shown += timeShown ? "+" : " (+)";
    if (!s.deleteSymbolMode && shown[0] == '/')
        shown.erase(0, 1);
    else
        x += 6;
    if (shown.empty()) return;

    if (!labelFont_) labelFont_ = gdi::Font::create(gdi::LogFont{"MS Sans Serif", -10, 500});
    const auto fontBefore = dc.selectFont(labelFont_);
    const gdi::Colour textBefore = dc.setTextColour(TextColourByType(colour, s.illuminationLevel));
    const unsigned alignBefore = dc.setTextAlign(gdi::TA_LEFT | gdi::TA_BOTTOM);
    const gdi::BkMode modeBefore = dc.setBkMode(gdi::BkMode::Transparent);
    const gdi::Pen penBefore =
        dc.setPen(solidPen(s.illuminationLevel >= 2 ? colourOfNumber(colour) : gdColour(0)));
    const gdi::Brush brushBefore = dc.setBrush(gdi::Brush::solid(gdColour(1)));

    const gdi::XY extent = dc.textExtent(shown);
    dc.roundRect(x, y + 7, x + extent.x + 4, y - 6, 6, 4);
    dc.textOut(x + 2, y + 7, shown);

    dc.setBrush(brushBefore);
    dc.setPen(penBefore);
    dc.setBkMode(modeBefore);
    dc.setTextAlign(alignBefore);
    dc.setTextColour(textBefore);
    dc.selectFont(fontBefore);
}

void TMapWindow::DrawStripSymbol(gdi::Dc& dc, int x, int y, int column, int row) {
    // Symbol numbers and colours the strip has no cell for draw nothing.
    if (column < 0 || column >= kStripColumns || row < 1 || row > kStripColourRows || !symbolStrip)
        return;
    if (!stripDc_) stripDc_ = gdi::RasterDc::createCompatible(nullptr);
    if (stripDc_->bitmap() != symbolStrip) stripDc_->selectBitmap(symbolStrip);
    dc.blit(x - 8, y - 8, kStripCell, kStripCell, *stripDc_, kStripCell * column, 0,
            gdi::BlitOp::And);
    dc.blit(x - 8, y - 8, kStripCell, kStripCell, *stripDc_, kStripCell * column, kStripCell * row,
            gdi::BlitOp::Paint);
}

void TMapWindow::DrawDeletionMark(gdi::Dc& dc, int x, int y) {
    // On the chart picture and on what the screen shows.
    if (memPicture1 && memPicture1.get() != &dc)
        DrawStripSymbol(*memPicture1, x, y, kDeletionColumn, kDeletionRow);
    DrawStripSymbol(dc, x, y, kDeletionColumn, kDeletionRow);
}
