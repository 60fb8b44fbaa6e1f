/*
 * Paints the chart window's picture and the parts drawn with it: EvPaint either copies the kept
 * memory picture to the window or redraws it whole. A full redraw draws, in order, the relief
 * image, the chart pass, the grid and border, the tide marks and the route message
 * (PaintOverlays), then the track and user objects in client pixels, and finally own ship through
 * DrawOwnShipOverlay. Memory pictures 1 and 2, the chart database choice and the pass options all
 * come from the chart window and the shared ChartWindowState.
 */
#include "chart/ChartPainting.h"

#include "chart/TMapWindow.h"
#include "chart/WaitCursor.h"
#include "model/ChartWindowState.h"
#include "model/ViewerPalette.h"
#include "model/ViewerIds.h"
#include "model/ViewerProgram.h"

#include "TideWave.h"
#include "gdi/Bitmap.h"
#include "gdi/Font.h"
#include "gdi/RasterDc.h"
#include "graphics/GraphicsLayer.h"
#include "kv71/TKV71Db.h"
#include "proj/Map.h"
#include "ui/Application.h"
#include "ui/Cursor.h"
#include "ui/MessageBox.h"
#include "ui/Screen.h"

#include <algorithm>

static_assert(kChartPassCategoryCount == kDisplayCategoryCount);

namespace {

// The wParam of the route overlay's message to the main window
// (kRouteOverlayMessage).
constexpr ui::WPARAM kRouteOverlayKind = 2;

constexpr int kGridCategory = 16;
constexpr std::size_t kTideMarkColour = 14, kInkColour = 0, kBackgroundColour = 9;
constexpr double kLargeScaleBand = 1000000, kSmallScaleBand = 5000000;
constexpr double kMetresPerNauticalMileReadOut = 1851.851852;

// The override is held apart from its flag so that ChartDatabase can tell "no override" from the
// program's own database.
TGeoDb* chartDatabaseOverride = nullptr;
bool chartDatabaseSet = false;

gdi::Colour chartColour(std::size_t number) {
    return gdi::paletteIndex(static_cast<std::uint16_t>(_anSp57ColorsMap[number]));
}


std::unique_ptr<gdi::RasterDc> makePicture(const gdi::Dc& like, int width, int height) {
    auto picture = gdi::RasterDc::createCompatible(&like);
    picture->selectBitmap(gdi::Bitmap::colour(width, height));
    picture->selectPalette(ProgramPalette());
    picture->realizePalette();
    return picture;
}

// Memory picture 1 of the client's size, remade when the client's size
// changed; memory picture 2 of the screen's size, never smaller than the
// client, remade when the client outgrows it.
void makeMemoryPictures(TMapWindow& w, const gdi::Dc& windowDc, const ui::TRect& client) {
    // Widths and heights are held at 1 or more, so an empty client still gets a 1 x 1 bitmap.
    const int width = std::max(client.Width(), 1), height = std::max(client.Height(), 1);
    if (!w.memPicture1 || w.memPicture1->pictureSize() != gdi::XY{width, height})
        w.memPicture1 = makePicture(windowDc, width, height);
    const gdi::DeviceCaps caps = windowDc.caps();
    // Picture 2 is the larger of the screen and the client on each axis. With a 1920 x 1080
    // screen, a 1000 x 700 client gives 1920 x 1080, and a 2000 x 700 client gives 2000 x 1080.
    const gdi::XY screen{std::max(caps.horzRes, width), std::max(caps.vertRes, height)};
    const gdi::XY have = w.memPicture2 ? w.memPicture2->pictureSize() : gdi::XY{0, 0};
    if (have.x < width || have.y < height)
        w.memPicture2 = makePicture(windowDc, screen.x, screen.y);
}

} // namespace

void CopyToWindow(gdi::Dc& window, const gdi::Dc& picture, const ui::TRect& client) {
    // The blit works in client pixels, so the window's mapping is set to the default for the copy
    // and then put back.
    const gdi::Mapping mapping = window.setMapping(gdi::Mapping{});
    window.blit(0, 0, client.Width(), client.Height(), picture, 0, 0, gdi::BlitOp::Copy);
    window.setMapping(mapping);
}

ui::TRect ChartViewRect(const ui::TRect& client) {
    const ClientPoint c = ClientCentre(client);
    // Turns client pixels into chart units around the client centre with y up. If the centre is
    // (400, 300), the client (0, 0, 800, 600) gives (-400, -300, 400, 300).
    return {client.left - c.x, c.y - client.bottom, client.right - c.x, c.y - client.top};
}

double PixelsPerNauticalMile(int pixelsPerMetre, double displayScale) {
    // A scale of 0 gives 0 instead of dividing by zero. For example, 4000 pixels a metre at scale
    // 50000 gives 4000 x 1851.851852 / 50000, about 148.1 pixels a nautical mile.
    return displayScale != 0 ? pixelsPerMetre * kMetresPerNauticalMileReadOut / displayScale : 0;
}

TChartPassOptions ChartPassOptionsOf(const TMapWindow& window) {
    const TChartWindowState& s = ChartWindowState();
    TChartPassOptions o;
    o.displayMaskA = static_cast<std::uint32_t>(window.displayMaskA);
    std::copy(s.displayCategories.begin(), s.displayCategories.end(), o.categories.begin());
    o.zoomFactor = window.zoomFactor;
    o.detailWord = s.detailWord;
    o.soundingsSwitch = ChartSettings().soundingsSwitch != 0;
    o.reliefUnderChart = s.reliefSwitch && s.reliefReady;
    return o;
}

TGeoDb* ChartDatabase() {
    // A set override wins even when the program would give another database.
    if (chartDatabaseSet) return chartDatabaseOverride;
    const TViewerProgram* program = ViewerProgram();
    return program ? program->GetChartDb() : nullptr;
}

void SetChartDatabase(TGeoDb* database) {
    chartDatabaseOverride = database;
    // Passing nullptr clears the override, so ChartDatabase falls back to the program's database.
    chartDatabaseSet = database != nullptr;
}

void PaintOverlays(TMapWindow& window, gdi::Dc& dc, bool erase, const ui::TRect& view) {
    const TChartWindowState& s = ChartWindowState();
    if (erase)
        dc.fillRect(view.left, view.top, view.right, view.bottom,
                    gdi::Brush::solid(chartColour(kBackgroundColour)));
    {
        const WaitCursor wait;
        window.DrawChart(window.levelScale, window.displayScale, window.levelIndex,
                         window.map.get(), dc, view);
        // The grid and border are drawn when their category is switched on, and also whenever the
        // chart-data flag is off.
        if (s.displayCategories[kGridCategory] || !s.chartDataFlag)
            window.DrawGridAndBorder(dc, view);
        DrawTideMarks(dc, window.map.get(), view, window.displayScale);
        // The active route is not drawn here: a message is posted to the main window, so it is
        // handled after this paint returns.
        if (s.activeRouteId != 0)
            if (const ui::TApplication* app = window.GetApplication())
                if (ui::TWindow* main = app->GetMainWindow())
                    main->PostMessage(kRouteOverlayMessage, kRouteOverlayKind,
                                      static_cast<ui::LPARAM>(s.activeRouteId));
    }
    // Runs after the WaitCursor scope has closed, so the normal cursor is back before the cursor
    // is unclipped and focus is set.
    ui::ClipCursor(nullptr);
    window.SetFocus();
}

void DrawTideMarks(gdi::Dc& dc, Map* map, const ui::TRect& view, double displayScale) {
    // Draws only when the tide flag says marks are drawn and a Map exists.
    if (ChartWindowState().tideFlag != kTideMarksDrawn || !map) return;
    const int ports = TD_GetNumPorts();
    if (ports <= 0) return;

    const gdi::BkMode bkMode = dc.setBkMode(gdi::BkMode::Transparent);
    const gdi::Brush brush = dc.setBrush(gdi::Brush::null());
    // Each setting made here is returned and restored at the end, so the caller's context is left
    // unchanged.
    const auto font = dc.selectFont(gdi::Font::create(gdi::LogFont{"Arial", -12, 400}));
    const gdi::Pen pen = dc.setPen(gdi::Pen{gdi::PenStyle::Solid, 2, chartColour(kTideMarkColour)});
    const gdi::Colour text = dc.setTextColour(chartColour(kInkColour));
    const unsigned align = dc.setTextAlign(gdi::TA_BOTTOM);
    const gdi::XY letter = dc.textExtent("T");

    for (int i = 0; i < ports; ++i) {
        IndexFileStruct port{};
        if (TD_GetTidePoint(i, &port) != 0) continue;
        // Port coordinates are divided by 60 before deg2nrm, so they are read as minutes. For
        // example, 3540 becomes 59 degrees.
        const GeoPoint g{deg2nrm(port.lon / 60.0), deg2nrm(port.lat / 60.0)};
        const ChartPoint p = ChartPointOf(*map, g);
        // Ports outside the view rectangle, in chart units, are skipped. The right and bottom
        // edges are excluded.
        if (p.x < view.left || p.x >= view.right || p.y < view.top || p.y >= view.bottom) continue;
        // There are three bands. Below 1,000,000 the mark is a 10 x 15 diamond with a "T" centred
        // on it by the letter's width. At 5,000,000 or more it is a 6-pixel circle. Between the
        // two, for example at 2,000,000, it is a 4 x 7 diamond.
        if (displayScale < kLargeScaleBand) {
            const gdi::XY diamond[] = {
                {p.x - 10, p.y}, {p.x, p.y + 15}, {p.x + 10, p.y}, {p.x, p.y - 15}};
            dc.polygon(diamond);
            dc.textOut(p.x - letter.x / 2, p.y + letter.y * 2 / 3, "T");
        } else if (displayScale >= kSmallScaleBand) {
            dc.ellipse(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
        } else {
            const gdi::XY diamond[] = {
                {p.x - 4, p.y}, {p.x, p.y + 7}, {p.x + 4, p.y}, {p.x, p.y - 7}};
            dc.polygon(diamond);
        }
    }

    dc.setTextAlign(align);
    dc.setTextColour(text);
    dc.setPen(pen);
    dc.selectFont(font);
    dc.setBrush(brush);
    dc.setBkMode(bkMode);
}

// ---------------------------------------------------------------------------
// The chart window's own members

void TMapWindow::DrawChart(double scale, double divisor, int levelIndex_, Map* map_, gdi::Dc& dc,
                           const ui::TRect& view) {
    const Rect r{view.left, view.top, view.right, view.bottom};
    // The pass result is kept in lastChartPass for other members to read.
    lastChartPass = DrawChartPass(ChartDatabase(), scale, divisor, levelIndex_, map_, dc, r,
                                  ChartPassOptionsOf(*this));
}

void TMapWindow::EvPaint() {
    // The paint context is made before the iconic check, so even an iconic window's paint is ended
    // by its destructor.
    ui::TPaintDC paint(*this);
    gdi::Dc& windowDc = paint.GetDC();
    TChartWindowState& s = ChartWindowState();
    if (IsIconic()) return;
    const ui::TRect client = GetClientRect();
    const gdi::XY size{client.Width(), client.Height()};

    // Nothing changed: the picture as it is.
    if (s.pictureUpToDate && !s.redrawOnce && memPicture1 && memPicture1->pictureSize() == size) {
        CopyToWindow(windowDc, *memPicture1, client);
        ui::ClipCursor(nullptr);
        SetFocus();
        return;
    }

    const WaitCursor wait;
    s.redrawOnce = 0;
    const ui::TRect view = ChartViewRect(client);
    makeMemoryPictures(*this, windowDc, client);
    gdi::RasterDc& picture = *memPicture1;
    // The whole picture is drawn again: no call needs noting (turning the
    // tracking on again at the end notes the whole picture for the overlay).
    const bool tracked = picture.changeTracking();
    // The tracking state is saved here and restored after the track and user objects are drawn.
    picture.setChangeTracking(false);

    bool failed = false;
    // The message box is shown at most once per paint, even when both try blocks fail.
    const auto failure = [&] {
        if (failed) return;
        failed = true;
        // The layer shows a box asked for during a paint after it.
        ui::MessageBox(GetHandle(), "!!", "No seabed data", ui::MB_OK);
    };
    try {
        bool relief = false;
        if (s.reliefSwitch && s.reliefReady)
            if (std::shared_ptr<gdi::Bitmap> image = ui::TClipboard(*this).GetDibBitmap()) {
                auto source = gdi::RasterDc::createCompatible(&picture);
                source->selectBitmap(std::move(image));
                picture.blit(0, 0, size.x, size.y, *source, 0, 0, gdi::BlitOp::Copy);
                relief = true;
            }
        // Chart drawing uses y up around the client centre, rounded half up. Both the view
        // rectangle and the tide marks rely on this mapping.
        picture.setMapping(gdi::Mapping::yUp((client.left + client.right + 1) / 2,
                                             (client.top + client.bottom + 1) / 2));
        // Erasing is skipped only when a relief image was copied in, the picture was up to date
        // and detailWord is above 2.
        const bool erase = paint.Ps.fErase && !(relief && s.pictureUpToDate && s.detailWord > 2);
        PaintOverlays(*this, picture, erase, view);
        // Raising the count makes the next DrawOwnShipOverlay take over the range marker's
        // distance and bearing again.
        ++pictureCount;
    } catch (...) {
        failure();
    }

    try {
        // The track and user objects are drawn in client pixels, so the default mapping is put
        // back first.
        picture.setMapping(gdi::Mapping{});
        // Computed before DrawOwnShipOverlay, which uses pixelsPerNm to size the course vector and
        // place the range marker.
        s.pixelsPerNm = PixelsPerNauticalMile(s.pixelsPerMetre, displayScale);
        DrawTrackOverlay(picture, map.get(), true);
        DrawUserObjectOverlay(picture);
        picture.setChangeTracking(tracked);
        // The ship's client point is taken from the new Map. Without a Map, the previous point is
        // used.
        if (map) s.ownShipClient = ClientPointOf(*map, s.ownShip, client);
        CopyToWindow(windowDc, picture, client);
        DrawOwnShipOverlay(windowDc, s.ownShipClient.x, s.ownShipClient.y, false);
    } catch (...) {
        failure();
    }
    // Set even when a step failed and the message box was shown.
    s.painted = 1;
}
