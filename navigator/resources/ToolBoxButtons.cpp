/*
 * Keeps the floating tool box's twelve buttons in one fixed array, each with its glyph, command,
 * gadget kind and tip. The array is handed out in two ways: whole, so the module registers every
 * glyph, or filtered down to the buttons one box should show. Filtering copies the buttons in
 * table order, so the order of those kept never changes.
 */
#include "resources/ToolBoxButtons.h"

#include <array>

namespace {

using Type = ui::TButtonGadget::TType;

// The glyphs are bitmaps of the program's module, numbered as their commands
// but for illumination (104) and delete (51).
constexpr std::array<TToolBoxButton, 12> kButtons{{
    {120, CM_FOLLOW_OWN_SHIP, Type::NonExclusive, "Auto kartskifte"},
    {104, CM_ILLUMINATION, Type::NonExclusive, "Belysning"},
    {134, CM_SOUNDINGS, Type::NonExclusive, "Fjerne loddskudd > 5 m."},
    {119, CM_OBJECT_INFO, Type::NonExclusive, "Objekt info"},
    {131, CM_RELIEF, Type::NonExclusive, "2D relief kart bakgrunn"},
    {132, CM_3D_VIEW, Type::NonExclusive, "3D presentasjosvindu"},
    {51, CM_DELETE, Type::Exclusive, "Slette"},
    {57, CM_PLACE_SYMBOLS, Type::Exclusive, "Legge inn nye symboler"},
    {97, CM_CHOOSE_ROUTE, Type::Command, "Velge rute"},
    {52, CM_CHANGE_ROUTE, Type::NonExclusive, "Endre rute"},
    {53, CM_NEW_ROUTE, Type::NonExclusive, "Lage ny rute"},
    {55, CM_END_EDITING, Type::Command, "Avslutte"},
}};

} // namespace

// Includes the optional buttons, so their glyphs are registered even when no box shows them.
std::span<const TToolBoxButton> ToolBoxButtons() {
    return kButtons;
}

// For example, (true, false) gives eleven buttons, all but 132, and (false, false) gives ten.
std::vector<TToolBoxButton> ToolBoxButtonsFor(bool exchangeLoaded, bool viewAvailable) {
    std::vector<TToolBoxButton> out;
    for (const TToolBoxButton& b : kButtons) {
        // The test matches on the command, not the glyph, so each new optional button needs its
        // own check here.
        if (b.command == CM_RELIEF && !exchangeLoaded) continue;
        if (b.command == CM_3D_VIEW && !viewAvailable) continue;
        out.push_back(b);
    }
    return out;
}
