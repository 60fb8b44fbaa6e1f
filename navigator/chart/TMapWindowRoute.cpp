// The chart window's side of route following: the start, and the step on each
// timer tick with the end of the route, which also touches the tool box and the
// route read-outs.
#include "model/ChartWindowState.h"
#include "chart/TMapWindow.h"
#include "route/RouteFollowing.h"
#include "ui/Gadgets.h"

#include <utility>

void TMapWindow::StartRouteFollowing() {
    TChartWindowState& s = ChartWindowState();
    BeginRouteFollowing(s);
    s.routeState = kRouteActive;
    s.redrawRequest = 1;
}

void TMapWindow::RouteFollowingStep() {
    TChartWindowState& s = ChartWindowState();
    if (s.followingState != kFollowing) return;
    if (!StepRouteFollowing(s, ChartSettings()).ended) return;

    // The route is done: the new-route button comes up (the box may not be
    // there), the route read-outs go, and the route is put away.
    if (ui::TButtonGadget* button = ToolBoxButton(CM_NEW_ROUTE))
        button->SetButtonState(ui::TButtonGadget::Up);
    delete std::exchange(routeInfoDlg1, nullptr);
    delete std::exchange(routeInfoDlg2, nullptr);
    s.activeRouteId = 0;
    s.routePointCount = 0;
    s.routeState = kRouteNone;
    s.redrawRequest = 1;
}
