/*
 * Reads a position typed into eight small edits and stores it in the chart window's state. CmOk
 * reads latitude and then longitude with ReadCoordinate. ReadCoordinate parses the three number
 * fields with digitsOf, checks the minutes and the degree limit, and signs the value by the
 * hemisphere field. The first refusal stops the process before anything is stored.
 */
#include "dialogs/TPositionDlg.h"

#include "model/ChartWindowState.h"
#include "ui/Controls.h"

#include <cmath>
#include <cstring>

namespace {

// Buffer sizes of the eight edits, the terminating NUL included.
constexpr int kBufferSizes[kPositionFieldCount] = {3, 3, 4, 2, 4, 3, 4, 2};

// The digits of a text as a number (0 when empty) and their count; false
// for any other character.
bool digitsOf(const char* text, int& value, int& digits) {
    value = 0;
    digits = int(std::strlen(text));
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        // Each field holds at most three characters, so the value cannot overflow.
        value = value * 10 + (*c - '0');
    }
    return true;
}

} // namespace

DEFINE_RESPONSE_TABLE1(TPositionDlg, TMapDialog)
EV_COMMAND(ui::IDOK, CmOk), END_RESPONSE_TABLE;

TPositionDlg::TPositionDlg(TMapDialogOwner* owner, int resId) : TMapDialog(owner, resId) {
    for (int i = 0; i < kPositionFieldCount; ++i)
        edits_[std::size_t(i)] =
            new ui::TEdit(this, kPositionLatitude + i, ui::UINT(kBufferSizes[i]));
}

bool TPositionDlg::ReadCoordinate(int first, int maxDegrees, char positive, double& degrees) {
    int values[3] = {}, digits[3] = {};
    for (int f = 0; f < 3; ++f) {
        const int id = first + f;
        char text[8] = {};
        GetDlgItemText(id, text, kBufferSizes[id - kPositionLatitude]);
        const bool digitsOnly = digitsOf(text, values[f], digits[f]);
        if (!digitsOnly || (f == 1 && values[f] >= 60)) {
            edits_[std::size_t(id - kPositionLatitude)]->SetFocus();
            return false;
        }
    }
    // For 60, 24 and "5" this gives 60 + 24/60 + 5/(10 x 60) = 60.4083. An empty decimals field
    // gives 0 / (1 x 60) = 0.
    degrees = values[0] + values[1] / 60.0 + values[2] / (std::pow(10.0, digits[2]) * 60);
    if (degrees > maxDegrees) {
        // The focus goes to the degrees field even when the minutes pushed the total over the
        // limit: 90 degrees and 30 minutes gives 90.5, which is refused here.
        edits_[std::size_t(first - kPositionLatitude)]->SetFocus();
        return false;
    }
    char hemisphere[2] = {};
    GetDlgItemText(first + 3, hemisphere, sizeof hemisphere);
    const char letter = hemisphere[0] >= 'a' && hemisphere[0] <= 'z'
                            ? char(hemisphere[0] - 'a' + 'A')
                            : hemisphere[0];
    // An empty hemisphere field also differs from the positive letter, so the value becomes
    // negative.
    if (letter != positive) degrees = -degrees;
    return true;
}

void TPositionDlg::CmOk() {
    double lat = 0, lon = 0;
    if (!ReadCoordinate(kPositionLatitude, 90, 'N', lat) ||
        !ReadCoordinate(kPositionLongitude, 180, 'E', lon))
        return;
    TChartWindowState& s = ChartWindowState();
    s.enteredLon = lon;
    s.enteredLat = lat;
    CloseWindow(ui::IDOK);
}
