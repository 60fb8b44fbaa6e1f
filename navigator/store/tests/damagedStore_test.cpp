// Damaged stores, made from a filled store: bits flipped in an index page
// and in a row, a file truncated, a file zeroed. The open refuses what
// SQLite's integrity check sees; index damage is rebuilt and every route
// comes back; damage in the rows ends the program and keeps the file; and
// what SQLite cannot see (a bit inside a record's own bytes) changes a route
// without a word, as documented.
#include "storeTestSupport.h"

#include "isam/tests/pageDamage.h"

#include <functional>
#include <optional>

namespace {

using namespace storetest;

// Ten routes of twelve points each, and a text; ID.DAT's pages stay few, so
// its index and table roots are leaves.
StoreContent filledContent() {
    StoreContent c;
    for (std::int32_t id = 3; id <= 12; ++id) {
        IdRecord r = Object(kKindRoute, id, id * 1000, -id * 1000);
        r.name = "Rute " + std::to_string(id);
        r.pointCount = 12;
        c.objects.push_back(r);
        for (std::uint16_t n = 1; n <= 12; ++n)
            c.points.push_back(Point(id, n, id * 1000 + n, -id * 1000 - n));
    }
    c.texts = {InfoRecord{5, 0, "Fort\xF8yning"}};
    return c;
}

struct DamageCase {
    const char* name;
    std::function<void(const TempFolder&)> damage;
    std::vector<std::string> boxes;   // captions, in order
    int storecheck;                   // its status on the damaged store
    bool fails = false;               // the program ends ("Exit")
    std::optional<StoreContent> read; // what the opened store holds
    std::string kept;                 // a file left byte for byte as damaged
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<DamageCase> damageCases() {
    StoreContent renamed = filledContent();
    renamed.objects[2].name = "Rute 4"; // '5' (0x35) with bit 0 flipped is '4'
    return {
        // The case that made walks endless: index k0's entry of route 5 names
        // id 5 ^ 16 = 21.
        {"IndexEntryDisagreesWithItsRow",
         [](const TempFolder& f) {
             ASSERT_TRUE(isamtest::flipBit(f / "ID.DAT", "k0", 2, 1, -1, 4));
         },
         {"Open ID"}, 1, false, filledContent(), ""},
        // The id column (k0s1) of route 5's row: its index entries no longer
        // find it.
        {"RowKeyColumnFlipped",
         [](const TempFolder& f) {
             ASSERT_TRUE(isamtest::flipBit(f / "ID.DAT", "records", 2, 3, -1, 1));
         },
         {"Open ID"}, 1, false, filledContent(), ""},
        // A byte of route 5's name inside its record: SQLite cannot see it.
        {"BitInsideARecordIsNotSeen",
         [](const TempFolder& f) {
             ASSERT_TRUE(isamtest::flipBit(f / "ID.DAT", "records", 2, 1, 34 + 5, 0));
         },
         {}, 0, false, renamed, ""},
        {"TruncatedPointFile",
         [](const TempFolder& f) { std::filesystem::resize_file(f / "POINT.DAT", 4096); },
         {"Open POINT", "Rebuild POINT", "Create POINT", "ERROR !!"}, 1, true, std::nullopt,
         "POINT.DAT"},
        {"ZeroedInfoFile",
         [](const TempFolder& f) {
             WriteBytes(f / "INFO.DAT", Bytes(std::filesystem::file_size(f / "INFO.DAT"), 0));
         },
         {"Open INFO", "Rebuild INFO", "Create INFO", "ERROR !!"}, 1, true, std::nullopt,
         "INFO.DAT"},
    };
}

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsRefusedRepairedOrKeptAsItWas) {
    const DamageCase& c = GetParam();
    TempFolder folder;
    Fill(folder.path(), filledContent());
    if (HasFatalFailure()) return;
    c.damage(folder);
    if (HasFatalFailure()) return;
    const auto damaged = StoreBytes(folder.path());
    EXPECT_EQ(StoreCheck(folder.path()), c.storecheck);
    EXPECT_EQ(StoreBytes(folder.path()), damaged) << "storecheck changes nothing";

    {
        uitest::TModalScript script;
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            script.Box(ui::IDOK);
        DbaseWin store(nullptr, StoreFileBasesIn(folder.path()));
        EXPECT_EQ(Captions(script), c.boxes);
        EXPECT_EQ(store.Failed(), c.fails);
        if (c.read) {
            EXPECT_EQ(ReadStore(), *c.read);
            // The chart window's walk over the routes ends, with every route.
            IdBytes bytes;
            int routes = 0, e = isam::GTEREC(kIdKindKey, IdKindKey(kKindRoute, 0).data(),
                                             bytes.data());
            for (; e == 0 && routes <= 10; e = isam::NXTREC(kIdKindKey, bytes.data()))
                ++routes;
            EXPECT_EQ(routes, 10);
            EXPECT_EQ(e, isam::kNotFound);
        }
    }
    if (!c.kept.empty()) {
        EXPECT_EQ(FileBytes(folder / c.kept), damaged.at(c.kept));
    } else {
        EXPECT_EQ(StoreCheck(folder.path()), 0) << "repaired";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedStore, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
