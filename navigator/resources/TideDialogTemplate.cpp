// Template 14, the tide dialog: the graph across the top, the date with its
// up-downs and "Ny kurve", the port, and the read-outs below.
#include "resources/DialogTemplates.h"

namespace {

using ui::TDlgItem;
using K = ui::TDlgItemKind;

// Eight columns in all. The graph spans every one of them across row 0 and is the only item that
// names a window class, TGraphWindow. Row 1 puts the day, month and year edits each in front of
// its up-down, whose ranges are 1 to 31, 1 to 12 and 1900 to 2050, followed by "Ny kurve" in
// column 7. Rows 4 to 6 keep each label across columns 0 to 2 and put the height, then the hour
// and minute (or the cursor's height spanning 4 and 5), in columns 3 to 5. OK sits alone in column
// 7 of row 7.
constexpr TDlgItem kTideItems[] = {
    {.Kind = K::Custom,
     .Id = kTideGraph,
     .Row = 0,
     .ColumnSpan = 8,
     .ClassName = "TGraphWindow",
     .Width = 480,
     .Height = 240},
    {.Kind = K::Static, .Text = u8"Dato", .Row = 1, .Column = 0},
    {.Kind = K::Edit, .Id = kTideDay, .Row = 1, .Column = 1, .Limit = 2, .Width = 28},
    {.Kind = K::UpDown,
     .Id = kTideDaySpin,
     .Row = 1,
     .Column = 2,
     .Lo = 1,
     .Hi = 31,
     .Buddy = 1402},
    {.Kind = K::Edit, .Id = kTideMonth, .Row = 1, .Column = 3, .Limit = 2, .Width = 28},
    {.Kind = K::UpDown,
     .Id = kTideMonthSpin,
     .Row = 1,
     .Column = 4,
     .Lo = 1,
     .Hi = 12,
     .Buddy = 1403},
    {.Kind = K::Edit, .Id = kTideYear, .Row = 1, .Column = 5, .Limit = 4, .Width = 44},
    {.Kind = K::UpDown,
     .Id = kTideYearSpin,
     .Row = 1,
     .Column = 6,
     .Lo = 1900,
     .Hi = 2050,
     .Buddy = 1404},
    {.Kind = K::Button, .Id = kTideNewCurve, .Text = u8"Ny kurve", .Row = 1, .Column = 7},
    {.Kind = K::Static, .Id = kTidePortName, .Row = 2, .Column = 0, .ColumnSpan = 3, .Width = 150},
    {.Kind = K::Static, .Id = kTideLatitude, .Row = 2, .Column = 3, .ColumnSpan = 2, .Width = 90},
    {.Kind = K::Static, .Id = kTideLongitude, .Row = 2, .Column = 5, .ColumnSpan = 2, .Width = 90},
    {.Kind = K::Static, .Text = u8"Tidssone", .Row = 3, .Column = 0},
    {.Kind = K::Static, .Id = kTideZone, .Row = 3, .Column = 1, .Width = 30},
    {.Kind = K::Static, .Text = u8"Største høyvann", .Row = 4, .Column = 0, .ColumnSpan = 3},
    {.Kind = K::Static, .Id = kTideHighHeight, .Row = 4, .Column = 3, .Width = 60},
    {.Kind = K::Static, .Id = kTideHighHour, .Row = 4, .Column = 4, .Width = 20},
    {.Kind = K::Static, .Id = kTideHighMinute, .Row = 4, .Column = 5, .Width = 20},
    {.Kind = K::Static, .Text = u8"Minste lavvann", .Row = 5, .Column = 0, .ColumnSpan = 3},
    {.Kind = K::Static, .Id = kTideLowHeight, .Row = 5, .Column = 3, .Width = 60},
    {.Kind = K::Static, .Id = kTideLowHour, .Row = 5, .Column = 4, .Width = 20},
    {.Kind = K::Static, .Id = kTideLowMinute, .Row = 5, .Column = 5, .Width = 20},
    {.Kind = K::Static,
     .Text = u8"Tidspunkt, lokal tid. (Cursor)",
     .Row = 6,
     .Column = 0,
     .ColumnSpan = 3},
    {.Kind = K::Static, .Id = kTideCursorTime, .Row = 6, .Column = 3, .Width = 60},
    {.Kind = K::Static,
     .Id = kTideCursorHeight,
     .Row = 6,
     .Column = 4,
     .ColumnSpan = 2,
     .Width = 60},
    {.Kind = K::Button, .Id = ui::IDOK, .Text = u8"OK", .Row = 7, .Column = 7},
};
// Visible: the chart window creates it modeless and shows it no other way.
constexpr ui::TDlgTemplate kTide{kTideTemplate, u8"Tidevann prognose",
                                 ui::WS_POPUP | ui::WS_VISIBLE | ui::WS_CAPTION | ui::WS_SYSMENU,
                                 kTideItems};
// If the table fails ValidDialogTemplate, the build stops here instead of the dialog failing when
// it is created.
static_assert(ui::ValidDialogTemplate(kTide));

// The only template in this file; the array exists so it can be returned as a span like the
// others.
constexpr ui::TDlgTemplate kTemplates[] = {kTide};

} // namespace

// The span views static storage, so the module may keep it.
std::span<const ui::TDlgTemplate> TideDialogTemplates() {
    return kTemplates;
}
