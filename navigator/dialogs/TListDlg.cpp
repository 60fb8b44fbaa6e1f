/*
 * Lets the user pick one value from a drop-down list and writes it into the chart window's shared
 * state, according to the list mode. Items added before the window exists wait in items_, and
 * SetupWindow moves them into the combo box; later items go straight into the control. Choose ends
 * the chooser, and CleanupWindow clears the owner's field that points to it.
 */
#include "dialogs/TListDlg.h"

#include "model/ChartWindowState.h"
#include "ui/Controls.h"

DEFINE_RESPONSE_TABLE1(TListDlg, TMapDialog)
EV_COMMAND(kListOk, CmOk), EV_COMMAND(kListReverse, CmReverse), END_RESPONSE_TABLE;

// Without an owner, field_ is null, so CleanupWindow has no field to clear.
TListDlg::TListDlg(TMapDialogOwner* owner, int resId)
    : TMapDialog(owner, resId), field_(owner ? &owner->ListChooserField() : nullptr),
      combo_(new ui::TComboBox(this, kListCombo)) {}

TListDlg::~TListDlg() {
    Destroy();
}

void TListDlg::SetupWindow() {
    TMapDialog::SetupWindow();
    for (const auto& [text, value] : items_)
        combo_->SetItemData(combo_->AddString(text.c_str()), value);
    // The queue is emptied once its items are in the combo box; from then on, AddItem writes
    // directly to the control.
    items_.clear();
    EnableDlgItem(kListReverse, ChartWindowState().listMode == kListModeRoute);
}

void TListDlg::CleanupWindow() {
    // The field is cleared only while it still points to this chooser, so a different chooser
    // already held there is left alone.
    if (field_ && *field_ == this) *field_ = nullptr;
    TMapDialog::CleanupWindow();
}

void TListDlg::AddItem(const char* text, int value) {
    if (!IsWindow()) {
        items_.emplace_back(text ? text : "", value);
        return;
    }
    combo_->SetItemData(combo_->AddString(text ? text : ""), value);
}

void TListDlg::CmOk() {
    Choose(true);
}

void TListDlg::CmReverse() {
    Choose(false);
}

void TListDlg::Choose(bool forward) {
    const int index = combo_->GetSelIndex();
    if (index < 0) return;
    const auto value = std::int32_t(combo_->GetItemData(index));
    if (value <= 0) return;
    TChartWindowState& s = ChartWindowState();
    switch (s.listMode) {
    case 1:
        s.chosenItem = value;
        s.pendingAction = kActionItemChosen;
        break;
    case 2: {
        char text[kRouteNameLength + 1] = {};
        combo_->GetString(text, sizeof text, index);
        (s.activeRouteId == 0 ? s.routeName1 : s.routeName2) = text;
        s.activeRouteId = value;
        s.forwardFlag = forward ? 1 : 0;
        s.followRouteRequest = 1;
        s.redrawRequest = 1;
        break;
    }
    case 3:
        s.thirdSelection = value;
        break;
    default:
        break;
    }
    s.listMode = kListModeNone;
    // The window is destroyed now, but the object is freed only after the current message, because
    // Choose is still running inside this object's own command handler.
    Destroy(ui::IDOK);
    DeleteLater();
}
