/*
 * Builds and runs the info dialog for a stored chart object. DbInfoDescription composes the
 * read-only description from the object's ID record, from stored point records and, for the active
 * route, from the chart window's route table. TDbInfoDialog shows that description beside editable
 * fields for the name and the free text. SetupWindow loads the text from the object's INFO record
 * and places the dialog. CleanupWindow releases it. Both the OK button and the chart-info button
 * run Store, which writes a changed name or text back through the record layer before the dialog
 * closes. Store errors are reported with DbaseWin::ShowDbError.
 */
#include "dialogs/TDbInfoDialog.h"

#include "model/ChartWindowState.h"
#include "dialogs/InfoDialogPlacement.h"
#include "geo/crdText.h"
#include "geo/geodesy.h"
#include "model/NavState.h"
#include "route/RouteFollowing.h"
#include "store/DbaseWin.h"
#include "store/StoreRecordCalls.h"
#include "ui/Controls.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// The longest variable record the record layer keeps.
constexpr std::size_t kLargestRecord = 65535;

void append(std::string& text, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    // vsnprintf returns the length the full text would have, so the append is cut to the 255
    // characters that were actually written. A result of zero or a negative result adds nothing.
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0) text.append(buffer, std::min<std::size_t>(std::size_t(n), sizeof buffer - 1));
}

std::tm localTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // On failure, the zeroed tm makes the time print as zeros.
    if (!::localtime_r(&t, &local)) local = std::tm{};
    return local;
}

// Latitude and longitude (store units) as " 60 24.000N  005 19.230E".
std::string positionText(std::int32_t latitude, std::int32_t longitude) {
    char lat[64] = "", lon[64] = "";
    // A failed conversion leaves that coordinate empty, and the other coordinate is still shown.
    if (!_crd2str(StoreUnitsToBinaryAngle(latitude), lat, _apszgpFormat[2], 0x4E53, 0x40000000u, 3,
                  90u, 60u, 1000u))
        lat[0] = '\0';
    if (!_crd2str(StoreUnitsToBinaryAngle(longitude), lon, _apszgpFormat[2], 0x4557, 0x80000000u, 3,
                  90u, 60u, 1000u))
        lon[0] = '\0';
    return std::string(lat) + "  " + lon;
}

GeoPoint geoPointOf(const PointRecord& p) {
    // GeoPoint takes longitude first.
    return {StoreUnitsToBinaryAngle(p.longitude), StoreUnitsToBinaryAngle(p.latitude)};
}

std::optional<PointRecord> storedPoint(std::int32_t id, int number) {
    // Numbers outside 1 to 0xFFFF cannot go into the key's 16-bit field, so they are not looked
    // up.
    if (number < 1 || number > 0xFFFF) return std::nullopt;
    PointBytes bytes{};
    // This lookup also makes the found record current, and legFrom's NXTREC starts from that
    // record.
    if (StoreRecordCalls().EQLREC(kPointKey, PointKey(id, std::uint16_t(number)).data(),
                                  bytes.data()) != 0)
        return std::nullopt;
    return PointRecord::Decode(bytes);
}

struct Leg {
    double course = 0, length = 0; // degrees, nautical miles
};

// The leg that starts at store point `number` in travel order.
Leg legFrom(const IdRecord& object, int number, const PointRecord& point, bool active) {
    const TChartWindowState& s = ChartWindowState();
    if (active) {
        const int count = std::clamp(s.routePointCount, 0, kRoutePointMax);
        // Forward, store number n is table index n - 1, or n when own ship was inserted first.
        // Backward, it is count - n: with count 5, number 2 is index 3.
        const int index = s.forwardFlag ? number - 1 + (s.ownShipInserted ? 1 : 0) : count - number;
        // The last point, or one outside the table, has no outgoing leg, so it gets a zero course
        // and length.
        if (index < 0 || index >= count - 1) return {};
        const RoutePoint& r = s.routePoints[std::size_t(index)];
        return {r.legCourse, r.legLength};
    }
    // Another route is travelled in stored order: the leg to the next stored
    // point (EQLREC above made this point current).
    PointBytes bytes{};
    if (StoreRecordCalls().NXTREC(kPointKey, bytes.data()) != 0) return {};
    const PointRecord next = PointRecord::Decode(bytes);
    // A next record that belongs to another object means this was the last point.
    if (next.id != object.id) return {};
    double distance = 0, course = 0;
    IPC(geoPointOf(point), geoPointOf(next), distance, course);
    // IPC's course is in radians, so it is converted to degrees; the distance is used as it comes.
    return {course * 180 / std::numbers::pi, distance};
}

double magnetic(double course, int variation) {
    // For example, course 5 with variation 10 gives -5, folded to 355. A tiny negative result
    // rounds to 360 after the fold and is shown as 0.
    double m = std::fmod(course - variation, 360.0);
    if (m < 0) m += 360;
    return m >= 360 ? 0 : m;
}

} // namespace

std::string DbInfoDescription(const IdRecord& object, int point) {
    const TChartWindowState& s = ChartWindowState();
    // Only a route whose id equals a non-zero active route id counts as active.
    const bool active =
        object.kind == kKindRoute && s.activeRouteId != 0 && object.id == s.activeRouteId;
    std::string text;

    // An active route that is being edited shows only its name, without kind, id or time stamp.
    if (active && s.routeState == kRouteEdited) {
        text = object.name + "\n";
    } else {
        if (const char* kind = ObjectKindName(object.kind)) text = kind;
        append(text, "       ( id: %ld )\n", static_cast<long>(object.id));
        const std::tm t = localTime(object.timeStamp);
        append(text, "Lagret:  %02d / %02d - %d  %02d:%02d\n", t.tm_mday, t.tm_mon + 1,
               t.tm_year + 1900, t.tm_hour, t.tm_min);
    }

    if (object.kind >= kKindTrack && object.kind <= kKindLine) {
        // Stored lengths are tenths of a nautical mile. For the active route, the chart window's
        // total is used instead.
        const double length = active ? s.routeTotal : object.length * 0.1;
        append(text, "Lengde: %.1f Nm.  %d punkter\n", length, int(object.pointCount));
        if (active)
            append(text, "Dist.: %.1f Nm.\n",
                   s.followingState == kFollowing ? DistanceToGo(s) : s.routeTotal);
    }

    if (object.kind == kKindSymbol) {
        text += "\nPos.: " + positionText(object.latitude, object.longitude);
        // For a symbol, the length field holds a depth in tenths of a metre, and 0 shows no depth.
        if (object.length != 0) append(text, "\nDybde: %.1f mtr.\n", object.length * 0.1);
    }

    if ((object.kind == kKindTrack || object.kind == kKindRoute) && point >= 1) {
        append(text, "\nPunkt: %d", point);
        if (const std::optional<PointRecord> p = storedPoint(object.id, point)) {
            if (object.kind == kKindTrack) {
                const std::tm t = localTime(p->time);
                append(text, "   Tid: %02d:%02d\nPos.: ", t.tm_hour, t.tm_min);
                text += positionText(p->latitude, p->longitude);
                append(text, "\nKurs: %05.1f \xB0\nFart: %.1f Kt.\n", p->course * 0.1,
                       p->speed * 0.1);
                if (p->depth != 0)
                    append(text, "Dybde: %.1f mtr.\n",
                           p->depth * (p->depthScale == 1 ? 0.01 : 0.1));
                if (p->temperature != 0) append(text, "Temp: %.1f \xB0 \n", p->temperature * 0.01);
            } else {
                text += "\nPos.: " + positionText(p->latitude, p->longitude);
                // This has to follow storedPoint with no store call in between, because the leg to
                // the next stored point relies on the record that lookup made current.
                const Leg leg = legFrom(object, point, *p, active);
                append(text, "\nKurs: %05.1f \xB0  (%05.1f \xB0)\n", leg.course,
                       magnetic(leg.course, NavSnapshot().magneticVariation));
                append(text, "Dist.: %.1f Nm.\n", leg.length);
            }
        }
    }
    return text;
}

// ---------------------------------------------------------------------------

DEFINE_RESPONSE_TABLE1(TDbInfoDialog, TMapDialog)
EV_COMMAND(ui::IDOK, CmOk), EV_COMMAND(kChartInfoButton, CmChartInfo), END_RESPONSE_TABLE;

TDbInfoDialog::TDbInfoDialog(TMapDialogOwner* owner, const ui::TPoint& click,
                             const IdRecord& object, int point, int resId)
    : TMapDialog(owner, resId), click_(click), object_(object), point_(point),
      name_(new ui::TEdit(this, kDbInfoName)), text_(new ui::TEdit(this, kDbInfoText)) {
    name_->LimitText(kNameFieldLimit);
    text_->LimitText(static_cast<int>(kMaxInfoText));
    // The id is set here so that an INFO record added by Store belongs to this object.
    info_.id = object.id;
}

TDbInfoDialog::~TDbInfoDialog() {
    Destroy();
}

void TDbInfoDialog::SetupWindow() {
    TMapDialog::SetupWindow();
    const TChartWindowState& s = ChartWindowState();
    name_->SetText(object_.name.c_str());
    SetDlgItemText(kDbInfoDescription, DbInfoDescription(object_, point_).c_str());

    TStoreRecordCalls& calls = StoreRecordCalls();
    std::uint8_t fixed[kInfoFixedSize] = {};
    // When no INFO record with number 0 exists, newText_ is set, so Store later adds a record
    // instead of rewriting one.
    newText_ = calls.EQLREC(kInfoKey, InfoKey(object_.id, 0).data(), fixed) != 0;
    if (!newText_) {
        // The text is what the record holds past its fixed part, read whole
        // and cut to what the field keeps; a record shorter than the fixed
        // part holds none.
        const std::size_t length = std::min(calls.GETVLEN(kInfoFileNumber), kLargestRecord);
        if (length > kInfoFixedSize) {
            std::vector<std::uint8_t> record(length);
            // A failed read or decode leaves the text empty.
            if (calls.REDVREC(kInfoFileNumber, record.data(), record.size()) == 0)
                if (std::optional<InfoRecord> read = InfoRecord::Decode(record.data(), length))
                    info_.text = read->text.substr(0, kMaxInfoText);
        }
    }
    text_->SetText(info_.text.c_str());

    // The chart-info button works only when no route is being placed or edited and neither symbol
    // mode is on.
    const bool planningAllowed = (s.routeState == kRouteNone || s.routeState == kRouteActive) &&
                                 !s.placeSymbolMode && !s.deleteSymbolMode;
    EnableDlgItem(kChartInfoButton, planningAllowed);
    PlaceInfoDialog(*this, click_);
}

void TDbInfoDialog::CleanupWindow() {
    // The cursor is freed and a redraw requested before the base class cleans up.
    ReleaseInfoDialog();
    TMapDialog::CleanupWindow();
}

void TDbInfoDialog::CmOk() {
    // Storing first keeps the edits whichever button closes the dialog.
    Store();
    CloseWindow(ui::IDOK);
}

void TDbInfoDialog::CmChartInfo() {
    Store();
    CloseWindow(kChartInfoButton);
}

void TDbInfoDialog::Store() {
    TStoreRecordCalls& calls = StoreRecordCalls();
    // Only fields the user changed are written.
    if (name_->IsModified()) {
        char name[kNameFieldLimit + 1] = {};
        name_->GetText(name, sizeof name);
        IdBytes bytes{};
        // The ID record is read again by kind and id, and only its name changes; every other field
        // is written back as stored.
        if (calls.EQLREC(kIdKindKey, IdKindKey(object_.kind, object_.id).data(), bytes.data()) ==
            0) {
            IdRecord stored = IdRecord::Decode(bytes);
            stored.name = std::string(name).substr(0, kMaxNameLength);
            if (calls.RWTREC(kIdFileNumber, stored.Encode().data()) == 0) {
                object_.name = stored.name;
                // A redraw is requested so that the chart shows the new name.
                ChartWindowState().redrawRequest = 1;
            } else {
                DbaseWin::ShowDbError("Rewrite ID");
            }
        } else {
            DbaseWin::ShowDbError("Rewrite ID");
        }
        // The modified flag is cleared whether or not the write succeeded.
        name_->ClearModify();
    }
    if (text_->IsModified()) {
        // The buffer is one character longer than the text limit, to hold the terminating zero.
        std::vector<char> buffer(kMaxInfoText + 1, '\0');
        text_->GetText(buffer.data(), static_cast<int>(buffer.size()));
        info_.text.assign(buffer.data());
        // Number 0 matches the key used to find the record, InfoKey(id, 0).
        info_.number = 0;
        const std::vector<std::uint8_t> record = info_.Encode();
        // The record is found again: the chart's drawing may have made
        // another INFO record current while the dialog was open.
        std::uint8_t fixed[kInfoFixedSize] = {};
        const bool stored =
            !newText_ && calls.EQLREC(kInfoKey, InfoKey(object_.id, 0).data(), fixed) == 0;
        if (stored) {
            if (calls.RWTVREC(kInfoFileNumber, record.data(), record.size()) != 0)
                DbaseWin::ShowDbError("Rewrite INFO");
        } else if (calls.ADDVREC(kInfoFileNumber, record.data(), record.size()) == 0) {
            // After a successful add, later calls to Store rewrite the record instead of adding
            // another.
            newText_ = false;
        } else {
            DbaseWin::ShowDbError("Add INFO");
        }
        text_->ClearModify();
    }
}
