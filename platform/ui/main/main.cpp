// The entry of a program on the window layer: makes the Qt application with
// the program's arguments, runs the program's OwlMain with the stop signals
// caught (TStopSignals) and ends the Qt application before the process ends.
#include "ui/Application.h"

int main(int argc, char* argv[]) {
    ui::EnsureQtApplication(argc, argv);
    int result = 0;
    {
        // A stop signal at any point, a box of the start included, stops in order.
        const ui::TStopSignals stopSignals;
        result = OwlMain(argc, argv);
    }
    ui::ShutdownQtApplication();
    return result;
}
