/*
 * Runs the help dialog. Its set-up moves the mouse onto the Cancel button, confines the cursor to
 * the dialog and puts the chart window into dialog input. Its clean-up undoes both and asks for a
 * redraw. The manual button passes the help document to the help command and then closes the
 * dialog.
 */
#include "dialogs/TF1Dlg.h"

#include "dialogs/HelpCommand.h"
#include "model/ViewerSettings.h"
#include "model/ChartWindowState.h"
#include "os/findNoCase.h"
#include "ui/Cursor.h"

#include <string>

DEFINE_RESPONSE_TABLE1(TF1Dlg, TMapDialog)
EV_COMMAND(kHelpManualButton, CmManual), END_RESPONSE_TABLE;

TF1Dlg::TF1Dlg(TMapDialogOwner* owner, int resId) : TMapDialog(owner, resId) {}

TF1Dlg::~TF1Dlg() {
    Destroy();
}

void TF1Dlg::SetupWindow() {
    TMapDialog::SetupWindow();
    const ui::TRect button = ui::GetWindowRect(GetDlgItem(ui::IDCANCEL));
    // The offsets are measured from the Cancel button's top left corner, in screen pixels, because
    // GetWindowRect gives screen coordinates.
    ui::SetCursorPos(button.left + 75, button.top + 8);
    const ui::TRect self = GetWindowRect();
    ui::ClipCursor(&self);
    ChartWindowState().inputMode = kInputDialog;
    SetCaption((std::string(kViewerTitle) + " " + kViewerVersion).c_str());
}

void TF1Dlg::CleanupWindow() {
    TChartWindowState& s = ChartWindowState();
    s.inputMode = kInputChart;
    s.redrawRequest = 1;
    ui::ClipCursor(nullptr);
    TMapDialog::CleanupWindow();
}

void TF1Dlg::CmManual() {
    const std::string found = os::findNoCase(kHelpDocument);
    // When no file of that name exists in any case, the plain name is passed instead.
    OpenHelpDocument(kHelpDocument, found.empty() ? std::string(kHelpDocument) : found);
    CloseWindow(ui::IDOK);
}
