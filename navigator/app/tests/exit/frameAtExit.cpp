// A program built like the benchmarks of the chart window: the program's
// frame made with the window layer's lazy Qt application, a chart window that
// has drawn the sample chart with the symbol fonts, and main returning while
// all of it is alive (kept by a static the program never frees, or freed
// before the return). Whatever it leaves, the process must end with 0: the
// chart engine's unload comes after the exit handlers and must not reach a Qt
// that static destruction has taken down.
//
// Usage: frame_at_exit leaked|freed
#include "programFrame.h"

#include "model/ChartWindowState.h"
#include "chart/TMapWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Scene {
    benchframe::ProgramFrame frame{800, 600};
    TMapWindow* window = nullptr;
    Scene() {
        window = new TMapWindow(*frame.client, "", 5, 5.3205, 60.3975);
        window->Create();
        window->ShowWindow(ui::SW_SHOW);
        window->KillTimer(kChartTimerId);
        window->Invalidate();
        window->UpdateWindow(); // the chart pass draws with the symbol fonts
        QApplication::processEvents();
    }
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frame_at_exit leaked|freed\n");
        return 2;
    }
    if (std::strcmp(argv[1], "leaked") == 0) {
        static Scene* scene = new Scene; // left to the process's end
        (void)scene;
    } else {
        auto scene = std::make_unique<Scene>();
    }
    std::puts("drawn; main returns");
    return 0;
}
