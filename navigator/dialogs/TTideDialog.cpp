/*
 * Computes one port's tide curve for a date and shows it in a modeless dialog. The constructor
 * unpacks the date, makes the TideWave from the settings' tide folder, computes it, and makes the
 * graph child that reads the same wave. SetupWindow writes the date into the edits and calls
 * Refresh, which CmNewCurve also calls. Refresh reads the edits back, recomputes the wave, derives
 * the summer hour, and then fills the name, position, high and low water, times and zone, and
 * repaints the graph. SetupWindow and CleanupWindow set and restore the input mode, the cursor
 * clip and the cursor position.
 */
#include "dialogs/TTideDialog.h"

#include "TideWave.h"
#include "customcontrols/TGraphWindow.h"
#include "geo/GeoPoint.h"
#include "geo/crdText.h"
#include "model/ChartWindowState.h"
#include "model/ViewerSettings.h"
#include "os/drives.h"
#include "resources/DialogTemplates.h"
#include "resources/ViewerModule.h"
#include "ui/Cursor.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

// The computer's standard zone in the library's sign (local = UTC - zone) in
// the year of t, from a day of that year without summer time; false when
// there is none or it is not whole hours.
bool standardZone(int year, int& zone) {
    // January is tried first and July second, so a zone whose summer falls in January still finds
    // its standard time in July.
    for (int month : {0, 6}) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month;
        t.tm_mday = 1;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        if (std::mktime(&t) == std::time_t(-1) || t.tm_isdst > 0) continue;
        // tm_gmtoff is seconds east of UTC, so 3600 gives zone -1 in the library's sign (local =
        // UTC - zone).
        if (t.tm_gmtoff % 3600 != 0) return false;
        zone = int(-t.tm_gmtoff / 3600);
        return true;
    }
    return false;
}

// The digits of an edit as a number; false for an empty field or any other
// character.
bool readNumber(const ui::TWindow& dialog, int id, int size, int& value) {
    // The buffer holds 8 characters, and the callers pass sizes of 3 and 5.
    char text[8] = {};
    dialog.GetDlgItemText(id, text, size);
    if (text[0] == '\0') return false;
    value = 0;
    for (const char* c = text; *c; ++c) {
        // Signs, blanks and decimal points all make the whole field invalid.
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
    }
    return true;
}

std::string tideFolder() {
    const std::string& dir = ViewerSettings().tideDir;
    // An empty setting stays empty instead of going through localPath.
    return dir.empty() ? std::string() : os::localPath(dir);
}

} // namespace

int SummerHourOfPort(int portZone, int day, int month, int year) {
    // tzset makes mktime see a TZ set after start, as the tests' TimeZone does.
    tzset();
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    // A date mktime refuses, or one without summer time, gives 0 before the zone is compared.
    if (std::mktime(&t) == std::time_t(-1) || t.tm_isdst <= 0) return 0;
    int zone = 0;
    // Under Europe/Oslo rules on a June date with portZone -1, isdst is positive and the standard
    // zone is -1, so this gives 1. A port with zone 0 gets 0.
    return standardZone(year, zone) && zone == portZone ? 1 : 0;
}

DEFINE_RESPONSE_TABLE1(TTideDialog, ui::TDialog)
EV_COMMAND(kTideNewCurve, CmNewCurve), END_RESPONSE_TABLE;

TTideDialog::TTideDialog(ui::TWindow* parent, int latMinutes, int lonMinutes,
                         std::uint32_t packedDate, float step, os::Clock* clock)
    : ui::TDialog(parent, kTideTemplate, &ViewerModule()), step_(step),
      day_(int(packedDate & 0xFF)), month_(int(packedDate >> 8 & 0xFF)),
      year_(int(packedDate >> 16)) {
    std::string dir = tideFolder();
    // The folder string is a local that lives through the constructor call.
    wave_ = std::make_unique<TideWave>(short(latMinutes), short(lonMinutes), dir.data(), nullptr);
    wave_->Calculate(step_, char(day_), char(month_), short(year_));
    // graph_ is a raw pointer that the destructor deletes after Destroy.
    graph_ = new TGraphWindow(this, kTideGraph, wave_.get(), clock);
}

TTideDialog::~TTideDialog() {
    Destroy();
    delete graph_;
}

void TTideDialog::SetupWindow() {
    ui::TDialog::SetupWindow();
    // A visible dialog is shown first, so that OK's rectangle is the one on
    // the screen when the mouse goes there.
    if (Attr.Style & ui::WS_VISIBLE) ShowWindow(ui::SW_SHOWNA);
    // The cursor is placed 75 pixels right of and 15 pixels below OK's top-left corner.
    const ui::TRect ok = ui::GetWindowRect(GetDlgItem(ui::IDOK));
    ui::SetCursorPos(ok.left + 75, ok.top + 15);
    const ui::TRect self = GetWindowRect();
    ui::ClipCursor(&self);
    // CleanupWindow sets the input mode back to kInputChart.
    ChartWindowState().inputMode = kInputDialog;
    char text[8];
    // Day 5 becomes "05"; the year is padded to four digits.
    std::snprintf(text, sizeof text, "%02d", day_);
    SetDlgItemText(kTideDay, text);
    std::snprintf(text, sizeof text, "%02d", month_);
    SetDlgItemText(kTideMonth, text);
    std::snprintf(text, sizeof text, "%04d", year_);
    SetDlgItemText(kTideYear, text);
    // Refresh reads back the text just written, so the first display takes the same path as the
    // new-curve button.
    Refresh();
}

void TTideDialog::CleanupWindow() {
    ChartWindowState().inputMode = kInputChart;
    ui::ClipCursor(nullptr);
    // The cursor is centred only if the parent still exists as a window.
    if (ui::TWindow* parent = GetParentO(); parent && parent->IsWindow()) {
        const ui::TRect r = parent->GetWindowRect();
        ui::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    ui::TDialog::CleanupWindow();
}

void TTideDialog::CmNewCurve() {
    Refresh();
}

bool TTideDialog::Refresh() {
    int day = 0, month = 0, year = 0;
    if (!readNumber(*this, kTideDay, 3, day) || !readNumber(*this, kTideMonth, 3, month) ||
        !readNumber(*this, kTideYear, 5, year))
        return false;
    // A nonzero result from Calculate means the date or port was refused, and the texts keep their
    // old values.
    if (wave_->Calculate(step_, char(day), char(month), short(year)) != 0) return false;
    const int zone = wave_->GetTimeZone();
    // D is derived for the date entered, not for the date the dialog was opened with.
    summerHour_ = SummerHourOfPort(zone, day, month, year);

    char text[96];
    wave_->GetPortName(text);
    SetDlgItemText(kTidePortName, text);
    const long double lat = wave_->GetPortLat() / 60.0L, lon = wave_->GetPortLon() / 60.0L;
    // Each field is written only when the conversion succeeds; otherwise it keeps its previous
    // text.
    if (_crd2str(deg2nrm(lat), text, _apszgpFormat[3], 0x4E53, 0x40000000u, 3, 90u, 60u, 1000u))
        SetDlgItemText(kTideLatitude, text);
    if (_crd2str(deg2nrm(lon), text, _apszgpFormat[3], 0x4557, 0x80000000u, 3, 90u, 60u, 1000u))
        SetDlgItemText(kTideLongitude, text);

    // A height with the local hour and minute of its point.
    const auto show = [&](float value, short index, int heightId, int hourId, int minuteId) {
        // The value is in hundredths, so 1234 shows as "12.3 M".
        std::snprintf(text, sizeof text, "%.1f M", value * 0.01);
        SetDlgItemText(heightId, text);
        // The point's hour is step times index. For example, with step 0.3 and index 43, t = 12.9,
        // so hour 12 and minute trunc(54 + 0.5) = 54; with D = 1 this shows 13:54.
        const double t = double(step_) * index;
        const double whole = std::trunc(t);
        int hour = int(whole) + summerHour_;
        int minute = int(std::trunc((t - whole) * 60 + 0.5));
        // Rounding can reach 60 minutes, which carries into the hour.
        if (minute >= 60) minute -= 60, ++hour;
        // An hour pushed past midnight by D or the carry wraps to 0 without changing the date.
        if (hour >= 24) hour -= 24;
        std::snprintf(text, sizeof text, "%02i", hour);
        SetDlgItemText(hourId, text);
        std::snprintf(text, sizeof text, "%02i", minute);
        SetDlgItemText(minuteId, text);
    };
    short high = 0, low = 0;
    const float highest = wave_->GetMaxValue(high);
    const float lowest = wave_->GetMinValue(low);
    show(highest, high, kTideHighHeight, kTideHighHour, kTideHighMinute);
    show(lowest, low, kTideLowHeight, kTideLowHour, kTideLowMinute);
    // The zone shown is the library zone less D; for example, -1 with D = 1 shows -2.
    std::snprintf(text, sizeof text, "%i", zone - summerHour_);
    SetDlgItemText(kTideZone, text);

    // The graph gets D before the repaint so that its time axis matches the texts.
    graph_->SetSummerHour(summerHour_);
    graph_->Invalidate(true);
    return true;
}
