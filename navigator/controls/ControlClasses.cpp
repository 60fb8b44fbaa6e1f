/*
 * Registers two dialog control class names, each with a factory that builds the control from its
 * parent and item id.
 */
#include "controls/ControlClasses.h"

#include "controls/TColorControl.h"
#include "controls/TGraphWindow.h"

void RegisterDialogControlClasses() {
    ui::RegisterClass("TGraphWindow", [](ui::TWindow* parent, int id) -> ui::TWindow* {
        // The graph is built with nullptr as its third argument.
        return new TGraphWindow(parent, id, nullptr);
    });
    ui::RegisterClass("ColorControl", [](ui::TWindow* parent, int id) -> ui::TWindow* {
        return new TColorControl(parent, id);
    });
}
