// The buttons of the chart window's floating tool box (chart/TFloatingToolBox.h):
// each button's glyph (a bitmap of the program's module), its command, its
// kind and its tool tip. The module registers the glyphs; the box makes its
// buttons from the same table.
//
//   for (const TToolBoxButton& b : ToolBoxButtonsFor(true, false)) ... // no 132
#pragma once

#include "model/ViewerIds.h"
#include "ui/Gadgets.h"

#include <span>
#include <vector>

// One button of the tool box.
struct TToolBoxButton {
    int glyph;   // bitmap of the program's module
    int command; // the command, also the gadget's id
    ui::TButtonGadget::TType type;
    const char* tip; // tool tip (Windows-1252)
};

// Every button of the box in its order, the optional ones included.
std::span<const TToolBoxButton> ToolBoxButtons();

// The buttons a box has: all of them, less 131 without the exchange library
// and 132 without the 3D view.
std::vector<TToolBoxButton> ToolBoxButtonsFor(bool exchangeLoaded, bool viewAvailable);
