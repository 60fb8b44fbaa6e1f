#include "resources/ToolBoxButtons.h"

#include <array>

namespace {

using Type = ui::TButtonGadget::TType;

constexpr std::array<TToolBoxButton, 12> kButtons{{
    {120, 120, Type::NonExclusive, "Auto kartskifte"},
    {104, 108, Type::NonExclusive, "Belysning"},
    {134, 134, Type::NonExclusive, "Fjerne loddskudd > 5 m."},
    {119, 119, Type::NonExclusive, "Objekt info"},
    {131, kReliefCommand, Type::NonExclusive, "2D relief kart bakgrunn"},
    {132, k3DViewCommand, Type::NonExclusive, "3D presentasjosvindu"},
    {51, 56, Type::Exclusive, "Slette"},
    {57, 57, Type::Exclusive, "Legge inn nye symboler"},
    {97, 97, Type::Command, "Velge rute"},
    {52, 52, Type::NonExclusive, "Endre rute"},
    {53, 53, Type::NonExclusive, "Lage ny rute"},
    {55, 55, Type::Command, "Avslutte"},
}};

} // namespace

std::span<const TToolBoxButton> ToolBoxButtons() {
    return kButtons;
}

std::vector<TToolBoxButton> ToolBoxButtonsFor(bool exchangeLoaded, bool viewAvailable) {
    std::vector<TToolBoxButton> out;
    for (const TToolBoxButton& b : kButtons) {
        if (b.command == kReliefCommand && !exchangeLoaded) continue;
        if (b.command == k3DViewCommand && !viewAvailable) continue;
        out.push_back(b);
    }
    return out;
}
