// Full chart views drawn as the navigation program's drawing pass draws them,
// through the chart view renderer (tools/chartview): warm, on one thread,
// with the map and the raster device context made once. Each iteration
// queries, draws every object and closes; beside it, in the same run, the
// fill of the same picture (bench/sameRun.h, "x_fill" is the view's median
// over the fill's). Goals: the densest sample view at most 8 ms, the dense
// chart at most 16 ms warm and 25 ms cold (1920 x 1080), the sample view at
// 3840 x 2160 at most 32 ms.
//
// The sample chart (data/sample/kv71 with data/dict and data/ECPALETT.INI):
// the densest of the views centred on the corners of the level E cells (the
// view of kv71SampleView.cpp) as chart level 4 at 1:50,000, at 1920 x 1080
// and 3840 x 2160, and the harbour at chart level 5 (1:15,000). Beside them:
// the query with geometry alone (same formula, presentation and rectangles)
// and the background fill alone. Counters of the drawing benchmarks: objects
// per view and what one pass drew, taken from the recording backend and the
// renderer trace. BM_ColdFirstView, registered first, times the first view
// of the process with the cell cache empty and the glyph caches cold.
// Skipped when the sample is not there.
//
// The dense chart: 4 x 2 level E cells written at start by the tools'
// writers (bench/denseCells.h) with real classes of data/dict: per cell 600
// areas (depth areas with their depth ranges, one in six land), 1,500 lines
// (depth contours with their values, one in three coastline), 1,500 lateral
// buoys and 300 sounding sets of 30, viewed as chart level 4 at 1:50,000 at
// 1920 x 1080 and 3840 x 2160, warm and cold (the cell cache and the glyph
// caches emptied before each view, the files in the page cache).
#include "ChartPalette.h"
#include "ChartRenderer.h"
#include "SampleViews.h"
#include "denseCells.h"
#include "sameRun.h"

#include "tools/kv71/BlockIndexWriter.h"
#include "tools/kv71/CellFileWriter.h"

#include "gdb/GdbObject.h"
#include "gdb/TGdbQuery.h"
#include "gdi/RasterDc.h"
#include "gdi/RecordingDc.h"
#include "graphics/GraphicsFonts.h"
#include "kv71/TKV71Db.h"
#include "proj/MapObject.h"
#include "rendering/RendererTrace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace chartview;

// Text and glyphs are measured and drawn only with a Qt GUI application;
// benchmark_main owns main, so each benchmark makes one (offscreen) in its
// setup and removes it in its teardown: an application left to the exit
// handlers would go after Qt's own statics.
QGuiApplication* application = nullptr;

void makeGui(const benchmark::State&) {
    static int argc = 1;
    static char name[] = "bench_chartView";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    application = new QGuiApplication(argc, argv);
}

void dropGui(const benchmark::State&) {
    delete application;
    application = nullptr;
}

// One view with its raster device context, made once.
struct ViewAndDc {
    explicit ViewAndDc(const ViewSetup& setup, const PaletteFile& palette)
        : view(setup), image(setup.width, setup.height, QImage::Format_RGB32), dc(&image) {
        prepareDc(dc, view, makePalette(palette, SchemeDay));
    }
    ChartView view;
    QImage image;
    gdi::RasterDc dc;
};

// One chart database per process: the first live one sets the chart root of
// the cell cache. The engine of the chart a benchmark views is made when it
// asks for it, the other one let go first.
enum class Chart { Sample, Dense };

ChartEngine& engineOf(Chart which, const std::string& chartRoot) {
    static std::unique_ptr<ChartEngine> engine;
    static Chart current = Chart::Sample;
    if (!engine || current != which) {
        engine.reset();
        engine = std::make_unique<ChartEngine>(DATA_DIR "/dict", chartRoot, 256ul << 20);
        current = which;
    }
    return *engine;
}

// The sample chart, its palette and its views.
struct Sample {
    PaletteFile palette;
    std::unique_ptr<ViewAndDc> dense, dense3840, harbour;
    bool present = false;

    Sample() {
        const std::string data = DATA_DIR;
        if (!std::filesystem::exists(data + "/sample/kv71") ||
            !std::filesystem::exists(data + "/ECPALETT.INI"))
            return;
        palette = readPaletteFile(data + "/ECPALETT.INI");
        ViewSetup densest = densestLevelEView(engine());
        dense = std::make_unique<ViewAndDc>(densest, palette);
        densest.width = 3840;
        densest.height = 2160;
        dense3840 = std::make_unique<ViewAndDc>(densest, palette);
        harbour = std::make_unique<ViewAndDc>(harbourView(), palette);
        present = true;
    }

    ChartEngine& engine() { return engineOf(Chart::Sample, DATA_DIR "/sample/kv71"); }
    // Views by benchmark argument: 0 the densest, 1 the harbour, 2 the
    // densest at 3840 x 2160.
    ViewAndDc& of(const benchmark::State& state) {
        const auto arg = state.range(0);
        return arg == 1 ? *harbour : arg == 2 ? *dense3840 : *dense;
    }
};

Sample& sample() {
    static Sample s;
    return s;
}

const char* viewName(const benchmark::State& state) {
    const auto arg = state.range(0);
    return arg == 1 ? "harbour" : arg == 2 ? "dense level E 3840x2160" : "dense level E";
}

// What one pass draws, from the recording backend and the renderer trace.
struct Drawn {
    long soundings = 0, glyphs = 0, texts = 0, styledLines = 0, areaPatterns = 0;
};

void traceInto(const RendererCall& call, void* user) {
    Drawn& d = *static_cast<Drawn*>(user);
    switch (call.kind) {
    case RendererCallKind::ComplexLine:
    case RendererCallKind::StyledLine:
    case RendererCallKind::RoundLine:
        ++d.styledLines;
        break;
    case RendererCallKind::ComplexArea:
        ++d.areaPatterns;
        break;
    case RendererCallKind::Area:
        if (call.style) ++d.areaPatterns;
        break;
    default:
        break;
    }
}

Drawn countDrawn(ChartEngine& engine, const PaletteFile& palette, const ChartView& view) {
    Drawn d;
    gdi::RecordingDc dc(view.setup().width, view.setup().height);
    prepareDc(dc, view, makePalette(palette, SchemeDay));
    setRendererTrace(&traceInto, &d);
    drawChart(engine, view, dc);
    setRendererTrace(nullptr, nullptr);
    // Each text call of the layer is one line "Text row=R pC (x,y) ...
    // codes=c1,c2,...": the font table row and the bytes.
    const int soundingRow = GD_FontChoice(-1).row, tenthsRow = GD_FontChoice(-2).row;
    const int symbolRows[] = {GD_FontChoice(33).row, GD_FontChoice(34).row, GD_FontChoice(35).row};
    std::istringstream in(dc.log());
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Text row=", 0) != 0) continue;
        const int row = std::atoi(line.c_str() + 9);
        const std::size_t at = line.find(" codes=");
        std::vector<int> codes;
        for (std::size_t i = at == std::string::npos ? line.size() : at + 7; i < line.size();) {
            codes.push_back(std::atoi(line.c_str() + i));
            const std::size_t comma = line.find(',', i);
            i = comma == std::string::npos ? line.size() : comma + 1;
        }
        const auto digit = [](int c) { return c >= '0' && c <= '9'; };
        if (row == symbolRows[0] || row == symbolRows[1] || row == symbolRows[2])
            ++d.glyphs;
        else if (row == soundingRow && !codes.empty() && (digit(codes[0]) || codes[0] == '-'))
            ++d.soundings; // the whole metres of a sounding
        else if (row == tenthsRow && !codes.empty() &&
                 std::all_of(codes.begin(), codes.end(), digit))
            continue; // the tenths beside a sounding's metres
        else
            ++d.texts;
    }
    return d;
}

// The first view of the process: the cell cache flushed after the views were
// chosen, the glyph caches not yet used.
void BM_ColdFirstView(benchmark::State& state) {
    const auto setupStart = std::chrono::steady_clock::now();
    Sample& s = sample();
    if (!s.present) {
        state.SkipWithError("no sample chart in data/");
        return;
    }
    state.counters["setup_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - setupStart)
            .count();
    ChartEngine& engine = s.engine();
    for (auto _ : state) {
        engine.database().flush();
        const auto start = std::chrono::steady_clock::now();
        const PassResult r = drawChart(engine, s.dense->view, s.dense->dc);
        s.dense->dc.flush();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["objects"] = static_cast<double>(r.returned);
    }
}
BENCHMARK(BM_ColdFirstView)
    ->Setup(makeGui)
    ->Teardown(dropGui)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void setDrawnCounters(benchmark::State& state, const PassResult& r, const Drawn& d) {
    state.counters["objects"] = static_cast<double>(r.returned);
    state.counters["drawn"] = static_cast<double>(r.drawn);
    state.counters["soundings"] = static_cast<double>(d.soundings);
    state.counters["glyphs"] = static_cast<double>(d.glyphs);
    state.counters["texts"] = static_cast<double>(d.texts);
    state.counters["styled_lines"] = static_cast<double>(d.styledLines);
    state.counters["area_patterns"] = static_cast<double>(d.areaPatterns);
}

// The whole view (query, every object drawn, close) after before() (the
// view drawn once first warms the cells and glyphs), beside the fill of the
// same picture; the counters of what it drew.
template <class Before>
void viewBesideFill(benchmark::State& state, ChartEngine& engine, const PaletteFile& palette,
                    ViewAndDc& v, Before before) {
    PassResult r = drawChart(engine, v.view, v.dc);
    v.dc.flush();
    samerun::besideFloor(
        state, before, "view",
        [&] {
            r = drawChart(engine, v.view, v.dc);
            v.dc.flush();
        },
        "fill",
        [&] {
            fillBackground(v.dc, v.view);
            v.dc.flush();
        });
    setDrawnCounters(state, r, countDrawn(engine, palette, v.view));
}

// The whole view, and beside it the fill of the same picture.
void BM_ChartView(benchmark::State& state) {
    Sample& s = sample();
    if (!s.present) {
        state.SkipWithError("no sample chart in data/");
        return;
    }
    state.SetLabel(viewName(state));
    viewBesideFill(state, s.engine(), s.palette, s.of(state), [] {});
}
BENCHMARK(BM_ChartView)
    ->Setup(makeGui)
    ->Teardown(dropGui)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// The query with geometry alone on the same view: the pass's formula at the
// level scale over the view, newMapObject over the context's rectangle.
void BM_QueryWithGeometry(benchmark::State& state) {
    Sample& s = sample();
    if (!s.present) {
        state.SkipWithError("no sample chart in data/");
        return;
    }
    state.SetLabel(viewName(state));
    const ChartView& view = s.of(state).view;
    ChartEngine& engine = s.engine();
    MapObject reuse(egtEmpty, -1);
    long objects = 0;
    for (auto _ : state) {
        GeoRect rect = view.queryRect();
        GeoRect window = view.contextRect();
        TGdbQuery query(engine.database());
        query.open(rect, view.scales().queryScale, &kPassFormula);
        objects = 0;
        while (GdbObject* o = query.next()) {
            ++objects;
            o->fillMapObject(view.map(), window, reuse);
        }
        query.close();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_QueryWithGeometry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The background fill alone: the floor of a view.
void BM_BackgroundFill(benchmark::State& state) {
    Sample& s = sample();
    if (!s.present) {
        state.SkipWithError("no sample chart in data/");
        return;
    }
    ViewAndDc& v = *s.dense;
    for (auto _ : state) {
        fillBackground(v.dc, v.view);
        v.dc.flush();
    }
}
BENCHMARK(BM_BackgroundFill)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the dense chart

constexpr int kDenseLevel = 5; // E
constexpr int kDenseLonFirst = 14, kDenseLonCells = 4, kDenseLatFirst = 450, kDenseLatCells = 2;

// Depth limits of the depth areas' ranges and the contours' values, metres.
constexpr float kDepths[] = {0, 2, 5, 10, 20, 50, 100};

densecells::CellDress realClasses() {
    using namespace kv71write;
    densecells::CellDress dress;
    dress.area = [](CellObject& o, densecells::Random& r) {
        const int k = r.range(0, 5);
        if (k == 5) {
            o.classCode = 81; // LNDARE
            return;
        }
        o.classCode = 44; // DEPARE, DRVAL1 and DRVAL2
        o.attributes = {floatAttribute(66, kDepths[k]), floatAttribute(67, kDepths[k + 1])};
    };
    dress.line = [](CellObject& o, densecells::Random& r) {
        const int k = r.range(0, 5);
        if (k < 2) {
            o.classCode = 35; // COALNE
            return;
        }
        o.classCode = 45; // DEPCNT, VALDCO
        o.attributes = {floatAttribute(113, kDepths[k])};
    };
    dress.point = [](CellObject& o, densecells::Random& r) {
        // BOYLAT: port (category 1, can, red) or starboard (2, conical,
        // green), buoyage region A.
        const bool port = r.range(0, 1) == 0;
        o.classCode = 18;
        o.attributes = {byteAttribute(105, port ? 2 : 1), byteAttribute(24, port ? 1 : 2),
                        listAttribute(59, {std::uint8_t(port ? 3 : 4)}), byteAttribute(84, 1)};
    };
    dress.soundingClass = 147; // SOUNDG, depths in decimetres
    return dress;
}

// The chart tree in a temporary folder, removed at exit.
struct DenseChart {
    std::string root;
    PaletteFile palette;
    std::unique_ptr<ViewAndDc> view1920, view3840;
    bool written = false;

    DenseChart() {
        palette = readPaletteFile(DATA_DIR "/ECPALETT.INI");
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skjoldr-dense-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        root = pattern + "/";
        const densecells::CellDress dress = realClasses();
        kv71write::InfGroup group;
        group.level = kDenseLevel - 1;
        for (int lon = kDenseLonFirst; lon < kDenseLonFirst + kDenseLonCells; ++lon)
            for (int lat = kDenseLatFirst; lat < kDenseLatFirst + kDenseLatCells; ++lat) {
                if (!kv71write::writeCellFile(root, lon, lat, kDenseLevel,
                                              densecells::denseCell(lon, lat, kDenseLevel, dress)))
                    return;
                group.cells.push_back(kv71write::infCellOf(lon, lat, kDenseLevel));
            }
        kv71write::BlockIndex index;
        index.groups.push_back(group);
        if (!kv71write::writeBlockIndex(root, kDenseLonFirst, kDenseLatFirst, index)) return;
        // Centred near the corner of two cells of the block's middle column.
        ViewSetup setup{4, 50000, (kDenseLatFirst + 1) / 3.0 - 90 + 0.01,
                        (kDenseLonFirst + 2) / 3.0 + 0.01, 1920, 1080};
        view1920 = std::make_unique<ViewAndDc>(setup, palette);
        setup.width = 3840;
        setup.height = 2160;
        view3840 = std::make_unique<ViewAndDc>(setup, palette);
        written = true;
    }
    ~DenseChart() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }

    ChartEngine& engine() { return engineOf(Chart::Dense, root); }
    ViewAndDc& of(const benchmark::State& state) {
        return state.range(0) == 3840 ? *view3840 : *view1920;
    }
};

DenseChart& denseChart() {
    static DenseChart c;
    return c;
}

// The dense chart's view, warm (arg 1) or cold (arg 0: the cell cache and
// the glyph caches emptied before each view), beside the fill of the same
// picture.
void BM_DenseChartView(benchmark::State& state) {
    DenseChart& c = denseChart();
    if (!c.written) {
        state.SkipWithError("the dense chart could not be written");
        return;
    }
    const bool warm = state.range(1) != 0;
    state.SetLabel(warm ? "warm" : "cold");
    ChartEngine& engine = c.engine();
    viewBesideFill(state, engine, c.palette, c.of(state), [&] {
        if (warm) return;
        engine.database().flush();
        gdEmptyGlyphCaches();
    });
}
BENCHMARK(BM_DenseChartView)
    ->Setup(makeGui)
    ->Teardown(dropGui)
    ->ArgsProduct({{1920, 3840}, {1, 0}})
    ->ArgNames({"width", "warm"})
    ->Unit(benchmark::kMillisecond);

} // namespace
