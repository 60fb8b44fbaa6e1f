// The object-information dialogs and the short read-out: the description of
// a stored object byte for byte, the name and text written back (through a
// spy on the store's record calls), button 404, the placement and the
// cursor; the chart objects' tree on fake objects and on the sample chart,
// with the light shown on the chart; the short read-out's texts and life.
#include "DialogTestSupport.h"
#include "SampleChart.h"
#include "procedureKit.h"
#include "store/tests/StoreSpy.h"
#include "store/tests/storeTestSupport.h"

#include "ModalScript.h"
#include "chart/ChartPainting.h"
#include "chart/TMapWindow.h"
#include "chart/pass/ChartDrawingPass.h"
#include "context/TMapContext.h"
#include "dialogs/InfoDialogPlacement.h"
#include "dialogs/ReadoutPanels.h"
#include "dialogs/TDbInfoDialog.h"
#include "dialogs/TObjView.h"
#include "dialogs/TObjectInfoDialog.h"
#include "dialogs/TShortReadoutWindow.h"
#include "dialogs/TTideDialog.h"
#include "gdb/TGdbQuery.h"
#include "gdi/RasterDc.h"
#include "graphics/GraphicsLayer.h"
#include "kv71/TGeoCell.h"
#include "kv71/TKV71DbObject.h"
#include "model/ChartWindowState.h"
#include "model/NavState.h"
#include "model/ViewerPalette.h"
#include "store/DbaseWin.h"
#include "ui/Controls.h"
#include "ui/Cursor.h"
#include "ui/Screen.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using storetest::StoreSpy;

// 2026-06-12 10:00 UTC: 12:00 in Oslo.
constexpr std::int64_t kStamp = 1781258400;
// 60 24.000 N, 5 19.230 E in store units, and 6 minutes further north.
constexpr std::int32_t kLat = 36240000, kLon = 3192300, kLatNorth = 36300000;
// The position text the description gives for (kLat, kLon), with its leading space and padding as
// printed; most cases below reuse it.
const std::string kPos = " 60 24.000N    5 19.230E";
// The stored line for kStamp. It is read in Oslo local time because the fixture's tz member sets
// that zone before any text is formatted.
const std::string kStored = "Lagret:  12 / 06 - 2026  12:00\n";

// Maps a chart colour number through _anSp57ColorsMap to a palette index. The number indexes the
// table directly, so it must lie within it.
gdi::Colour chartColour(int number) {
    return gdi::paletteIndex(static_cast<std::uint16_t>(_anSp57ColorsMap[std::size_t(number)]));
}

// A chart window that notes its chart drawing (and whether the picture was
// filled before it), over an empty store of its own in Oslo's time zone, on a
// screen of 1920 x 1080.
class TInfoWindow : public TMapWindow {
  public:
    using TMapWindow::TMapWindow;
    // The chart drawing calls in their order. Tests clear it before the step whose drawing they
    // check.
    std::vector<std::string> log;
    bool drawChart = false; // the real drawing pass too
    // Samples pixel (0,0) before anything is drawn, so "fill 9" means the picture had already been
    // erased with chart colour 9. The real drawing runs only when drawChart is set, so fake
    // objects never reach the real pass.
    void DrawChart(double scale, double divisor, int level, Map* m, gdi::Dc& dc,
                   const ui::TRect& view) override {
        log.push_back(dc.getPixel(0, 0) == dc.resolve(chartColour(9)) ? "fill 9" : "no fill");
        log.push_back("DrawChart");
        if (drawChart) TMapWindow::DrawChart(scale, divisor, level, m, dc, view);
    }
    // Compares the window's DC with the picture on a 7-pixel grid rather than every pixel. It
    // returns false at the first sampled mismatch and true when all samples match.
    bool Shows(const gdi::Dc& picture) {
        gdi::Dc& window = GetDC();
        const ui::TRect r = GetClientRect();
        for (int y = 0; y < r.Height(); y += 7)
            for (int x = 0; x < r.Width(); x += 7)
                if (window.getPixel(x, y) != picture.getPixel(x, y)) return false;
        return true;
    }
};

// Members are built in order, so the time zone and the temporary folder exist before the host.
// They are destroyed in reverse, after TearDown has already deleted the chart window and its
// store.
struct InfoHost : ::testing::Test {
    dialogtest::TimeZone tz{"Europe/Oslo"};
    storetest::TempFolder folder;
    charttest::Host<ui::TMDIClient> host;
    TInfoWindow* chart = nullptr;
    DbaseWin* store = nullptr;

    // The store hook is installed before the chart window is constructed, so the window's dbaseWin
    // is a DbaseWin over the empty store in the temporary folder.
    void SetUp() override {
        storetest::MakeEmptyStore(folder.path());
        // Placement checks in these tests rely on this 1920-pixel-wide screen. For example, a
        // click right of 960 puts a dialog at the left edge.
        ui::SetScreenCapsOverride(gdi::DeviceCaps::forScreen(1920, 1080));
        ChartWindowCalls().makeStore =
            [bases = StoreFileBasesIn(folder.path())](TMapWindow& owner) -> ui::TWindow* {
            return new DbaseWin(&owner, bases);
        };
        chart = new TInfoWindow(*host.client, "", 5, 5.3205, 60.3975);
        ASSERT_TRUE(chart->Create());
        // Without its timer the chart window only ticks when a test calls EvTimer, so counters
        // such as dialogCounter move only where a test expects them to.
        chart->KillTimer(kChartTimerId); // before any wait: the tests give the ticks
        chart->ShowWindow(ui::SW_SHOW);
        charttest::settle();
        // The showing's sizes asked for a re-centre at the next tick, which
        // would end that tick early.
        ChartWindowState().recentreRequest = 0;
        // The dynamic_cast yields null if the hook did not supply a DbaseWin. The assertion then
        // stops the test before any store access.
        store = dynamic_cast<DbaseWin*>(chart->dbaseWin);
        ASSERT_TRUE(store && !store->Failed());
        // Cleared so that a test expecting a redraw request of 1 sees only the request made by its
        // own dialog.
        ChartWindowState().redrawRequest = 0;
    }
    // The record-call table is put back to its default, so a spy's hooks or refusals cannot carry
    // over into the next test.
    void TearDown() override {
        delete chart;
        ui::SetScreenCapsOverride(std::nullopt);
        StoreRecordCalls() = TStoreRecordCalls{};
    }

    // An object anchored at (kLat, kLon + offset).
    static IdRecord Object(std::uint16_t kind, std::int32_t id, std::uint16_t length = 0,
                           std::uint16_t count = 0, const std::string& name = "",
                           std::int32_t offset = 0) {
        // Every object shares kStamp and colour 2. The offset moves it east in store units: 10000
        // units is one minute, so kLon + 10000 prints as 5 20.230E. The same scale gives kLatNorth
        // - kLat = 60000, which is 6 minutes.
        return IdRecord{.kind = kind,
                        .id = id,
                        .latitude = kLat,
                        .longitude = kLon + offset,
                        .timeStamp = kStamp,
                        .colour = 2,
                        .length = length,
                        .pointCount = count,
                        .name = name};
    }
    // p is taken by value, so any field a case leaves out keeps its default. Only id, number and
    // position are overwritten, and longitude is always kLon. The write goes through the store's
    // current point record, and 0 means success.
    void Point(std::int32_t id, std::uint16_t n, std::int32_t lat, PointRecord p = {}) const {
        p.id = id;
        p.number = n;
        p.latitude = lat;
        p.longitude = kLon;
        store->CurrentPointRecord = p;
        ASSERT_EQ(store->WritePointRecord(), 0);
    }
    // The active route 3 (three points going north) with its table; its legs
    // from the table: 010.0 over 1.5 Nm, then 000.5 over 2.3 Nm.
    void ActiveRoute() const {
        // Route 3's stored points all lie at kLat, so the legs the description shows for it come
        // from this table and not from positions. routeTotal is 1.5 + 2.3 = 3.8.
        TChartWindowState& s = ChartWindowState();
        s.activeRouteId = 3;
        s.routeState = 1;
        s.routePointCount = 3;
        s.routePoints[0] = RoutePoint{.legLength = 1.5f, .legCourse = 10.0f};
        s.routePoints[1] = RoutePoint{.legLength = 2.3f, .legCourse = 0.5f};
        s.routePoints[2] = RoutePoint{};
        s.routeTotal = 3.8;
    }
    // Runs the dialog of the object through the script step `act`.
    int Run(const IdRecord& object, int point, const std::function<void(ui::TDialog&)>& act,
            const ui::TPoint& click = {100, 100}) {
        // The script step is registered before Execute. Execute blocks while the dialog is modal
        // and the script runs act inside it. Done confirms that every step was used, and the
        // caller receives Execute's result.
        uitest::TModalScript script;
        script.Dialog(kDbInfoTemplate, act);
        TDbInfoDialog dialog(chart, click, object, point);
        const int result = dialog.Execute();
        EXPECT_TRUE(script.Done());
        return result;
    }
    static std::string Text(ui::TDialog& d, int id) {
        // The buffer is far larger than the 4800-character text field, so no shown text is cut
        // here. The string ends at the first NUL.
        std::vector<char> buffer(20000);
        d.GetDlgItemText(id, buffer.data(), int(buffer.size()));
        return buffer.data();
    }
    // An unchanged OK writes nothing, so the dialog's writes follow the controls' modified flags.
    // Setting only the text would look unedited; the flag is set by hand on a QLineEdit, or on a
    // QPlainTextEdit's document.
    static void Modify(ui::TDialog& d, int id, const std::string& text) {
        d.SetDlgItemText(id, text.c_str());
        QWidget* item = static_cast<QWidget*>(d.GetDlgItem(id));
        if (auto* line = qobject_cast<QLineEdit*>(item)) line->setModified(true);
        if (auto* edit = qobject_cast<QPlainTextEdit*>(item)) edit->document()->setModified(true);
    }
    // Reads the ID record straight from the record layer by its key. It returns nullopt when no
    // record matches and does not go through the dialog or the store window.
    static std::optional<IdRecord> Stored(std::int32_t id) {
        IdBytes bytes;
        if (isam::EQLREC(kIdKey, IdKey(id).data(), bytes.data()) != 0) return std::nullopt;
        return IdRecord::Decode(bytes);
    }
    // Finds the INFO record for sub-key 0, then reads the whole variable-length record at the
    // length the record layer reports. A record that does not decode reads as an empty text.
    static std::optional<std::string> StoredText(std::int32_t id) {
        std::uint8_t fixed[kInfoFixedSize];
        if (isam::EQLREC(kInfoKey, InfoKey(id, 0).data(), fixed) != 0) return std::nullopt;
        std::vector<std::uint8_t> whole(isam::GETVLEN(kInfoFileNumber));
        if (isam::REDVREC(kInfoFileNumber, whole.data(), whole.size()) != 0) return std::nullopt;
        return InfoRecord::Decode(whole.data(), whole.size()).value_or(InfoRecord{}).text;
    }
};

// ---------------------------------------------------------------------------
// The description

using DbInfoDescriptionTest = InfoHost;

// For a track, length 123 prints as 12.3 Nm; course 1234 prints as 123.4 and speed 56 as 5.6.
// Depth 123 is in tenths (12.3), and with depthScale 1, depth 1256 is in hundredths and prints as
// 12.6.
TEST_F(DbInfoDescriptionTest, EveryKindAndPointByteForByte) {
    // Track 1: point 2 with a depth in tenths, point 3 in hundredths with a
    // temperature. 12:34 and 12:40 local time.
    storetest::AddObject(Object(kKindTrack, 1, 123, 3));
    Point(1, 1, kLat);
    Point(1, 2, kLat,
          PointRecord{.time = kStamp + 34 * 60, .speed = 56, .course = 1234, .depth = 123});
    Point(1, 3, kLat,
          PointRecord{.time = kStamp + 40 * 60,
                      .speed = 5,
                      .course = 5,
                      .temperature = 1234,
                      .depth = 1256,
                      .depthScale = 1});
    // Route 2, not active: two points, 6 minutes north.
    storetest::AddObject(Object(kKindRoute, 2, 60, 2));
    Point(2, 1, kLat);
    Point(2, 2, kLatNorth);
    // Route 3, active (its legs from the table).
    storetest::AddObject(Object(kKindRoute, 3, 38, 3, "Sundet", 1));
    for (std::uint16_t n = 1; n <= 3; ++n)
        Point(3, n, kLat);
    // Symbols with and without a depth, and a record of no known kind.
    storetest::AddObject(Object(kKindSymbol, 5, 57, 7, "Grunne"));
    storetest::AddObject(Object(kKindSymbol, 6, 0, 7, "", 10000)); // a minute further east
    storetest::AddObject(Object(9, 9));
    // Lengths are stored in tenths of a nautical mile: 123 prints as 12.3, 60 as 6.0, and 38 as
    // 3.8.
    const std::string track = "TRACK       ( id: 1 )\n" + kStored + "Lengde: 12.3 Nm.  3 punkter\n";
    const std::string route2 = "RUTE       ( id: 2 )\n" + kStored + "Lengde: 6.0 Nm.  2 punkter\n";
    // Only the active route carries the extra Dist. line, taken from the table's routeTotal of
    // 3.8.
    const std::string route3 =
        "RUTE       ( id: 3 )\n" + kStored + "Lengde: 3.8 Nm.  3 punkter\nDist.: 3.8 Nm.\n";

    // state, when set, adjusts the shared chart state after the loop has reset it, so each case
    // starts from the same flags.
    struct Case {
        const char* name;
        IdRecord object;
        int point;
        std::function<void(TChartWindowState&)> state;
        std::string text;
    };
    // ActiveRoute writes the shared state itself, so the lambda ignores its parameter.
    const auto active = [this](TChartWindowState&) { ActiveRoute(); };
    const Case cases[] = {
        {"track point, depth in tenths",
         Object(kKindTrack, 1, 123, 3),
         2,
         {},
         track + "\nPunkt: 2   Tid: 12:34\nPos.: " + kPos +
             "\nKurs: 123.4 \xB0\nFart: 5.6 Kt.\nDybde: 12.3 mtr.\n"},
        {"track point, depth in hundredths, temperature",
         Object(kKindTrack, 1, 123, 3),
         3,
         {},
         track + "\nPunkt: 3   Tid: 12:40\nPos.: " + kPos +
             "\nKurs: 000.5 \xB0\nFart: 0.5 Kt.\nDybde: 12.6 mtr.\nTemp: 12.3 \xB0 \n"},
        {"another route: the leg to the next stored point, variation 1 E",
         Object(kKindRoute, 2, 60, 2),
         1,
         {},
         route2 + "\nPunkt: 1\nPos.: " + kPos +
             "\nKurs: 000.0 \xB0  (359.0 \xB0)\nDist.: 6.0 Nm.\n"},
        {"another route's last point",
         Object(kKindRoute, 2, 60, 2),
         2,
         {},
         route2 + "\nPunkt: 2\nPos.:  60 30.000N    5 19.230E\nKurs: 000.0 \xB0  (359.0 "
                  "\xB0)\nDist.: 0.0 Nm.\n"},
        {"active forward route, point 1: table record 0", Object(kKindRoute, 3, 38, 3), 1, active,
         route3 + "\nPunkt: 1\nPos.: " + kPos +
             "\nKurs: 010.0 \xB0  (009.0 \xB0)\nDist.: 1.5 Nm.\n"},
        {"active forward route, point 2: the magnetic form wraps", Object(kKindRoute, 3, 38, 3), 2,
         active,
         route3 + "\nPunkt: 2\nPos.: " + kPos +
             "\nKurs: 000.5 \xB0  (359.5 \xB0)\nDist.: 2.3 Nm.\n"},
        {"active reversed route, point 3 is travelled first", Object(kKindRoute, 3, 38, 3), 3,
         [&](TChartWindowState& s) {
             // forwardFlag 0 reverses the route. Point 3 is then travelled first and shows table
             // record 0's leg of 010.0 over 1.5 Nm.
             active(s);
             s.forwardFlag = 0;
         },
         route3 + "\nPunkt: 3\nPos.: " + kPos +
             "\nKurs: 010.0 \xB0  (009.0 \xB0)\nDist.: 1.5 Nm.\n"},
        {"active reversed route, point 1 is the last", Object(kKindRoute, 3, 38, 3), 1,
         [&](TChartWindowState& s) {
             active(s);
             s.forwardFlag = 0;
         },
         route3 + "\nPunkt: 1\nPos.: " + kPos +
             "\nKurs: 000.0 \xB0  (359.0 \xB0)\nDist.: 0.0 Nm.\n"},
        {"active route while followed: the distance to go", Object(kKindRoute, 3, 38, 3), 0,
         [&](TChartWindowState& s) {
             // Point 0 means no point section. The distance to go is routeRange plus the legs
             // after the destination: 0.7 + 2.3 = 3.0 Nm.
             active(s);
             s.followingState = 1;
             s.destinationIndex = 1;
             s.routeRange = 0.7;
         },
         "RUTE       ( id: 3 )\n" + kStored + "Lengde: 3.8 Nm.  3 punkter\nDist.: 3.0 Nm.\n"},
        {"active route while edited: its name", Object(kKindRoute, 3, 38, 3, "Sundet"), 2,
         [&](TChartWindowState& s) {
             // routeState 3 puts the route's name in place of the kind heading and the stored
             // line.
             active(s);
             s.routeState = 3;
         },
         "Sundet\nLengde: 3.8 Nm.  3 punkter\nDist.: 3.8 Nm.\n\nPunkt: 2\nPos.: " + kPos +
             "\nKurs: 000.5 \xB0  (359.5 \xB0)\nDist.: 2.3 Nm.\n"},
        {"symbol with a depth",
         Object(kKindSymbol, 5, 57, 7, "Grunne"),
         0,
         {},
         "SYMBOL       ( id: 5 )\n" + kStored + "\nPos.: " + kPos + "\nDybde: 5.7 mtr.\n"},
        {"symbol without a depth",
         Object(kKindSymbol, 6, 0, 7, "", 10000),
         0,
         {},
         "SYMBOL       ( id: 6 )\n" + kStored + "\nPos.:  60 24.000N    5 20.230E"},
        {"a kind of no name", Object(9, 9), 0, {}, "       ( id: 9 )\n" + kStored},
    };
    // ChartWindowState is global, so each case first resets these flags. A case's route or follow
    // settings therefore never reach the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChartWindowState& s = ChartWindowState();
        s.activeRouteId = 0;
        s.routeState = 0;
        s.forwardFlag = 1;
        s.followingState = 0;
        if (c.state) c.state(s);
        // In the listed cases, the magnetic course in brackets is the true course less 1 degree
        // and wraps below zero (000.5 becomes 359.5). The symbol without a depth ends without a
        // newline.
        EXPECT_EQ(DbInfoDescription(c.object, c.point), c.text);
    }
}

// ---------------------------------------------------------------------------
// The dialog of a stored object

using DbInfoDialogTest = InfoHost;

// The name and text come from the store, while the description must equal DbInfoDescription's
// output with its line ends changed to the edit control's.
TEST_F(DbInfoDialogTest, ShowsTheNameDescriptionAndText) {
    storetest::AddObject(Object(kKindSymbol, 5, 57, 7, "Grunne"));
    storetest::AddText(InfoRecord{.id = 5, .text = "Godt fiske\r\nved fl\xF8o"});
    Run(Object(kKindSymbol, 5, 57, 7, "Grunne"), 0, [](ui::TDialog& d) {
        // Saves a picture of the dialog for a person to look at; nothing is checked against it.
        dialogtest::savePicture(static_cast<QWidget*>(d.GetHandle())->grab().toImage(),
                                "db-info-dialog.png");
        EXPECT_EQ(Text(d, kDbInfoName), "Grunne");
        EXPECT_EQ(Text(d, kDbInfoText), "Godt fiske\r\nved fl\xF8o");
        // The description is built from the object without its name. For this symbol it matches
        // the one the dialog shows, which was opened with the name.
        std::string description = DbInfoDescription(Object(kKindSymbol, 5, 57, 7), 0);
        // After each '\n' becomes "\r\n", the search resumes two characters later, past the
        // inserted pair. This keeps the same '\n' from being found again. For example, "a\nb"
        // gives "a\r\nb" and the next search starts at 'b'.
        for (std::size_t at = 0; (at = description.find('\n', at)) != std::string::npos; at += 2)
            description.replace(at, 1, "\r\n");
        EXPECT_EQ(Text(d, kDbInfoDescription), description);
        // Filling the name field must not mark it modified, or every OK would rewrite the ID
        // record.
        EXPECT_FALSE(d.IsDlgItemModified(kDbInfoName));
        d.SendMessage(ui::WM_COMMAND, ui::IDCANCEL);
    });
}

// The blocks share object 4 and build on each other. The text added in the second block is the one
// rewritten in the third, so their order matters.
TEST_F(DbInfoDialogTest, TextsAreAddedOrRewrittenAndUnchangedFieldsWriteNothing) {
    storetest::AddObject(Object(kKindRoute, 4, 10, 2, "Old"));
    {
        SCOPED_TRACE("unchanged: nothing written");
        StoreSpy spy;
        EXPECT_EQ(Run(Object(kKindRoute, 4), 0,
                      [](ui::TDialog& d) { d.SendMessage(ui::WM_COMMAND, ui::IDOK); }),
                  ui::IDOK);
        // The spy notes each record-layer write as a string. An unchanged dialog leaves the list
        // empty.
        EXPECT_TRUE(spy.Writes().empty());
        EXPECT_EQ(ChartWindowState().redrawRequest, 1); // closing asks for a redraw anyway
    }
    {
        SCOPED_TRACE("a new text: ADDVREC of its length + 8");
        StoreSpy spy;
        Run(Object(kKindRoute, 4), 0, [](ui::TDialog& d) {
            EXPECT_TRUE(dynamic_cast<TDbInfoDialog&>(d).NewText());
            Modify(d, kDbInfoText, "Ankret her");
            d.SendMessage(ui::WM_COMMAND, ui::IDOK);
        });
        // The length is the text plus 8: "Ankret her" has 10 characters, giving 18.
        EXPECT_EQ(spy.Writes(), (std::vector<std::string>{"ADDVREC 6 id=4 length=18"}));
        EXPECT_EQ(StoredText(4), "Ankret her");
    }
    {
        // "Kort" is 4 characters, so its record length is 4 + 8 = 12.
        SCOPED_TRACE("an existing text: RWTVREC; the name: 29 bytes of 40");
        StoreSpy spy;
        ChartWindowState().redrawRequest = 0;
        Run(Object(kKindRoute, 4, 10, 2, "Old"), 0, [](ui::TDialog& d) {
            EXPECT_FALSE(dynamic_cast<TDbInfoDialog&>(d).NewText());
            EXPECT_EQ(Text(d, kDbInfoText), "Ankret her");
            Modify(d, kDbInfoText, "Kort");
            // Forty characters are typed, the field keeps 30, and the stored name keeps 29.
            Modify(d, kDbInfoName, std::string(40, 'N'));
            EXPECT_EQ(Text(d, kDbInfoName), std::string(30, 'N')); // the field's 30
            d.SendMessage(ui::WM_COMMAND, ui::IDOK);
        });
        EXPECT_EQ(spy.Writes(),
                  (std::vector<std::string>{"RWTREC 0 kind=2 id=4", "RWTVREC 6 id=4 length=12"}));
        EXPECT_EQ(StoredText(4), "Kort");
        const std::optional<IdRecord> stored = Stored(4);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->name, std::string(29, 'N'));
        // Only the name changes in the rewritten ID record; length and point count keep the values
        // stored at the start.
        EXPECT_EQ(stored->length, 10); // the rest of the record as it was
        EXPECT_EQ(stored->pointCount, 2);
        EXPECT_EQ(ChartWindowState().redrawRequest, 1);
    }
    {
        // The field keeps 4800 of the 5000 typed characters, and 4800 is what is stored.
        SCOPED_TRACE("5000 characters keep 4800");
        Run(Object(kKindRoute, 4), 0, [](ui::TDialog& d) {
            Modify(d, kDbInfoText, std::string(5000, 'x'));
            d.SendMessage(ui::WM_COMMAND, ui::IDOK);
        });
        EXPECT_EQ(StoredText(4), std::string(4800, 'x'));
    }
    {
        SCOPED_TRACE("another object's text made current meanwhile stays as it was");
        storetest::AddText(InfoRecord{.id = 8, .text = "Naboens tekst"});
        Run(Object(kKindRoute, 4), 0, [](ui::TDialog& d) {
            // The chart's labels look INFO records up while the dialog is open.
            std::uint8_t fixed[kInfoFixedSize];
            ASSERT_EQ(isam::EQLREC(kInfoKey, InfoKey(8, 0).data(), fixed), 0);
            Modify(d, kDbInfoText, "Egen");
            d.SendMessage(ui::WM_COMMAND, ui::IDOK);
        });
        EXPECT_EQ(StoredText(4), "Egen");
        EXPECT_EQ(StoredText(8), "Naboens tekst");
    }
    {
        // Both fields are marked modified, but Cancel must still leave the spy with no writes.
        SCOPED_TRACE("Cancel writes nothing");
        StoreSpy spy;
        Run(Object(kKindRoute, 4), 0, [](ui::TDialog& d) {
            Modify(d, kDbInfoText, "lost");
            Modify(d, kDbInfoName, "lost");
            d.SendMessage(ui::WM_COMMAND, ui::IDCANCEL);
        });
        EXPECT_TRUE(spy.Writes().empty());
    }
}

TEST_F(DbInfoDialogTest, ShortOrLongTextRecordsAndFailedWrites) {
    storetest::AddObject(Object(kKindSymbol, 5, 0, 7, "Merke"));
    // A 6000-byte text is longer than the 4800-character field, so only its start can be shown.
    storetest::AddText(InfoRecord{.id = 5, .text = std::string(6000, 'y')});
    // A stored text longer than the field shows its first 4800 bytes.
    Run(Object(kKindSymbol, 5), 0, [](ui::TDialog& d) {
        EXPECT_EQ(Text(d, kDbInfoText), std::string(4800, 'y'));
        d.SendMessage(ui::WM_COMMAND, ui::IDCANCEL);
    });
    {
        SCOPED_TRACE("a record the record layer gives as 3 bytes holds no text");
        StoreSpy spy;
        // The spy makes the record layer report a variable length of 3. The dialog then shows no
        // text, yet NewText stays false because the record exists.
        spy.variableLength = 3;
        Run(Object(kKindSymbol, 5), 0, [](ui::TDialog& d) {
            EXPECT_EQ(Text(d, kDbInfoText), "");
            EXPECT_FALSE(dynamic_cast<TDbInfoDialog&>(d).NewText());
            d.SendMessage(ui::WM_COMMAND, ui::IDCANCEL);
        });
    }
    {
        SCOPED_TRACE("a refused rename and a refused text are both shown");
        StoreSpy spy;
        // Both rewrites fail with isam::kReadWrite. Each failure shows a message box, which the
        // script answers with OK, and the stored name and text stay unchanged.
        spy.Refuse("RWTREC 0", isam::kReadWrite);
        spy.Refuse("RWTVREC 6", isam::kReadWrite);
        uitest::TModalScript script;
        script
            .Dialog(kDbInfoTemplate,
                    [](ui::TDialog& d) {
                        Modify(d, kDbInfoName, "Nytt");
                        Modify(d, kDbInfoText, "ny");
                        d.SendMessage(ui::WM_COMMAND, ui::IDOK);
                    })
            .Box(ui::IDOK)
            .Box(ui::IDOK);
        ChartWindowState().redrawRequest = 0;
        TDbInfoDialog dialog(chart, {100, 100}, Object(kKindSymbol, 5), 0);
        dialog.Execute();
        EXPECT_TRUE(script.Done());
        // Three modals in order: the dialog, then one box for the ID rewrite and one for the INFO
        // rewrite, in the order the captions show.
        ASSERT_EQ(script.Modals().size(), 3u);
        EXPECT_EQ(script.Modals()[0].caption, "Rewrite ID");
        EXPECT_EQ(script.Modals()[1].caption, "Rewrite INFO");
        EXPECT_EQ(Stored(5)->name, "Merke");
        EXPECT_EQ(StoredText(5), std::string(6000, 'y'));
    }
}

TEST_F(DbInfoDialogTest, ButtonFourHundredFourAsksForChartInformation) {
    storetest::AddObject(Object(kKindSymbol, 5, 0, 7, "Merke"));
    struct Case {
        int routeState;
        bool placeSymbols;
        bool enabled;
    };
    // The button is enabled only for route states 0 and 1 and only when symbols are not being
    // placed.
    for (const Case c : {Case{0, false, true}, Case{1, false, true}, Case{2, false, false},
                         Case{3, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "route state " << c.routeState << ", place symbols " << c.placeSymbols);
        ChartWindowState().routeState = c.routeState;
        ChartWindowState().placeSymbolMode = c.placeSymbols;
        Run(Object(kKindSymbol, 5), 0, [&](ui::TDialog& d) {
            EXPECT_EQ(static_cast<QWidget*>(d.GetDlgItem(kChartInfoButton))->isEnabled(),
                      c.enabled);
            d.SendMessage(ui::WM_COMMAND, ui::IDCANCEL);
        });
    }
    // These settings enable the button, so its command can be sent.
    ChartWindowState().routeState = 1;
    ChartWindowState().placeSymbolMode = false;
    // It stores as OK does and ends the dialog with 404.
    EXPECT_EQ(Run(Object(kKindSymbol, 5), 0,
                  [](ui::TDialog& d) {
                      Modify(d, kDbInfoName, "Skj\xE6r");
                      // The chart-info command stores the edited name as OK would, and Execute
                      // returns kChartInfoButton rather than IDOK.
                      d.SendMessage(ui::WM_COMMAND, kChartInfoButton);
                  }),
              kChartInfoButton);
    EXPECT_EQ(Stored(5)->name, "Skj\xE6r");
}

TEST(InfoDialogPlace, LeftOfTheMiddleGoesRightAndTheThreeDViewKeepsLeft) {
    struct Case {
        int x;
        bool viewer;
        int left;
    };
    // A dialog 300 wide on a 1920 screen. A click at or left of the middle (960) puts it at 1920 -
    // 300 - 5 = 1615; a click at 961 or beyond puts it at 5. In the 3D view it is always at 5, and
    // the top is always 5.
    for (const Case c : {Case{100, false, 1920 - 300 - 5}, Case{960, false, 1920 - 300 - 5},
                         Case{961, false, 5}, Case{1900, false, 5}, Case{100, true, 5}}) {
        SCOPED_TRACE(testing::Message() << c.x << (c.viewer ? ", 3D view" : ""));
        EXPECT_EQ(InfoDialogPlace({c.x, 400}, 300, 1920, c.viewer), ui::TPoint(c.left, 5));
    }
}

TEST_F(DbInfoDialogTest, PlacedByTheClickWithTheCursorHeldAtOk) {
    storetest::AddObject(Object(kKindSymbol, 5, 0, 7));
    // One click left of the middle and one right of it, checking both sides of the placement rule.
    for (const int clickX : {300, 1500}) {
        SCOPED_TRACE(clickX);
        // Records the cursor requests made while the dialog is open. The first clips the cursor;
        // the second puts it 160 right of and 10 below OK's top-left corner.
        uitest::TCursorRecorder cursor;
        ChartWindowState().redrawRequest = 0;
        Run(Object(kKindSymbol, 5), 0,
            [&](ui::TDialog& d) {
                const ui::TRect self = d.GetWindowRect();
                EXPECT_EQ(self.Height(), kInfoDialogHeight);
                EXPECT_EQ(self.top, 5);
                EXPECT_EQ(self.left, clickX > 960 ? 5 : 1920 - self.Width() - 5);
                const ui::TRect ok = ui::GetWindowRect(d.GetDlgItem(ui::IDOK));
                ASSERT_EQ(cursor.Requests.size(), 2u);
                EXPECT_TRUE(cursor.Requests[0].clipped);
                EXPECT_EQ(cursor.Requests[1].x, ok.left + 160);
                EXPECT_EQ(cursor.Requests[1].y, ok.top + 10);
                d.SendMessage(ui::WM_COMMAND, ui::IDCANCEL);
            },
            {clickX, 300});
        // After the dialog closes, the last request has released the clip, and closing asks for a
        // redraw.
        EXPECT_FALSE(cursor.Requests.back().clipped);
        EXPECT_EQ(ChartWindowState().redrawRequest, 1);
    }
}

// ---------------------------------------------------------------------------
// The chart objects under a click

// A fake object that counts how many of its kind were destroyed.
class TCounted : public kit::FakeObject {
  public:
    // Wraps a fake object so the test can count how many tree objects were destroyed.
    explicit TCounted(int code) : FakeObject(code) {}
    ~TCounted() override { ++destroyed; }
    // Static and shared by every TCounted. Each test resets it before counting.
    static inline int destroyed = 0;
};

// What a light's procedure saw: its detail level and whether it drew on the
// chart window's picture 1.
struct LightSeen {
    // The detail level the procedure was called with, and the DC it drew on.
    int details;
    gdi::Dc* dc;
};
// Global so that lightSpy, a plain function installed as a symbol procedure, can record into it.
// Tests clear it before use.
std::vector<LightSeen> lightsSeen;
void lightSpy(TMapContext* context, GdbObject*, MapObject*) {
    // Records only what the drawing context held. Nothing is drawn, so the checks see exactly one
    // entry per light drawn.
    lightsSeen.push_back({context->details, context->dc});
}

// A null pointer becomes nullopt, an absent text, which is distinct from an empty one. The
// TObjView receives the new TCounted, and the test at 580 shows the tree's destruction destroys
// it.
std::unique_ptr<TObjView> node(int code, const char* name, const char* attributes,
                               const char* objectName = nullptr) {
    const auto text = [](const char* t) {
        return t ? std::optional<std::string>(t) : std::nullopt;
    };
    return std::make_unique<TObjView>(new TCounted(code), text(name), text(attributes),
                                      text(objectName));
}

struct ItemSeen {
    int depth;
    std::string text;
    const TObjView* node;
};
// Depth-first, parents before children, with the depth counted from the root's children. Each
// item's data is read back as the TObjView that made it.
void walk(const ui::TTreeWindow& tree, ui::HTREEITEM parent, int depth,
          std::vector<ItemSeen>& out) {
    for (int i = 0; i < tree.GetChildCount(parent); ++i) {
        const ui::HTREEITEM item = tree.GetChild(parent, i);
        out.push_back({depth, tree.GetItemText(item),
                       reinterpret_cast<const TObjView*>(tree.GetItemData(item))});
        walk(tree, item, depth + 1, out);
    }
}

using ObjectInfoDialogTest = InfoHost;

// The root is not an item itself: five items stand for its five descendants, while six objects
// exist, counting the root's.
TEST_F(ObjectInfoDialogTest, TheTreeItsTextsAndTheLightOnTheChart) {
    // Root (the coverage object) > a structure with a light and a top mark,
    // a buoy with a name, a wreck without attributes.
    auto root = std::make_unique<TObjView>(new TCounted(217), "M_COVR", "CATCOV: 1\r\n");
    TObjView& structure = root->Append(node(185, "BCNLAT", "CATLAM: 1\r\n", "Nordnes"));
    TObjView& light = structure.Append(node(86, "LIGHTS", "COLOUR: 3\r\nLITCHR: 2\r\n"));
    structure.Append(node(197, "TOPMAR", "TOPSHP: 3\r\n"));
    root->Append(node(17, "BOYLAT", "OBJNAM: Laksev\xE5g\r\n", "Laksev\xE5g"));
    TObjView& wreck = root->Append(node(159, "WRECKS", nullptr));
    const TObjView* expectedLight = &light;

    // The light procedure returned here is restored after the dialog, so other tests see the
    // presentation's own procedure.
    const CondSymbProc before = kit::chart().presentation->setSymbProcedure(86, lightSpy);
    lightsSeen.clear();
    TCounted::destroyed = 0;
    chart->log.clear();
    uitest::TModalScript script;
    script.Dialog(kObjectInfoTemplate, [&](ui::TDialog& d) {
        auto& info = dynamic_cast<TObjectInfoDialog&>(d);
        std::vector<ItemSeen> items;
        walk(info.Tree(), ui::TVI_ROOT, 0, items);
        ASSERT_EQ(items.size(), 5u);
        // An item's text is the class name, followed by " - " and the object name when there is
        // one.
        const std::vector<std::pair<int, std::string>> expected = {{0, "BCNLAT - Nordnes"},
                                                                   {1, "LIGHTS"},
                                                                   {1, "TOPMAR"},
                                                                   {0, "BOYLAT - Laksev\xE5g"},
                                                                   {0, "WRECKS"}};
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].depth, expected[i].first) << i;
            EXPECT_EQ(items[i].text, expected[i].second) << i;
        }
        EXPECT_EQ(items[1].node, expectedLight); // the node is the item's data

        char text[256];
        // A structure: its attributes; nothing is drawn.
        info.Tree().SelectItem(info.Tree().GetChild(ui::TVI_ROOT, 0));
        d.GetDlgItemText(kObjectAttributes, text, sizeof text);
        EXPECT_STREQ(text, "CATLAM: 1\r\n");
        // Selecting an object that is not a light draws nothing on the chart window.
        EXPECT_TRUE(chart->log.empty());
        // No attributes.
        info.Tree().SelectItem(info.Tree().GetChild(ui::TVI_ROOT, 2));
        d.GetDlgItemText(kObjectAttributes, text, sizeof text);
        EXPECT_STREQ(text, kNoAttributes);
        EXPECT_TRUE(chart->log.empty());
        EXPECT_TRUE(lightsSeen.empty());
        // The light: the picture drawn again with erase, the light over it in
        // detail level 2, and the picture on the window.
        info.Tree().SelectItem(info.Tree().GetChild(info.Tree().GetChild(ui::TVI_ROOT, 0), 0));
        d.GetDlgItemText(kObjectAttributes, text, sizeof text);
        EXPECT_STREQ(text, "COLOUR: 3\r\nLITCHR: 2\r\n");
        // Selecting the light erases the picture with colour 9 before the chart drawing. The light
        // is then drawn over it once, at detail level 2, on memPicture1, and the picture is copied
        // to the window.
        EXPECT_EQ(chart->log, (std::vector<std::string>{"fill 9", "DrawChart"}));
        ASSERT_EQ(lightsSeen.size(), 1u);
        EXPECT_EQ(lightsSeen[0].details, 2);
        EXPECT_EQ(lightsSeen[0].dc, chart->memPicture1.get());
        EXPECT_TRUE(chart->Shows(*chart->memPicture1));
        // The picture's mapping must be back at its default after the light is drawn, or later
        // chart drawing would use a moved mapping.
        EXPECT_EQ(chart->memPicture1->mapping(), gdi::Mapping{}); // put back
        d.SendMessage(ui::WM_COMMAND, ui::IDOK);
    });
    {
        // The dialog is scoped so its destruction happens before the count at 645. The zero after
        // Execute shows that closing alone does not free the tree.
        TObjectInfoDialog dialog(chart, {1500, 300}, std::move(root));
        dialog.Execute();
        EXPECT_EQ(TCounted::destroyed, 0);
    }
    EXPECT_TRUE(script.Done());
    kit::chart().presentation->setSymbProcedure(86, before);
    // The dialog destroyed the whole tree, the root's object included.
    EXPECT_EQ(TCounted::destroyed, 6);
    EXPECT_EQ(ChartWindowState().redrawRequest, 1);
    (void)wreck;
}

TEST(ObjView, TextsOfAChartObject) {
    // A bare fake object of label 86 with no attributes has no object name.
    kit::FakeObject light(86);
    EXPECT_EQ(ObjectNameText(light), std::nullopt);
    // Adds a text attribute of label 87; after this the name has a value.
    light.set(kit::textAttr(87, "Nordnes"));
    // The fake prints nothing: the texts are absent, the name's value is there.
    EXPECT_EQ(ObjectClassNameText(light), std::nullopt);
    EXPECT_EQ(ObjectAttributeText(light), std::nullopt);
    EXPECT_TRUE(ObjectNameText(light).has_value());

    // A node with no object holds only the class name text, and its attribute text is null.
    TObjView plain(nullptr, "LIGHTS");
    EXPECT_EQ(plain.ItemText(), "LIGHTS");
    EXPECT_EQ(plain.Info().attributes, nullptr);
    plain.SetObjectName("Nordnes");
    EXPECT_EQ(plain.ItemText(), "LIGHTS - Nordnes");
}

// The sample chart around Bergen: a tree of real chart objects, each node a
// clone that locks its cell.
struct SampleTree {
    // The root node has no object of its own; each top-level chart object is appended to it.
    std::unique_ptr<TObjView> root = std::make_unique<TObjView>();
    // The lock count of each cell before its first clone. emplace keeps the first count when
    // several objects share a cell.
    std::map<TGeoCell*, std::uint32_t> locksBefore;
    int nodes = 0;
    const TObjView* light = nullptr;

    // Each node holds a clone built from the clone's own texts. Recursion walks the original
    // object's children, and the first label-86 clone met becomes the light to select.
    void add(GdbObject& object, TObjView& parent) {
        if (auto* kv = dynamic_cast<TKV71DbObject*>(&object))
            if (TGeoCell* cell = kv->GetCell()) locksBefore.emplace(cell, cell->lockCount);
        GdbObject* clone = object.clone();
        ASSERT_NE(clone, nullptr);
        TObjView& n = parent.Append(std::make_unique<TObjView>(clone, ObjectClassNameText(*clone),
                                                               ObjectAttributeText(*clone),
                                                               ObjectNameText(*clone)));
        ++nodes;
        if (clone->GetLabel() == 86 && !light) light = &n;
        for (GdbObject* child = object.FirstChild(); child; child = object.NextChild())
            add(*child, n);
    }
    // A light in the view, the object's own or a member's: the dialog draws
    // the chosen light only where the chart window shows it.
    static bool hasLight(GdbObject& object, Map* map, GeoRect& view) {
        if (object.GetLabel() == 86) {
            return object.newOwnedMapObject(map, view) != nullptr;
        }
        for (GdbObject* child = object.FirstChild(); child; child = object.NextChild())
            if (hasLight(*child, map, view)) return true;
        return false;
    }
};

TEST_F(ObjectInfoDialogTest, ATreeFromTheSampleChartGivesBackItsCells) {
    charttest::SampleChart sample;
    // The display and level scales fix the detail the query and the chart drawing use.
    chart->displayScale = 15000;
    chart->levelScale = 20000;
    const ui::TRect client = chart->GetClientRect();
    // The query covers 100 units around the centre, a small area, so the query yields few objects
    // to build from.
    GeoRect rect = ChartPassGeoRect(*chart->map, Rect{-100, -100, 100, 100});
    const TGdbFormula formula = ChartPassFormula(15);
    TGdbQuery query(*sample.database);
    ASSERT_TRUE(query.open(rect, 20000ul, &formula));
    // The view is the whole client area, used to decide whether a light would be drawn where the
    // window shows it.
    GeoRect view = ChartPassGeoRect(*chart->map, Rect{-client.Width() / 2, -client.Height() / 2,
                                                      client.Width() / 2, client.Height() / 2});
    SampleTree tree;
    int others = 0;
    // Members are added through their parents, so objects with a parent are skipped. The first
    // top-level object with a light in view is kept, later ones with lights are not, and at most
    // 12 without lights are kept; others counts only those.
    while (GdbObject* o = query.next()) {
        if (o->HasParent()) continue;
        if (SampleTree::hasLight(*o, chart->map.get(), view) ? !tree.light : others++ < 12)
            tree.add(*o, *tree.root);
    }
    ASSERT_NE(tree.light, nullptr) << "no light in the view of Bergen harbour";
    std::map<TGeoCell*, std::uint32_t> locked;
    // Counts are read after every clone exists, so each cell is compared once with its count
    // before any clone.
    for (const auto& [cell, count] : tree.locksBefore)
        locked[cell] = cell->lockCount;
    for (const auto& [cell, count] : tree.locksBefore)
        EXPECT_GT(locked[cell], count); // the clones hold their cells

    const CondSymbProc before = sample.presentation.setSymbProcedure(86, lightSpy);
    lightsSeen.clear();
    uitest::TModalScript script;
    script.Dialog(kObjectInfoTemplate, [&](ui::TDialog& d) {
        auto& info = dynamic_cast<TObjectInfoDialog&>(d);
        std::vector<ItemSeen> items;
        walk(info.Tree(), ui::TVI_ROOT, 0, items);
        // The hidden root makes the item count equal the nodes added, not nodes + 1.
        EXPECT_EQ(int(items.size()), tree.nodes);
        ui::HTREEITEM lightItem = nullptr;
        for (const ItemSeen& item : items) {
            // Every item shows its node's text on one non-empty line.
            EXPECT_EQ(item.text, item.node->ItemText());
            EXPECT_FALSE(item.text.empty());
            EXPECT_EQ(item.text.find('\n'), std::string::npos);
        }
        // Find the light's item and choose it.
        std::function<void(ui::HTREEITEM)> find = [&](ui::HTREEITEM parent) {
            for (int i = 0; i < info.Tree().GetChildCount(parent); ++i) {
                ui::HTREEITEM item = info.Tree().GetChild(parent, i);
                if (reinterpret_cast<const TObjView*>(info.Tree().GetItemData(item)) == tree.light)
                    lightItem = item;
                find(item);
            }
        };
        find(ui::TVI_ROOT);
        ASSERT_NE(lightItem, nullptr);
        info.Tree().SelectItem(lightItem);
        std::vector<char> text(0x8000);
        d.GetDlgItemText(kObjectAttributes, text.data(), int(text.size()));
        ASSERT_TRUE(tree.light->Attributes());
        std::string shown = *tree.light->Attributes();
        // The attribute text of a real chart object is "name: value" lines.
        EXPECT_NE(shown.find(':'), std::string::npos) << shown; // "name: value" lines
        // The labels name the unit the values are printed in.
        EXPECT_NE(shown.find("Value of nominal range, nautical miles: 3.0 M\r\n"),
                  std::string::npos)
            << shown;
        EXPECT_NE(shown.find("Signal period, seconds: 3.0 s\r\n"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("tenths"), std::string::npos) << shown;
        // One selection draws the light once, at detail level 2, through lightSpy.
        EXPECT_EQ(lightsSeen.size(), 1u);
        EXPECT_EQ(lightsSeen.empty() ? -1 : lightsSeen[0].details, 2);

        // For a person to look at: the dialog, and the light drawn by its own
        // procedure over the chart.
        dialogtest::savePicture(static_cast<QWidget*>(d.GetHandle())->grab().toImage(),
                                "object-info-dialog.png");
        // With the real procedure and the real chart drawing in place, another item is chosen and
        // then the light again. Choosing the light anew makes the dialog draw it, giving the saved
        // picture. drawChart is then turned off for the rest.
        sample.presentation.setSymbProcedure(86, before);
        chart->drawChart = true;
        info.Tree().SelectItem(info.Tree().GetChild(ui::TVI_ROOT, 0));
        info.Tree().SelectItem(lightItem);
        chart->drawChart = false;
        dialogtest::savePicture(chart->memPicture1->picture(), "object-info-light.png");
        d.SendMessage(ui::WM_COMMAND, ui::IDOK);
    });
    {
        TObjectInfoDialog dialog(chart, {300, 300}, std::move(tree.root));
        dialog.Execute();
    }
    // Once the dialog, and with it every clone, is gone, each cell's lock count must be back where
    // it was before cloning.
    EXPECT_TRUE(script.Done());
    sample.presentation.setSymbProcedure(86, before);
    for (const auto& [cell, count] : tree.locksBefore)
        EXPECT_EQ(cell->lockCount, count);
    query.close();
}

// ---------------------------------------------------------------------------
// The short read-out

using ShortReadoutTest = InfoHost;

TEST_F(ShortReadoutTest, TextsPlaceAndLife) {
    // The parts are joined with two spaces after each. A null third part counts as empty, leaving
    // the trailing spaces.
    EXPECT_EQ(ShortReadoutLine("12.4", "mtr", nullptr), "12.4  mtr  ");
    ChartWindowState().dialogCounter = 30;
    // Showing the read-out registers it with the chart window and restarts the counter that ends
    // its life: 30 goes to 0.
    TShortReadoutWindow& readout =
        TShortReadoutWindow::Show(*chart, "Dybde", "12.4", "mtr", "07:30");
    EXPECT_EQ(chart->shortReadout, &readout);
    EXPECT_EQ(ChartWindowState().dialogCounter, 0);
    char text[64];
    readout.GetDlgItemText(kShortReadoutTitle, text, sizeof text);
    EXPECT_STREQ(text, "Dybde");
    readout.GetDlgItemText(kShortReadoutLine, text, sizeof text);
    EXPECT_STREQ(text, "12.4  mtr  07:30");
    // 3 pixels inside the chart window's top and right edges, 540 high.
    ui::TRect r = readout.GetWindowRect();
    ui::TPoint topLeft(r.left, r.top);
    chart->ScreenToClient(topLeft);
    EXPECT_EQ(topLeft.y, 3);
    EXPECT_EQ(topLeft.x + r.Width(), chart->GetClientRect().right - 3);
    EXPECT_EQ(r.Height(), kShortReadoutHeight);
    // Shown again: the same window with the new texts.
    EXPECT_EQ(&TShortReadoutWindow::Show(*chart, "Fart", "6.2", "kt", ""), &readout);
    readout.GetDlgItemText(kShortReadoutLine, text, sizeof text);
    EXPECT_STREQ(text, "6.2  kt  ");

    // The timer destroys it at the 50th count (every second tick counts; own
    // ship is not followed, so every tick gets that far).
    ChartWindowState().followFlag = 0;
    // A pending re-centre would end the next tick early, before the counter step.
    ChartWindowState().recentreRequest = 0; // the window's first size change asked for one
    ChartWindowState().dialogCounter = 48;
    chart->EvTimer(kChartTimerId);
    chart->EvTimer(kChartTimerId);
    ASSERT_EQ(ChartWindowState().dialogCounter, 49);
    EXPECT_EQ(chart->shortReadout, &readout);
    chart->EvTimer(kChartTimerId);
    chart->EvTimer(kChartTimerId);
    EXPECT_EQ(chart->shortReadout, nullptr);

    // Closed any other way, the chart window forgets it too.
    TShortReadoutWindow::Show(*chart, "Dybde", "1", "2", "3").Destroy();
    EXPECT_EQ(chart->shortReadout, nullptr);
    charttest::settle();
}

// ---------------------------------------------------------------------------
// Placement on the screen

using PlacementTest = InfoHost;

// Every dialog and read-out of the chart window opens wholly on the screen,
// on small and large screens, clicked left or right of the middle; the mouse
// goes by the OK button wherever the dialog ended up.
TEST_F(PlacementTest, EveryDialogAndReadOutOpensOnTheScreen) {
    // Tide data is needed for the tide dialog below and is released at the end.
    dialogtest::loadSampleTides();
    storetest::AddObject(Object(kKindSymbol, 5, 0, 7, "Grunne"));
    storetest::AddObject(Object(kKindRoute, 3, 38, 3));
    for (const ui::TSize screen :
         {ui::TSize(1024, 768), ui::TSize(1280, 800), ui::TSize(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << screen.cx << " x " << screen.cy);
        // Each screen size sets the caps that the placement code reads for the screen's extent.
        ui::SetScreenCapsOverride(gdi::DeviceCaps::forScreen(screen.cx, screen.cy));
        // The frame fills the screen, border and all, as maximised.
        host.frame->MoveWindow(0, 0, screen.cx, screen.cy, true);
        charttest::settle();
        const ui::TRect outer = host.frame->GetWindowRect();
        // The second move corrects the size by the difference between the asked and the measured
        // outer size. For example, if 1024 is asked and 1040 is measured, 1008 is asked, so a
        // fixed border makes the outer width 1024.
        host.frame->MoveWindow(0, 0, 2 * screen.cx - outer.Width(), 2 * screen.cy - outer.Height(),
                               true);
        charttest::settle();
        // A rectangle passes only if it lies within the screen and is not empty.
        const auto onScreen = [&](const ui::TRect& r, const std::string& what) {
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screen.cx &&
                        r.bottom <= screen.cy && r.Width() > 0 && r.Height() > 0)
                << what << ": " << r.left << "," << r.top << " - " << r.right << "," << r.bottom;
        };
        // The information dialogs, with the mouse put by OK.
        const auto placed = [&](const std::string& what) {
            // what is copied because the step runs later, inside Execute. The other captures refer
            // to this loop body, which is still running then.
            return [&, what](ui::TDialog& d) {
                onScreen(d.GetWindowRect(), what);
                const ui::TRect ok = ui::GetWindowRect(d.GetDlgItem(ui::IDOK));
                onScreen(ok, what + "'s OK");
                ui::TPoint mouse;
                ASSERT_TRUE(ui::GetCursorPos(mouse));
                EXPECT_EQ(mouse.x, ok.left + 160) << what;
                EXPECT_EQ(mouse.y, ok.top + 10) << what;
                d.SendMessage(ui::WM_COMMAND, ui::IDCANCEL);
            };
        };
        // One click near the left edge and one just right of the middle, so both placements are
        // checked on each screen.
        for (const int clickX : {50, screen.cx / 2 + 50}) {
            SCOPED_TRACE(clickX);
            uitest::TCursorRecorder cursor;
            Run(Object(kKindSymbol, 5, 0, 7, "Grunne"), 0, placed("stored object"), {clickX, 300});
            // Route state 3 makes the route dialog the one for naming a new route. It is reset
            // before the chart-objects dialog.
            ChartWindowState().routeState = 3; // a new route being named
            Run(Object(kKindRoute, 3, 38, 3), 1, placed("route name"), {clickX, 300});
            ChartWindowState().routeState = 0;
            uitest::TModalScript script;
            script.Dialog(kObjectInfoTemplate, placed("chart objects"));
            auto root =
                std::make_unique<TObjView>(new kit::FakeObject(217), "M_COVR", "CATCOV: 1\r\n");
            root->Append(node(17, "BOYLAT", "OBJNAM: Nordnes\r\n", "Nordnes"));
            TObjectInfoDialog(chart, ui::TPoint(clickX, 300), std::move(root)).Execute();
            EXPECT_TRUE(script.Done());
        }
        // The tide dialog, modeless.
        {
            // The modeless tide dialog is created and checked without running a modal loop, then
            // deleted before the panels are opened.
            auto* tide = new TTideDialog(chart, 3624, 319, (2024u << 16) | (6u << 8) | 21u, 0.3f);
            ASSERT_TRUE(tide->Create());
            onScreen(tide->GetWindowRect(), "tide");
            delete tide;
        }
        // The read-out panels, all open, and the short read-out.
        std::vector<std::unique_ptr<TMapDialog>> panels;
        panels.emplace_back(new TGPSPosDlg(chart));
        panels.emplace_back(new TDateDlg(chart));
        panels.emplace_back(new TWindDlg(chart));
        panels.emplace_back(new TBearingInfoDlg(chart));
        panels.emplace_back(new TSOGCOGDlg(chart));
        panels.emplace_back(new TDepthDlg(chart));
        panels.emplace_back(new TRouteInfoDlg1(chart));
        panels.emplace_back(new TRouteInfoDlg2(chart));
        for (auto& panel : panels)
            ASSERT_TRUE(panel->Create());
        TShortReadoutWindow& readout =
            TShortReadoutWindow::Show(*chart, "Dybde", "12.4", "mtr", "");
        charttest::settle();
        for (auto& panel : panels)
            onScreen(panel->GetWindowRect(), "read-out " + std::to_string(panel->GetResId()));
        onScreen(readout.GetWindowRect(), "short read-out");
        // Everything is closed and events settled before the next screen size moves the frame.
        readout.Destroy();
        panels.clear();
        charttest::settle();
    }
    // Releases the tides loaded at the start of the test.
    TD_DoneTides();
}

} // namespace
