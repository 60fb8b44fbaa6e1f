// The navigation program's dialog templates, registered with its module
// (ViewerModule): the tide dialog (14), the read-out panels (15, 16, 18, 19,
// 20, 22, 24, 25), the help dialog (12), the position entry (10), the list
// chooser (13), the two object-information dialogs (3, 4) and the short
// read-out window (5). Each table is checked at compile time (ValidDialogTemplate).
#pragma once

#include "model/ViewerIds.h"
#include "ui/Dialog.h"

#include <span>

std::span<const ui::TDlgTemplate> TideDialogTemplates();
std::span<const ui::TDlgTemplate> ReadoutDialogTemplates();
std::span<const ui::TDlgTemplate> InfoDialogTemplates();
