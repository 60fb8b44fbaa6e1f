// How key presses reach the chart window: every key press (WM_KEYDOWN) the
// application's hook sees goes to GiveKeyToChart, which hands it to the
// handler the chart window registered; true swallows it. The chart window
// registers its handler when it is made and takes it back (an empty function)
// when it goes; until then keys go their usual way.
//
//   SetChartKeyHandler([](const ui::MSG& msg) { return window->HookKey(msg); });
//   if (msg.message == ui::WM_KEYDOWN) return GiveKeyToChart(msg); // the hook
#pragma once

#include "ui/Types.h"

#include <functional>

using TChartKeyHandler = std::function<bool(const ui::MSG& msg)>;
void SetChartKeyHandler(TChartKeyHandler handler);

// What the registered handler says of the key press; false without one.
bool GiveKeyToChart(const ui::MSG& msg);
