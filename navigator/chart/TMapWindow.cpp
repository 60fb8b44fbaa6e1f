#include "chart/TMapWindow.h"

#include "chart/ChartKeyHook.h"
#include "chart/pass/ChartLevels.h"
#include "resources/ViewerModule.h"
#include "ui/Dialog.h"

#include <utility>

namespace {

// The chart window that holds the application's key hook.
TMapWindow* keyWindow = nullptr;

} // namespace

// clang-format off
DEFINE_RESPONSE_TABLE1(TMapWindow, ui::TMDIChild)
EV_WM_PAINT, EV_WM_TIMER, EV_WM_KEYDOWN, EV_WM_MBUTTONDOWN, EV_WM_PARENTNOTIFY, EV_WM_MOUSEMOVE,
    EV_WM_LBUTTONDOWN, EV_WM_RBUTTONDOWN, EV_WM_SIZE, EV_WM_MDIACTIVATE,
    // The floating tool box's commands; CM_FOLLOW_OWN_SHIP is the
    // application's, its check the chart window's.
    EV_COMMAND(CM_CHOOSE_ROUTE, CmChooseRoute), EV_COMMAND_ENABLE(CM_CHOOSE_ROUTE, CeChooseRoute),
    EV_COMMAND(CM_CHANGE_ROUTE, CmChangeRoute), EV_COMMAND_ENABLE(CM_CHANGE_ROUTE, CeChangeRoute),
    EV_COMMAND(CM_NEW_ROUTE, CmNewRoute), EV_COMMAND_ENABLE(CM_NEW_ROUTE, CeNewRoute),
    EV_COMMAND(CM_END_EDITING, CmEndEditing), EV_COMMAND_ENABLE(CM_END_EDITING, CeEndEditing),
    EV_COMMAND(CM_DELETE, CmDelete), EV_COMMAND_ENABLE(CM_DELETE, CeDelete),
    EV_COMMAND(CM_PLACE_SYMBOLS, CmPlaceSymbols),
    EV_COMMAND_ENABLE(CM_PLACE_SYMBOLS, CePlaceSymbols),
    EV_COMMAND(CM_OBJECT_INFO, CmObjectInfo), EV_COMMAND_ENABLE(CM_OBJECT_INFO, CeObjectInfo),
    EV_COMMAND(CM_ILLUMINATION, CmIllumination),
    EV_COMMAND_ENABLE(CM_ILLUMINATION, CeIllumination),
    EV_COMMAND(CM_RELIEF, CmRelief), EV_COMMAND_ENABLE(CM_RELIEF, CeRelief),
    EV_COMMAND(CM_3D_VIEW, Cm3DView), EV_COMMAND_ENABLE(CM_3D_VIEW, Ce3DView),
    EV_COMMAND(CM_SOUNDINGS, CmSoundings), EV_COMMAND_ENABLE(CM_SOUNDINGS, CeSoundings),
    EV_COMMAND_ENABLE(CM_FOLLOW_OWN_SHIP, CeFollowOwnShip),
    END_RESPONSE_TABLE;
// clang-format on

TMapWindow::TMapWindow(ui::TMDIClient& parent, const char* title, int levelIndex_, double lon,
                       double lat)
    : TMDIChild(parent, title, &ViewerModule()), levelIndex(levelIndex_), pens(StartupMapPens()) {
    symbolStrip = ViewerModule().LoadBitmap(kSymbolStripBitmap);
    Attr.Style |= ui::WS_MAXIMIZE;
    if (const TChartLevel* level = ChartLevelByIndex(levelIndex)) {
        levelScale = level->levelScale;
        displayScale = level->displayScale;
        centre = GeoPoint{deg2nrm(lon), deg2nrm(lat)};
    }
    keyWindow = this;
    SetChartKeyHandler([](const ui::MSG& msg) { return keyWindow && keyWindow->HookKey(msg); });
}

TMapWindow::~TMapWindow() {
    if (keyWindow == this) {
        keyWindow = nullptr;
        SetChartKeyHandler({});
    }
    symbolStrip.reset();
    // The pens are values: nothing to give back.
    KillTimer(kChartTimerId);
    // The list chooser last: the order the windows were given back in left it out.
    for (ui::TWindow** owned :
         {&windDlg, &depthDlg, &dateDlg, &dbaseWin, &gpsPosDlg, &sogCogDlg, &bearingInfoDlg,
          &toolBox, &routeInfoDlg1, &routeInfoDlg2, &listDlg, &helpDlg, &shortReadout})
        delete std::exchange(*owned, nullptr);
    map.reset();
    memPicture2.reset();
    memPicture1.reset();
}

const char* TMapWindow::GetClassName() {
    return "TMapWindow";
}

void TMapWindow::GetWindowClass(ui::WNDCLASS& wc) {
    TMDIChild::GetWindowClass(wc);
    wc.hbrBackground.reset(); // the chart paints its whole area
    wc.style |= ui::CS_OWNDC;
}

void TMapWindow::ApplySchemePens(int scheme) {
    ::ApplySchemePens(pens, scheme);
}

bool TMapWindow::HookKey(const ui::MSG& msg) {
    if (msg.message != ui::WM_KEYDOWN || !IsWindow() || !msg.hwnd) return false;
    // The chart window's keys are those pressed while the focus lies in the
    // frame the window is in (the window itself included), but not in a
    // dialog there.
    const ui::TWindow* frame = this;
    while (frame->GetParentO())
        frame = frame->GetParentO();
    bool inFrame = false;
    for (const ui::TWindow* w = ui::GetWindowPtr(msg.hwnd); w && !inFrame; w = w->GetParentO()) {
        if (dynamic_cast<const ui::TDialog*>(w)) return false;
        inFrame = w == frame;
    }
    if (!inFrame) return false;
    EvKeyDown(ui::UINT(msg.wParam), ui::LOWORD(std::uintptr_t(msg.lParam)),
              ui::HIWORD(std::uintptr_t(msg.lParam)));
    return true;
}
