// Templates of the object-information dialogs (3: the chart objects under a
// click, 4: one of the user's stored objects) and of the short read-out
// window (5, a child of the chart window).
#include "resources/DialogTemplates.h"

namespace {

using ui::TDlgItem;
using ui::TDlgTemplate;
using ui::ValidDialogTemplate;
using K = ui::TDlgItemKind;

// Popup style with a caption and system menu, shared by both object-information dialogs; the short
// read-out below takes child style instead because it sits inside the chart window.
constexpr std::uint32_t kDialogStyle = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU;

// Three items stacked in rows 0 to 2 with no column set: the tree view, the rich text under it,
// then OK.
constexpr TDlgItem kObjectInfoItems[] = {
    {.Kind = K::TreeView, .Id = kObjectTree, .Row = 0, .Width = 320, .Height = 200},
    {.Kind = K::RichText,
     .Id = kObjectAttributes,
     .Row = 1,
     .Limit = 0x7FFF,
     .Width = 320,
     .Height = 240},
    {.Kind = K::Button, .Id = ui::IDOK, .Text = u8"OK", .Row = 2},
};
constexpr TDlgTemplate kObjectInfo{kObjectInfoTemplate, u8"Kartobjekter", kDialogStyle,
                                   kObjectInfoItems};
// A table that fails ValidDialogTemplate stops the build here rather than failing when the dialog
// is created.
static_assert(ValidDialogTemplate(kObjectInfo));

// A grid of five rows and three columns: the name edit starts at column 1 and spans 2, so it
// covers columns 1 and 2 beside its label. The description (read-only) and the text (editable)
// span all three columns. The three buttons share row 4, one per column.
constexpr TDlgItem kDbInfoItems[] = {
    {.Kind = K::Static, .Text = u8"Navn", .Row = 0, .Column = 0},
    {.Kind = K::Edit,
     .Id = kDbInfoName,
     .Row = 0,
     .Column = 1,
     .ColumnSpan = 2,
     .Limit = 30,
     .Width = 220},
    {.Kind = K::Edit,
     .Id = kDbInfoDescription,
     .Row = 1,
     .ColumnSpan = 3,
     .Style = ui::ES_MULTILINE | ui::ES_READONLY,
     .Width = 320,
     .Height = 170},
    {.Kind = K::Static, .Text = u8"Tekst", .Row = 2, .Column = 0},
    {.Kind = K::Edit,
     .Id = kDbInfoText,
     .Row = 3,
     .ColumnSpan = 3,
     .Style = ui::ES_MULTILINE,
     .Limit = 4800,
     .Width = 320,
     .Height = 190},
    {.Kind = K::Button, .Id = kChartInfoButton, .Text = u8"Kartinfo", .Row = 4, .Column = 0},
    {.Kind = K::Button, .Id = ui::IDOK, .Text = u8"OK", .Row = 4, .Column = 1},
    {.Kind = K::Button, .Id = ui::IDCANCEL, .Text = u8"Avbryt", .Row = 4, .Column = 2},
};
constexpr TDlgTemplate kDbInfo{kDbInfoTemplate, u8"Eget objekt", kDialogStyle, kDbInfoItems};
static_assert(ValidDialogTemplate(kDbInfo));

// Both statics carry only an id and no text, so whatever they show is set at run time.
constexpr TDlgItem kShortReadoutItems[] = {
    {.Kind = K::Static, .Id = kShortReadoutTitle, .Row = 0, .Width = 160},
    {.Kind = K::Static, .Id = kShortReadoutLine, .Row = 1, .Width = 160},
};
// A child window has no caption to show a title, hence the empty one.
constexpr TDlgTemplate kShortReadout{kShortReadoutTemplate, u8"", ui::WS_CHILD | ui::WS_VISIBLE,
                                     kShortReadoutItems};
static_assert(ValidDialogTemplate(kShortReadout));

// All three templates go to the module together, in this order.
constexpr TDlgTemplate kTemplates[] = {kObjectInfo, kDbInfo, kShortReadout};

} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const ui::TDlgTemplate> InfoDialogTemplates() {
    return kTemplates;
}
