// One chart view queried with its geometry, as the drawing pass asks it: a
// 1920 x 1080 view at 1:50,000 (0.265 mm pixels) over a 3 x 3 block of level
// E cells around 5.3 E, 60.3 N, written by the tools' writers. Each cell
// holds 600 areas (rings of 40 to 200 points in four edges), 1,500 lines (two
// edges of 30 points), 1,500 points and 300 sounding sets of 30 soundings,
// in 16 classes of different display priorities.
//
//   BM_ViewWithGeometry  warm caches: query, then newMapObject per object
//   BM_ViewQueryOnly     warm caches: the query's walk alone
//   BM_ColdView          the cell cache flushed before each view, so the
//                        cells are loaded again (from the page cache)
// (bench/kv71SampleView.cpp views the sample chart the same way.)
// Counters: objects and drawn (non-null geometry) per view, and the time per
// object returned.
#include "kv71/TKV71Db.h"
#include "kv71/TKV71Dictionary.h"
#include "proj/MapObject.h"
#include "proj/newMap.h"

#include "denseCells.h"
#include "kv71View.h"

#include "tools/kv71/BlockIndexWriter.h"
#include "tools/kv71/CellFileWriter.h"
#include "tools/kv71/DictionaryWriter.h"
#include "tools/kv71/TreeLayout.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace kv71view;
using namespace kv71write;

namespace {

constexpr int lonFirst = 15, latFirst = 450, cells = 3, level = 5;

// The synthetic classes of the chart's own dictionary: four of areas, four
// of lines, six of points (named), the sounding sets in class 14.
CellFile denseCell(int lon, int lat) {
    densecells::CellDress dress;
    dress.area = [](CellObject& o, densecells::Random& r) {
        o.classCode = static_cast<std::uint8_t>(r.range(0, 3));
    };
    dress.line = [](CellObject& o, densecells::Random& r) {
        o.classCode = static_cast<std::uint8_t>(r.range(4, 7));
    };
    dress.point = [](CellObject& o, densecells::Random& r) {
        o.classCode = static_cast<std::uint8_t>(r.range(8, 13));
        o.attributes = {stringAttribute(116, "Skarvene")};
    };
    dress.soundingClass = 14;
    return densecells::denseCell(lon, lat, level, dress);
}

struct Chart {
    std::string root;
    std::unique_ptr<TKV71Dictionary> dictionary;
    std::unique_ptr<TKV71Db> db;
    std::unique_ptr<Map> map;

    Chart() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skjoldr-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern + "/";
        DictionarySet set;
        set.attributes = {{"OBJNAM", 116, "aSTRING", "", "", "Object name", {}}};
        for (int code = 0; code < 16; ++code) {
            char acronym[8];
            std::snprintf(acronym, sizeof acronym, "CLS%03d", code);
            set.objects.push_back({acronym, code, "PLAS", 2 + code * 7 % 40, acronym, {}});
        }
        if (!writeDictionaries(root, set)) std::abort();
        BlockIndex index;
        InfGroup group;
        group.level = level - 1;
        for (int lon = lonFirst; lon < lonFirst + cells; ++lon)
            for (int lat = latFirst; lat < latFirst + cells; ++lat) {
                if (!writeCellFile(root, lon, lat, level, denseCell(lon, lat))) std::abort();
                group.cells.push_back(infCellOf(lon, lat, level));
            }
        index.groups.push_back(group);
        if (!writeBlockIndex(root, lonFirst, latFirst, index)) std::abort();
        dictionary = std::make_unique<TKV71Dictionary>("KV71Dictionary", root.c_str());
        db = std::make_unique<TKV71Db>(*dictionary, root.c_str(), 256ul << 20, nullptr);
        // Centred on the corner of the middle cell: 1920 x 1080 pixels of
        // 0.265 mm are 254 x 143 mm on each side of the centre.
        const GeoPoint centre{deg2nrm((lonFirst + 1) / 3.0 + 0.01),
                              deg2nrm((latFirst + 1) / 3.0 - 90 + 0.01)};
        map.reset(newMap(PRJ_MERCATOR, 50000, centre, 254, 143, 0, 0, nullptr));
        if (!map) std::abort();
    }
    ~Chart() {
        map.reset();
        db.reset();
        dictionary.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Chart& chart() {
    static Chart c;
    return c;
}

void BM_ViewWithGeometry(benchmark::State& state) {
    Chart& c = chart();
    MapObject reuse(egtEmpty, -1);
    std::pair<long, long> last = view(*c.db, c.map.get(), true, reuse); // warms the caches
    for (auto _ : state)
        last = view(*c.db, c.map.get(), true, reuse);
    report(state, last);
}
BENCHMARK(BM_ViewWithGeometry)->Unit(benchmark::kMillisecond);

void BM_ViewQueryOnly(benchmark::State& state) {
    Chart& c = chart();
    MapObject reuse(egtEmpty, -1);
    std::pair<long, long> last = view(*c.db, c.map.get(), false, reuse);
    for (auto _ : state)
        last = view(*c.db, c.map.get(), false, reuse);
    report(state, last);
}
BENCHMARK(BM_ViewQueryOnly)->Unit(benchmark::kMillisecond);

void BM_ColdView(benchmark::State& state) {
    Chart& c = chart();
    MapObject reuse(egtEmpty, -1);
    std::pair<long, long> last{0, 0};
    for (auto _ : state) {
        c.db->flush();
        last = view(*c.db, c.map.get(), true, reuse);
    }
    report(state, last);
}
BENCHMARK(BM_ColdView)->Unit(benchmark::kMillisecond);

} // namespace
