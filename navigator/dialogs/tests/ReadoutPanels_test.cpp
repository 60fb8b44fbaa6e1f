// The eight read-out panels: their texts from the program-wide values, and
// their places over the chart window for every combination of open panels.
#include "DialogTestSupport.h"

#include "customcontrols/TGaugeX.h"
#include "dialogs/ReadoutPanels.h"
#include "model/NavState.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace {

using dialogtest::ChartHost;
using dialogtest::TimeZone;
using dialogtest::utc;

// Reads a control's text through a zeroed 128-byte buffer, so a control with no text comes back as
// an empty string.
std::string text(const ui::TWindow& w, int id) {
    char buf[128] = {};
    w.GetDlgItemText(id, buf, sizeof buf);
    return buf;
}

// Every test changes the shared navigation values only through UpdateNavShared, and only their nav
// part, leaving the rest of NavShared as it was.
void setNav(const std::function<void(NavState&)>& change) {
    UpdateNavShared([&](NavShared& s) { change(s.nav); });
}

// TearDown puts the whole NavShared back to its defaults, so navigation values set by one test
// cannot reach the next.
struct PanelsTest : ::testing::Test {
    void TearDown() override {
        UpdateNavShared([](NavShared& s) { s = NavShared{}; });
    }
    // The chart window of this host is the parent passed to every panel that make creates.
    ChartHost h;
    // Builds a panel over the host's chart and expects Create to succeed; the unique_ptr destroys
    // the panel when the test ends.
    template <class Panel> std::unique_ptr<Panel> make() {
        auto panel = std::make_unique<Panel>(h.chart);
        EXPECT_TRUE(panel->Create());
        return panel;
    }
};

TEST_F(PanelsTest, OwnShipPositionWindSpeedCourseAndDepth) {
    // Worked values: latitude -33.8625 is 33 degrees and 0.8625 * 60 = 51.750 minutes, south
    // because it is negative; longitude 151.2075 gives 0.2075 * 60 = 12.450 minutes east.
    setNav([](NavState& n) {
        n.latitude = -33.8625;
        n.longitude = 151.2075;
        n.windSpeed = 5.5f;
        n.windDirection = 45;
        n.courseOverGround = 7.5f;
        n.speedOverGround = 5.26f;
        n.depth = 12.34f;
    });
    auto pos = make<TGPSPosDlg>();
    auto wind = make<TWindDlg>();
    auto sog = make<TSOGCOGDlg>();
    auto depth = make<TDepthDlg>();
    // The panels read the shared values only when Update is called, so each one is updated after
    // setNav.
    for (TMapDialog* p :
         std::initializer_list<TMapDialog*>{pos.get(), wind.get(), sog.get(), depth.get()})
        p->Update();
    // Degrees are right-aligned in three places, and minutes have three decimals.
    EXPECT_EQ(text(*pos, 2201), " 33\xB0 51.750 S");
    EXPECT_EQ(text(*pos, 2202), "151\xB0 12.450 E");
    EXPECT_EQ(text(*wind, 2501), " 5.5 m/s  045 \xB0");
    // Speed over ground 5.26 is rounded to one decimal, while the course 7.5 is padded to three
    // integer digits.
    EXPECT_EQ(text(*sog, 1601), "5.3 kt");
    EXPECT_EQ(text(*sog, 1602), "007.5 \xB0");
    EXPECT_EQ(text(*depth, 2401), " 12.3 mtr");
    // While a route is placed or edited the position panel shows the cursor.
    pos->showCursor = true;
    // -5.5 becomes 5 degrees 30 minutes west, with the degrees padded to three places like the
    // ship's longitude.
    pos->cursorLon = -5.5;
    pos->cursorLat = 60.25;
    pos->Update();
    EXPECT_EQ(text(*pos, 2201), " 60\xB0 15.000 N");
    EXPECT_EQ(text(*pos, 2202), "  5\xB0 30.000 W");
}

// Relative bearing is the bearing minus course over ground, brought into 0..360. For example, 10 -
// 350 = -340, plus 360 gives 20.0, and 200 - 20 gives 180.0.
TEST_F(PanelsTest, BearingAndDistanceToTheCursor) {
    auto bearing = make<TBearingInfoDlg>();
    TChartWindowState& s = ChartWindowState();
    const struct {
        double bearing, course, distance;
        bool metres;
        const char *b, *relative, *value, *unit;
    } cases[] = {
        {10, 350, 0.3, true, "010.0", "020.0", "556", "mtr"}, // relative + 360
        {200, 20, 0.3, false, "200.0", "180.0", "0.30", "Nm"},
        {359.9, 0, 12.34, true, "359.9", "359.9", "12.3", "Nm"},
        {0, 0, 0.75, true, "000.0", "000.0", "0.75", "Nm"},
    };
    // The last two cases have the metres setting on and still show Nm, so metres are only used for
    // short distances. Below one Nm, two decimals are shown; 12.34 gets one.
    for (const auto& c : cases) {
        s.cursorBearing = c.bearing;
        s.cursorDistance = c.distance;
        ChartSettings().shortDistancesInMetres = c.metres;
        setNav([&](NavState& n) { n.courseOverGround = float(c.course); });
        bearing->Update();
        EXPECT_EQ(text(*bearing, 1501), c.b);
        EXPECT_EQ(text(*bearing, 1502), c.relative);
        EXPECT_EQ(text(*bearing, 1503), c.value);
        EXPECT_EQ(text(*bearing, 1504), c.unit);
    }
    // Metres are the default.
    ApplySettingsDefaults();
    // ApplySettingsDefaults is expected to switch short distances in metres on.
    EXPECT_EQ(ChartSettings().shortDistancesInMetres, 1);
}

// Oslo is UTC+2 in June, so 22:05 UTC on 21 June is shown as 00:05 on 22 June. The year is printed
// with two digits.
TEST_F(PanelsTest, DateAndTimeInLocalTimeRewrittenWhenTheMinuteChanges) {
    TimeZone tz("Europe/Oslo");
    os::FakeClock clock;
    SetNavClock(&clock);
    clock.setNow(utc(2024, 6, 21, 22, 5));
    auto date = make<TDateDlg>();
    date->Update();
    EXPECT_EQ(text(*date, 1801), "22.06.24   00:05");
    // Writing "x" into the control shows whether the next Update rewrites it: within the same
    // minute it must not.
    date->SetDlgItemText(1801, "x");
    os::SystemTime later = utc(2024, 6, 21, 22, 5);
    later.second = 40; // the same minute
    clock.setNow(later);
    date->Update();
    EXPECT_EQ(text(*date, 1801), "x");
    // On 1 January 2100, Oslo is UTC+1, so 12:06 UTC becomes 13:06, and the year 2100 prints as
    // "00".
    clock.setNow(utc(2100, 1, 1, 12, 6));
    date->Update();
    EXPECT_EQ(text(*date, 1801), "01.01.00   13:06");
}

// A route of four points 1 Nm apart by legs of 045, 090 and 180 degrees.
void loadRoute(TChartWindowState& s) {
    // The expression gives legs of 1, 2 and 3 Nm for points 0..2. The last point has no leg,
    // course 0 and limit 0.
    s.routePointCount = 4;
    const float courses[] = {45, 90, 180, 0};
    const int limits[] = {5, 2, 20, 0};
    for (int i = 0; i < 4; ++i) {
        s.routePoints[std::size_t(i)].legLength = i < 3 ? 1.0f + i : 0; // 1, 2, 3 Nm
        s.routePoints[std::size_t(i)].legCourse = courses[i];
        s.routePoints[std::size_t(i)].crossTrackLimit = limits[i];
    }
}

// In the course text, the bracketed value is the leg course of the destination point. At the last
// point (index 3 of 4), the brackets say "end" instead.
TEST_F(PanelsTest, RoutePanelOneLegCourseDistanceAndCrossTrackError) {
    auto route = make<TRouteInfoDlg1>();
    // The two cross-track gauges are child controls; the port gauge fills from the right and the
    // starboard gauge from the left.
    auto* port = dynamic_cast<TGaugeX*>(ui::GetWindowPtr(route->GetDlgItem(1904)));
    auto* stbd = dynamic_cast<TGaugeX*>(ui::GetWindowPtr(route->GetDlgItem(1905)));
    ASSERT_TRUE(port && stbd);
    EXPECT_TRUE(port->FromRight());
    EXPECT_FALSE(stbd->FromRight());
    TChartWindowState& s = ChartWindowState();
    loadRoute(s);
    // Cross-track error is shown only while followingState is 1; the case after the loop sets it
    // to 0.
    s.followingState = 1;
    const struct {
        int destination;
        double bearing, range, error;
        int illumination;
        const char *course, *distance, *cross;
        int portValue, stbdValue, limit, green;
    } cases[] = {
        {1, 44.96, 1.26, 0.034, 0, "045.0 \xB0  ( 090.0 \xB0)  ", "1.3 Nm", "0.03 port", 34, 0, 5,
         255},
        {2, 92, 0.456, -0.0571, 1, "092.0 \xB0  ( 180.0 \xB0)  ", "0.46 Nm", "0.06 stbd", 0, 57, 2,
         255},
        {3, 181, 2.5, 0, 2, "181.0 \xB0  ( end )  ", "2.5 Nm", "0.00 port", 0, 0, 20, 191},
        {3, 181, 2.5, 0.5, 3, "181.0 \xB0  ( end )  ", "2.5 Nm", "0.50 port", 100, 0, 20, 191},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.course);
        s.destinationIndex = c.destination;
        s.routeBearing = c.bearing;
        s.routeRange = c.range;
        s.crossTrackError = c.error;
        // The illumination level picks the bar colour: levels 0 and 1 give green 255, levels 2 and
        // 3 give 191.
        s.illuminationLevel = c.illumination;
        route->Update();
        EXPECT_EQ(text(*route, 1901), c.course);
        EXPECT_EQ(text(*route, 1902), c.distance);
        EXPECT_EQ(text(*route, 1903), c.cross);
        EXPECT_EQ(port->GetValue(), c.portValue);
        EXPECT_EQ(stbd->GetValue(), c.stbdValue);
        EXPECT_EQ(port->GetLimit(), c.limit);
        EXPECT_EQ(stbd->GetLimit(), c.limit);
        EXPECT_EQ(port->GetBarColor(), gdi::rgb(0, std::uint8_t(c.green), 0));
    }
    // Not following: no error, empty gauges.
    s.followingState = 0;
    // With followingState 0, the error text is empty and both gauges are zero.
    route->Update();
    EXPECT_EQ(text(*route, 1903), "");
    EXPECT_EQ(port->GetValue() + stbd->GetValue(), 0);
}

// The total is the range to the destination plus the legs after it. With destination 1 and range
// 0.5, the later legs are 2 and 3 Nm, so the total is 5.5 Nm. At 5 kt that takes 1.1 h, which is 1
// h 06 min, so 12:00 becomes 13:06.
TEST_F(PanelsTest, RoutePanelTwoTotalsEtaAndTimeToGo) {
    TimeZone tz("Europe/Oslo");
    os::FakeClock clock;
    SetNavClock(&clock);
    clock.setNow(utc(2024, 6, 21, 10, 0)); // 12:00 local
    auto route = make<TRouteInfoDlg2>();
    TChartWindowState& s = ChartWindowState();
    loadRoute(s);
    s.destinationIndex = 1;
    s.routeRange = 0.5; // to waypoint 2, then legs of 2 and 3 Nm
    setNav([](NavState& n) { n.speedOverGround = 5; });
    route->Update();
    EXPECT_EQ(text(*route, 2005), "4:");
    EXPECT_EQ(text(*route, 2003), "5.5");
    EXPECT_EQ(text(*route, 2002), "13:06"); // 5.5 Nm at 5 kt: 1 h 06 min
    // The "2:" prefix follows destination index 1, and "4:" follows index 3. The time to the
    // waypoint is 0.5 Nm / 5 kt = 0.1 h, which is 6 m 00 s.
    EXPECT_EQ(text(*route, 2004), "2:  6 m. 00 s.");
    EXPECT_EQ(text(*route, 2006), "");
    s.destinationIndex = 3;
    // At the last point, the total is just the range. 0.04 Nm at 5 kt is 0.008 h, or 28.8 s, shown
    // rounded as 29 s.
    s.routeRange = 0.04;
    route->Update();
    EXPECT_EQ(text(*route, 2003), "0.04");
    EXPECT_EQ(text(*route, 2004), "4:  0 m. 29 s.");
    // 12.5 Nm at 5 kt is 2.5 h. From one hour upward, the time is shown in hours and minutes, and
    // the ETA is 12:00 + 2:30.
    s.routeRange = 12.5;
    route->Update();
    EXPECT_EQ(text(*route, 2004), "4:  2 t. 30 m.");
    EXPECT_EQ(text(*route, 2002), "14:30");
    // Without speed: the dotted texts.
    setNav([](NavState& n) { n.speedOverGround = 0; });
    route->Update();
    EXPECT_EQ(text(*route, 2002), ".......");
    EXPECT_EQ(text(*route, 2004), " .............. ");
}

// ---------------------------------------------------------------------------
// Placement

const int kPanelIds[] = {kGpsPosTemplate, kDateTemplate,  kWindTemplate,       kBearingTemplate,
                         kSogCogTemplate, kDepthTemplate, kRouteInfo1Template, kRouteInfo2Template};
// Stacking order within each column: left from the top, right from the bottom.
const std::vector<int> kLeftOrder = {kGpsPosTemplate, kDateTemplate, kWindTemplate};
// The right column is stacked from the bottom up: route panel one sits lowest and depth highest.
const std::vector<int> kRightOrder = {kRouteInfo1Template, kRouteInfo2Template, kBearingTemplate,
                                      kSogCogTemplate, kDepthTemplate};

// Returns a new panel that the caller owns. Any id not listed, including kRouteInfo2Template,
// gives the second route panel.
TMapDialog* makePanel(TMapWindow* chart, int id) {
    switch (id) {
    case kGpsPosTemplate:
        return new TGPSPosDlg(chart);
    case kDateTemplate:
        return new TDateDlg(chart);
    case kWindTemplate:
        return new TWindDlg(chart);
    case kBearingTemplate:
        return new TBearingInfoDlg(chart);
    case kSogCogTemplate:
        return new TSOGCOGDlg(chart);
    case kDepthTemplate:
        return new TDepthDlg(chart);
    case kRouteInfo1Template:
        return new TRouteInfoDlg1(chart);
    default:
        return new TRouteInfoDlg2(chart);
    }
}

// Rectangles are half-open, so two panels sharing an edge, as stacked panels do, do not count as
// overlapping.
bool overlap(const ui::TRect& a, const ui::TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The rules every layout keeps: inside the client, no overlap, left column
// flush left and stacked down from 0 in order, right column flush right and
// stacked up from the bottom in order, without gaps.
void expectLayout(const ui::TSize& client, const std::map<int, ui::TRect>& placed) {
    // Each pair is compared once, since only a < b is checked.
    for (const auto& [a, ra] : placed) {
        EXPECT_GE(ra.left, 0) << a;
        EXPECT_GE(ra.top, 0) << a;
        EXPECT_LE(ra.right, client.cx) << a;
        EXPECT_LE(ra.bottom, client.cy) << a;
        for (const auto& [b, rb] : placed)
            if (a < b) {
                EXPECT_FALSE(overlap(ra, rb)) << a << " and " << b;
            }
    }
    // Walking the left order from y = 0, each panel found must start at the previous one's bottom.
    // Panels that are not open are skipped, so a missing panel leaves no gap.
    int y = 0;
    for (int id : kLeftOrder)
        if (auto it = placed.find(id); it != placed.end()) {
            EXPECT_EQ(it->second.left, 0) << id;
            EXPECT_EQ(it->second.top, y) << id;
            y = it->second.bottom;
        }
    // The right column is checked the same way, from the client's bottom edge upward, comparing
    // bottoms with the previous top.
    y = client.cy;
    for (int id : kRightOrder)
        if (auto it = placed.find(id); it != placed.end()) {
            EXPECT_EQ(it->second.right, client.cx) << id;
            EXPECT_EQ(it->second.bottom, y) << id;
            y = it->second.top;
        }
}

TEST_F(PanelsTest, EveryCombinationOfOpenPanelsKeepsItsOrderWithoutOverlap) {
    // The panels' real sizes.
    std::map<int, ui::TSize> sizes;
    // The sizes come from real created panels; the lower bounds make sure a zero-sized panel
    // cannot pass the layout checks trivially.
    for (int id : kPanelIds) {
        std::unique_ptr<TMapDialog> p(makePanel(h.chart, id));
        ASSERT_TRUE(p->Create());
        sizes[id] = p->GetWindowRect().Size();
        EXPECT_GT(sizes[id].cx, 30) << id;
        EXPECT_GT(sizes[id].cy, 10) << id;
    }
    for (const ui::TSize client : {ui::TSize(800, 600), ui::TSize(1920, 1080)})
        for (unsigned mask = 0; mask < 256; ++mask) {
            SCOPED_TRACE(std::to_string(client.cx) + " x " + std::to_string(mask));
            std::vector<TPanelExtent> open;
            for (int i = 0; i < 8; ++i)
                if (mask & 1u << i) open.push_back({kPanelIds[i], sizes[kPanelIds[i]]});
            // ReadoutPanelPlaces must return one top-left point per open entry, in the same order
            // as open.
            const std::vector<ui::TPoint> places = ReadoutPanelPlaces(client, open);
            ASSERT_EQ(places.size(), open.size());
            std::map<int, ui::TRect> placed;
            for (std::size_t i = 0; i < open.size(); ++i)
                placed[open[i].resId] = ui::TRect(places[i], open[i].size);
            expectLayout(client, placed);
        }
}

// The open panels' rectangles in the chart window's client.
std::map<int, ui::TRect> shown(const std::map<int, TMapDialog*>& panels) {
    // Uses each panel widget's geometry, which is relative to its parent, the chart window.
    std::map<int, ui::TRect> r;
    for (const auto& [id, p] : panels) {
        const QWidget* w = p->GetHandle();
        r[id] = ui::TRect(w->x(), w->y(), w->x() + w->width(), w->y() + w->height());
    }
    return r;
}

// Here the panels are real children of the chart window, so placement must happen when each panel
// is created or destroyed.
TEST(Panels, ChildrenOfTheChartWindowPlacedAsTheyOpenAndClose) {
    for (const ui::TSize size : {ui::TSize(800, 600), ui::TSize(1920, 1080)}) {
        SCOPED_TRACE(size.cx);
        ChartHost h(size.cx, size.cy);
        ASSERT_EQ(h.chart->GetClientRect().Size(), size);
        QWidget* focusBefore = QApplication::focusWidget();
        std::map<int, TMapDialog*> panels;
        // Opened in an order of their own; each opening places them all.
        for (int id : {kBearingTemplate, kWindTemplate, kRouteInfo2Template, kGpsPosTemplate,
                       kDepthTemplate, kRouteInfo1Template, kDateTemplate, kSogCogTemplate}) {
            TMapDialog* p = makePanel(h.chart, id);
            ASSERT_TRUE(p->Create());
            EXPECT_EQ(p->GetHandle()->parentWidget() != nullptr, true);
            EXPECT_FALSE(p->GetHandle()->isWindow()); // a child window, not a tool window
            EXPECT_TRUE(p->Attr.Style & 0x800);
            p->Update();
            panels[id] = p;
            // No placement call is made between creations, so Create itself must re-place every
            // open panel.
            expectLayout(size, shown(panels));
        }
        // Settling runs pending events before the focus check, so a panel that took focus late
        // would still be caught.
        charttest::settle();
        EXPECT_EQ(QApplication::focusWidget(), focusBefore); // no panel took the focus
        if (size.cx == 800)
            dialogtest::savePicture(h.chart->GetHandle()->grab().toImage(),
                                    "readout-panels-800x600.png");
        // The route ends: its panels go and the others move down.
        for (int id : {kRouteInfo1Template, kRouteInfo2Template}) {
            // Deleting a panel must move the others down without an explicit placement call, as
            // the next check shows.
            delete panels[id];
            panels.erase(id);
        }
        expectLayout(size, shown(panels));
        // Put back after a size change of the chart window.
        h.host.frame->MoveWindow(0, 0, size.cx - 100, size.cy - 50, true);
        charttest::settle();
        PlaceReadoutPanels(*h.chart);
        expectLayout(h.chart->GetClientRect().Size(), shown(panels));
        // Those left open go with the chart window.
    }
}

} // namespace
