/*
 * Places info dialogs at the top of the screen, on the side away from the click, and keeps the
 * mouse inside them while they are open. PlaceInfoDialog moves and sizes the dialog, clips the
 * cursor to it and puts the cursor on its OK button. ReleaseInfoDialog has to follow when the
 * dialog closes, to free the cursor and request a chart redraw.
 */
#include "dialogs/InfoDialogPlacement.h"

#include "ViewerExchange.h"
#include "model/ChartWindowState.h"
#include "ui/Cursor.h"
#include "ui/Dialog.h"
#include "ui/Screen.h"

namespace {

constexpr int kEdge = 5;
constexpr int kCursorRight = 160, kCursorDown = 10;

} // namespace

ui::TPoint InfoDialogPlace(const ui::TPoint& click, int width, int screenWidth,
                           bool viewer3dRunning) {
    // The doubling is done in long long. On a 1024-pixel screen, a click at x 600 puts the dialog
    // at (5, 5), and a click at x 300 puts it at 1019 - width. While the 3D view runs, it always
    // goes left.
    if (viewer3dRunning || 2 * static_cast<long long>(click.x) > screenWidth) return {kEdge, kEdge};
    return {screenWidth - width - kEdge, kEdge};
}

void PlaceInfoDialog(ui::TDialog& dialog, const ui::TPoint& click) {
    const int width = dialog.GetWindowRect().Width();
    const ui::TPoint at =
        InfoDialogPlace(click, width, ui::GetScreenCaps().horzRes, Is3DViewRunning());
    dialog.SetWindowPos(nullptr, at.x, at.y, width, kInfoDialogHeight,
                        ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
    const ui::TRect self = dialog.GetWindowRect();
    ui::ClipCursor(&self);
    const ui::TRect ok = ui::GetWindowRect(dialog.GetDlgItem(ui::IDOK));
    ui::SetCursorPos(ok.left + kCursorRight, ok.top + kCursorDown);
}

void ReleaseInfoDialog() {
    ui::ClipCursor(nullptr);
    ChartWindowState().redrawRequest = 1;
}
