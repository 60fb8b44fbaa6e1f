/*
 * The handler is a function-local static, built on first use; an empty function means no handler
 * is registered.
 */
#include "chart/ChartKeyHook.h"

#include <utility>

namespace {

TChartKeyHandler& keyHandler() {
    static TChartKeyHandler handler;
    return handler;
}

} // namespace

void SetChartKeyHandler(TChartKeyHandler handler) {
    keyHandler() = std::move(handler);
}

bool GiveKeyToChart(const ui::MSG& msg) {
    const TChartKeyHandler& handler = keyHandler();
    return handler ? handler(msg) : false;
}
