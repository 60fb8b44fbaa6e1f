/*
 * Pairs each class name the dialog templates use with a factory, so the window layer can build
 * that custom item from parent and id.
 */
#include "customcontrols/ControlClasses.h"

#include "customcontrols/TColorControl.h"
#include "customcontrols/TGraphWindow.h"

void RegisterDialogControlClasses() {
    ui::RegisterClass("TGraphWindow", [](ui::TWindow* parent, int id) -> ui::TWindow* {
        return new TGraphWindow(parent, id, nullptr);
    });
    ui::RegisterClass("ColorControl", [](ui::TWindow* parent, int id) -> ui::TWindow* {
        return new TColorControl(parent, id);
    });
}
