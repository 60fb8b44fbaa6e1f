/*
 * Implements each read-out panel's Update. Each call takes fresh copies of what it needs from
 * NavSnapshot, ChartWindowState and the navigation clock, formats them with snprintf and writes
 * them into the panel's items. TDateDlg remembers the minute it shows and skips rewriting within
 * it. TRouteInfoDlg1 owns two gauges made as children of the panel, and it remembers their last
 * cross-track limit so that they are reset only when the limit changes.
 */
#include "dialogs/ReadoutPanels.h"

#include "customcontrols/TGaugeX.h"
#include "gadgets/GadgetTexts.h"
#include "gadgets/ReadoutText.h"
#include "model/ChartWindowState.h"
#include "model/NavState.h"
#include "nmea/NmeaInput.h"
#include "os/Clock.h"
#include "route/RouteFollowing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// The navigation clock's time, seconds since 1970.
std::time_t clockNow() {
    return os::toTimeT(NavClock().now());
}

std::tm localTime(std::time_t t) {
    std::tm tm{};
    // localtime_r uses the process's time zone, and the zeroed tm is what is returned if it fails.
    localtime_r(&t, &tm);
    return tm;
}

// Text longer than 95 characters is cut off by snprintf.
template <class... A> void setText(ui::TWindow& w, int id, const char* fmt, A... args) {
    char text[96];
    std::snprintf(text, sizeof text, fmt, args...);
    w.SetDlgItemText(id, text);
}

// Nautical miles with one decimal from 1 on, else two.
const char* milesFormat(double d) {
    // For example, 0.456 shows as "0.46" and 3.21 as "3.2".
    return d >= 1 ? "%.1f" : "%.2f";
}

} // namespace

// --- Position ---

TGPSPosDlg::TGPSPosDlg(TMapDialogOwner* owner, int resId) : TReadoutPanel(owner, resId) {}

void TGPSPosDlg::Update() {
    double lon = cursorLon, lat = cursorLat;
    if (!showCursor) {
        const NavState nav = NavSnapshot().nav;
        lon = nav.longitude;
        lat = nav.latitude;
    }
    SetDlgItemText(kOwnLatitudeText, CoordinateText(lat, false).c_str());
    SetDlgItemText(kOwnLongitudeText, CoordinateText(lon, true).c_str());
}

// --- Date and time ---

TDateDlg::TDateDlg(TMapDialogOwner* owner, int resId) : TReadoutPanel(owner, resId) {}

void TDateDlg::Update() {
    const std::time_t now = clockNow();
    const long long minute = (long long)now / 60;
    // shownMinute_ starts at -1, so the first call always writes. Later calls in the same minute
    // change nothing.
    if (minute == shownMinute_) return;
    shownMinute_ = minute;
    const std::tm t = localTime(now);
    // tm_mon counts from 0 and tm_year from 1900, so the year is shown as its last two digits.
    setText(*this, kDateTimeText, "%02d.%02d.%02d   %02d:%02d", t.tm_mday, t.tm_mon + 1,
            t.tm_year % 100, t.tm_hour, t.tm_min);
}

// --- Wind ---

TWindDlg::TWindDlg(TMapDialogOwner* owner, int resId) : TReadoutPanel(owner, resId) {}

void TWindDlg::Update() {
    const NavState nav = NavSnapshot().nav;
    setText(*this, kWindText, "%4.1f m/s  %03.0f \xB0", double(nav.windSpeed),
            double(nav.windDirection));
}

// --- Bearing and distance to the cursor ---

TBearingInfoDlg::TBearingInfoDlg(TMapDialogOwner* owner, int resId) : TReadoutPanel(owner, resId) {}

void TBearingInfoDlg::Update() {
    const TChartWindowState& s = ChartWindowState();
    const NavState nav = NavSnapshot().nav;
    double relative = s.cursorBearing - nav.courseOverGround;
    // Cursor 10 with course 350 gives -340, folded to 20. One fold is enough while both values lie
    // in 0 to 360.
    if (relative < 0) relative += 360;
    setText(*this, kBearingText, "%05.1f", s.cursorBearing);
    setText(*this, kRelativeBearingText, "%05.1f", relative);
    const TDistanceText d =
        BearingDistanceText(s.cursorDistance, ChartSettings().shortDistancesInMetres != 0);
    SetDlgItemText(kDistanceText, d.value.c_str());
    SetDlgItemText(kDistanceUnitText, d.unit.c_str());
}

// --- Speed and course ---

TSOGCOGDlg::TSOGCOGDlg(TMapDialogOwner* owner, int resId) : TReadoutPanel(owner, resId) {}

void TSOGCOGDlg::Update() {
    const NavState nav = NavSnapshot().nav;
    setText(*this, kCourseText, "%05.1f \xB0", double(nav.courseOverGround));
    setText(*this, kSpeedText, "%.1f kt", double(nav.speedOverGround));
}

// --- Depth ---

TDepthDlg::TDepthDlg(TMapDialogOwner* owner, int resId) : TReadoutPanel(owner, resId) {}

void TDepthDlg::Update() {
    setText(*this, kDepthText, "%5.1f mtr", double(NavSnapshot().nav.depth));
}

// --- The leg being followed ---

TRouteInfoDlg1::TRouteInfoDlg1(TMapDialogOwner* owner, int resId)
    : TReadoutPanel(owner, resId), portGauge_(new TGaugeX(this, kPortGauge, true)),
      starboardGauge_(new TGaugeX(this, kStarboardGauge, false)) {}

void TRouteInfoDlg1::Update() {
    const TChartWindowState& s = ChartWindowState();
    const int dest = s.destinationIndex;
    // A destination at or past the last index, or below 0, has no next leg to show.
    const bool lastLeg = dest >= s.routePointCount - 1;
    if (lastLeg || dest < 0)
        setText(*this, kRouteBearingText, "%05.1f \xB0  ( end )  ", s.routeBearing);
    else
        setText(*this, kRouteBearingText, "%05.1f \xB0  ( %05.1f \xB0)  ", s.routeBearing,
                double(s.routePoints[std::size_t(dest)].legCourse));
    char format[16];
    // The format is built first so that the precision follows the range; 0.5 gives "%.2f Nm".
    std::snprintf(format, sizeof format, "%s Nm", milesFormat(s.routeRange));
    setText(*this, kRouteRangeText, format, s.routeRange);

    // The leg that ends at the waypoint steered for.
    const bool onLeg = s.followingState == kFollowing && dest >= 1 && dest < s.routePointCount;
    // When no leg is followed, an error of 0 keeps both gauges at 0.
    const double x = onLeg ? s.crossTrackError : 0;
    if (onLeg)
        setText(*this, kCrossTrackText, x >= 0 ? "%.2f port" : "%.2f stbd", std::fabs(x));
    else
        SetDlgItemText(kCrossTrackText, "");
    const int limit = onLeg ? s.routePoints[std::size_t(dest - 1)].crossTrackLimit : 0;
    // An illumination level above 1 dims the green.
    const ui::TColor green = gdi::rgb(0, s.illuminationLevel > 1 ? 191 : 255, 0);
    for (TGaugeX* g : {portGauge_, starboardGauge_}) {
        // limit_ starts at -1, so the first Update sets the limit on both gauges. It is compared
        // before it is updated below, so both gauges see the change.
        if (limit != limit_) {
            g->SetLimit(limit);
            g->SetValue(0);
        }
        g->SetBarColor(green);
    }
    limit_ = limit;
    // For example, 0.034 Nm gives 34. The fmin keeps huge errors within int. An error of 0 or more
    // goes to the port gauge and below 0 to the starboard gauge, and the other gauge gets 0.
    const int value = int(std::fmin(std::fabs(x) * 1000, 1e6));
    portGauge_->SetValue(x >= 0 ? value : 0);
    starboardGauge_->SetValue(x < 0 ? value : 0);
}

// --- The rest of the route ---

TRouteInfoDlg2::TRouteInfoDlg2(TMapDialogOwner* owner, int resId) : TReadoutPanel(owner, resId) {}

void TRouteInfoDlg2::Update() {
    const TChartWindowState& s = ChartWindowState();
    // The count is held to the size of the route table.
    const int count = std::min(s.routePointCount, kRoutePointMax);
    const int dest = s.destinationIndex;
    const double total = DistanceToGo(s);
    setText(*this, kRouteCountText, "%d:", count);
    setText(*this, kRouteTotalText, milesFormat(total), total);
    const double speed = NavSnapshot().nav.speedOverGround;
    if (speed > 0) {
        const double hours = total / speed;
        // For example, 12 Nm at 6 kt is 2 hours, giving now + 7200 s. Capping at 876000 hours
        // keeps the addition bounded for very low speeds.
        const std::time_t eta =
            clockNow() + std::time_t(std::nearbyint(std::fmin(hours, 876000.0) * 3600));
        const std::tm t = localTime(eta);
        setText(*this, kRouteEtaText, "%02d:%02d", t.tm_hour, t.tm_min);
        const std::string toGo = TimeToGoText(s.routeRange, speed);
        setText(*this, kRouteNextText, "%d:  %s", dest + 1, toGo.c_str());
    } else {
        SetDlgItemText(kRouteEtaText, ".......");
        SetDlgItemText(kRouteNextText, " .............. ");
    }
}
