// Templates of the read-out panels (child windows of the chart window), the
// help dialog, the position entry and the list chooser.
#include "resources/DialogTemplates.h"

namespace {

using ui::TDlgItem;
using ui::TDlgTemplate;
using ui::ValidDialogTemplate;
using K = ui::TDlgItemKind;

// Panels are visible child windows without caption or system menu, so they appear inside the chart
// window as soon as they are created.
constexpr std::uint32_t kPanelStyle = ui::WS_CHILD | ui::WS_VISIBLE;
// The help, position and list dialogs are popups with a caption and system menu, the same style
// the object-information dialogs use.
constexpr std::uint32_t kDialogStyle = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU;

// Value-only statics in rows 0 and 1 with no fixed text; the latitude and longitude are written
// into them at run time.
constexpr TDlgItem kGpsPosItems[] = {
    {.Kind = K::Static, .Id = kOwnLatitudeText, .Row = 0, .Width = 110},
    {.Kind = K::Static, .Id = kOwnLongitudeText, .Row = 1, .Width = 110},
};
constexpr TDlgTemplate kGpsPos{kGpsPosTemplate, u8"Egen POSISJON", kPanelStyle, kGpsPosItems};
static_assert(ValidDialogTemplate(kGpsPos));

constexpr TDlgItem kDateItems[] = {
    {.Kind = K::Static, .Id = kDateTimeText, .Row = 0, .Width = 130},
};
constexpr TDlgTemplate kDate{kDateTemplate, u8"Dato og tid", kPanelStyle, kDateItems};
static_assert(ValidDialogTemplate(kDate));

// Each panel from here on follows the same pattern: a fixed label in column 0, then an id-only
// value in column 1 of the same row.
constexpr TDlgItem kWindItems[] = {
    {.Kind = K::Static, .Text = u8"Vind", .Row = 0, .Column = 0},
    {.Kind = K::Static, .Id = kWindText, .Row = 0, .Column = 1, .Width = 110},
};
constexpr TDlgTemplate kWind{kWindTemplate, u8"Vind", kPanelStyle, kWindItems};
static_assert(ValidDialogTemplate(kWind));

// Three label and value rows. The distance row adds a fourth item, its unit, in column 2, so the
// unit can change apart from the number.
constexpr TDlgItem kBearingItems[] = {
    {.Kind = K::Static, .Text = u8"Peiling", .Row = 0, .Column = 0},
    {.Kind = K::Static, .Id = kBearingText, .Row = 0, .Column = 1, .Width = 45},
    {.Kind = K::Static, .Text = u8"Relativ", .Row = 1, .Column = 0},
    {.Kind = K::Static, .Id = kRelativeBearingText, .Row = 1, .Column = 1, .Width = 45},
    {.Kind = K::Static, .Text = u8"Distanse", .Row = 2, .Column = 0},
    {.Kind = K::Static, .Id = kDistanceText, .Row = 2, .Column = 1, .Width = 45},
    {.Kind = K::Static, .Id = kDistanceUnitText, .Row = 2, .Column = 2, .Width = 25},
};
constexpr TDlgTemplate kBearing{kBearingTemplate, u8"PEILING (sann og relativ), DISTANSE",
                                kPanelStyle, kBearingItems};
static_assert(ValidDialogTemplate(kBearing));

constexpr TDlgItem kSogCogItems[] = {
    {.Kind = K::Static, .Text = u8"Fart", .Row = 0, .Column = 0},
    {.Kind = K::Static, .Id = kSpeedText, .Row = 0, .Column = 1, .Width = 60},
    {.Kind = K::Static, .Text = u8"Kurs", .Row = 1, .Column = 0},
    {.Kind = K::Static, .Id = kCourseText, .Row = 1, .Column = 1, .Width = 60},
};
constexpr TDlgTemplate kSogCog{kSogCogTemplate, u8"Fart og kurs", kPanelStyle, kSogCogItems};
static_assert(ValidDialogTemplate(kSogCog));

constexpr TDlgItem kDepthItems[] = {
    {.Kind = K::Static, .Text = u8"Dybde", .Row = 0, .Column = 0},
    {.Kind = K::Static, .Id = kDepthText, .Row = 0, .Column = 1, .Width = 70},
};
constexpr TDlgTemplate kDepth{kDepthTemplate, u8"Dybde", kPanelStyle, kDepthItems};
static_assert(ValidDialogTemplate(kDepth));

// The values span columns 1 and 2 so they line up over the two gauges in row 3: port in column 1
// and starboard in column 2, at 75 each, giving 75 + 75 = 150, the course read-out's width. The
// gauges are custom controls that name no class here.
constexpr TDlgItem kRouteInfo1Items[] = {
    {.Kind = K::Static, .Text = u8"Kurs", .Row = 0, .Column = 0},
    {.Kind = K::Static,
     .Id = kRouteBearingText,
     .Row = 0,
     .Column = 1,
     .ColumnSpan = 2,
     .Width = 150},
    {.Kind = K::Static, .Text = u8"Distanse", .Row = 1, .Column = 0},
    {.Kind = K::Static, .Id = kRouteRangeText, .Row = 1, .Column = 1, .ColumnSpan = 2, .Width = 70},
    {.Kind = K::Static, .Text = u8"Avvik", .Row = 2, .Column = 0},
    {.Kind = K::Static, .Id = kCrossTrackText, .Row = 2, .Column = 1, .ColumnSpan = 2, .Width = 70},
    {.Kind = K::Custom, .Id = kPortGauge, .Row = 3, .Column = 1, .Width = 75, .Height = 12},
    {.Kind = K::Custom, .Id = kStarboardGauge, .Row = 3, .Column = 2, .Width = 75, .Height = 12},
};
constexpr TDlgTemplate kRouteInfo1{kRouteInfo1Template, u8"Rute", kPanelStyle, kRouteInfo1Items};
static_assert(ValidDialogTemplate(kRouteInfo1));

// Row 1 splits into a count in column 1 (width 30) and a total in column 2 (width 60). The spare
// item in row 3 has neither text nor width.
constexpr TDlgItem kRouteInfo2Items[] = {
    {.Kind = K::Static, .Text = u8"ETA", .Row = 0, .Column = 0},
    {.Kind = K::Static, .Id = kRouteEtaText, .Row = 0, .Column = 1, .ColumnSpan = 2, .Width = 60},
    {.Kind = K::Static, .Text = u8"Totalt", .Row = 1, .Column = 0},
    {.Kind = K::Static, .Id = kRouteCountText, .Row = 1, .Column = 1, .Width = 30},
    {.Kind = K::Static, .Id = kRouteTotalText, .Row = 1, .Column = 2, .Width = 60},
    {.Kind = K::Static, .Text = u8"Neste", .Row = 2, .Column = 0},
    {.Kind = K::Static, .Id = kRouteNextText, .Row = 2, .Column = 1, .ColumnSpan = 2, .Width = 130},
    {.Kind = K::Static, .Id = kRouteSpareText, .Row = 3, .Column = 1, .ColumnSpan = 2},
};
constexpr TDlgTemplate kRouteInfo2{kRouteInfo2Template, u8"Rute totalt", kPanelStyle,
                                   kRouteInfo2Items};
static_assert(ValidDialogTemplate(kRouteInfo2));

// One static spanning both columns holds four lines, split by \n, that list the keys. It is text
// only and binds no key. The two buttons sit below it, one per column.
constexpr TDlgItem kHelpItems[] = {
    {.Kind = K::Static,
     .Text = u8"V tast: Zoom inn     H tast: Zoom ut     Midtre tast: Senter\n"
             u8"Piltaster: Flytt kart     Page Up / Page Down: Zoom ut / inn\n"
             u8"Home: Følg egen båt     Insert: Gå til posisjon\n"
             u8"A til G, W: Kartnivå     + / -: Forstørrelse     F1: Hjelp",
     .Row = 0,
     .ColumnSpan = 2},
    {.Kind = K::Button,
     .Id = kHelpManualButton,
     .Text = u8"Brukerveiledning",
     .Row = 1,
     .Column = 0},
    {.Kind = K::Button, .Id = ui::IDCANCEL, .Text = u8"Lukk", .Row = 1, .Column = 1},
};
constexpr TDlgTemplate kHelp{kHelpTemplate, u8"Solvanor V lite", kDialogStyle, kHelpItems};
static_assert(ValidDialogTemplate(kHelp));

// Each row runs across columns 0 to 7: label, degrees, "°", minutes, ",", a third field, "'", and
// the hemisphere letter, which starts as N or E. The four edits of a row take consecutive ids from
// kPositionLatitude or kPositionLongitude, so code can reach field k as base + k. Degrees are
// limited to 2 for latitude and 3 for longitude. OK spans columns 1 to 3 and Avbryt spans 5 to 7.
constexpr TDlgItem kPositionItems[] = {
    {.Kind = K::Static, .Text = u8"Bredde", .Row = 0, .Column = 0},
    {.Kind = K::Edit, .Id = kPositionLatitude, .Row = 0, .Column = 1, .Limit = 2, .Width = 30},
    {.Kind = K::Static, .Text = u8"°", .Row = 0, .Column = 2},
    {.Kind = K::Edit, .Id = kPositionLatitude + 1, .Row = 0, .Column = 3, .Limit = 2, .Width = 30},
    {.Kind = K::Static, .Text = u8",", .Row = 0, .Column = 4},
    {.Kind = K::Edit, .Id = kPositionLatitude + 2, .Row = 0, .Column = 5, .Limit = 3, .Width = 36},
    {.Kind = K::Static, .Text = u8"'", .Row = 0, .Column = 6},
    {.Kind = K::Edit,
     .Id = kPositionLatitude + 3,
     .Text = u8"N",
     .Row = 0,
     .Column = 7,
     .Limit = 1,
     .Width = 22},
    {.Kind = K::Static, .Text = u8"Lengde", .Row = 1, .Column = 0},
    {.Kind = K::Edit, .Id = kPositionLongitude, .Row = 1, .Column = 1, .Limit = 3, .Width = 30},
    {.Kind = K::Static, .Text = u8"°", .Row = 1, .Column = 2},
    {.Kind = K::Edit, .Id = kPositionLongitude + 1, .Row = 1, .Column = 3, .Limit = 2, .Width = 30},
    {.Kind = K::Static, .Text = u8",", .Row = 1, .Column = 4},
    {.Kind = K::Edit, .Id = kPositionLongitude + 2, .Row = 1, .Column = 5, .Limit = 3, .Width = 36},
    {.Kind = K::Static, .Text = u8"'", .Row = 1, .Column = 6},
    {.Kind = K::Edit,
     .Id = kPositionLongitude + 3,
     .Text = u8"E",
     .Row = 1,
     .Column = 7,
     .Limit = 1,
     .Width = 22},
    {.Kind = K::Button, .Id = ui::IDOK, .Text = u8"OK", .Row = 2, .Column = 1, .ColumnSpan = 3},
    {.Kind = K::Button,
     .Id = ui::IDCANCEL,
     .Text = u8"Avbryt",
     .Row = 2,
     .Column = 5,
     .ColumnSpan = 3},
};
constexpr TDlgTemplate kPosition{kPositionTemplate, u8"Oppgi ønsket posisjon", kDialogStyle,
                                 kPositionItems};
static_assert(ValidDialogTemplate(kPosition));

// The combo box spans both columns over the two buttons. These use their own ids, kListOk and
// kListReverse, rather than ui::IDOK and ui::IDCANCEL.
constexpr TDlgItem kListItems[] = {
    {.Kind = K::ComboBox, .Id = kListCombo, .Row = 0, .ColumnSpan = 2, .Width = 260},
    {.Kind = K::Button, .Id = kListOk, .Text = u8"OK", .Row = 1, .Column = 0},
    {.Kind = K::Button, .Id = kListReverse, .Text = u8"Retur", .Row = 1, .Column = 1},
};
constexpr TDlgTemplate kList{kListTemplate, u8"Velg fra listen", kDialogStyle, kListItems};
static_assert(ValidDialogTemplate(kList));

// Eight panels come first, then help, position and list, eleven in all. A new template must be
// appended here or it is never registered.
constexpr TDlgTemplate kTemplates[] = {kGpsPos,     kDate,       kWind, kBearing,  kSogCog, kDepth,
                                       kRouteInfo1, kRouteInfo2, kHelp, kPosition, kList};

} // namespace

// Returns a view of the static array, valid for the whole run.
std::span<const ui::TDlgTemplate> ReadoutDialogTemplates() {
    return kTemplates;
}
