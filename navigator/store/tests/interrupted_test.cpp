// Programs killed half-way through changing the store: the setup program's
// reset killed before and after each rename and while it copies, and a
// delete killed at each step of its commit. Afterwards storecheck finds the
// store sound and the store opens without a box, old or new but whole. A
// journal that cannot be read stops the store before anything is touched.
#include "storeTestSupport.h"

#include "isam/fileSets.h"
#include "ui/MessageBox.h"

#include <map>

namespace {

using namespace storetest;

// The user's store: a track of 300 points with a text, a route, a symbol.
StoreContent userContent() {
    StoreContent c;
    c.objects = {Object(kKindTrack, 1, 100, 100), Object(kKindRoute, 3, 200, -200),
                 Object(kKindSymbol, 4, 300, 300)};
    for (std::uint16_t n = 1; n <= 300; ++n)
        c.points.push_back(Point(1, n, n, -n));
    for (std::uint16_t n = 1; n <= 5; ++n)
        c.points.push_back(Point(3, n, -n, n));
    c.texts = {InfoRecord{1, 0, "spor"}, InfoRecord{3, 0, "rute"}};
    return c;
}

// The backup: one route of two points.
StoreContent backupContent() {
    StoreContent c;
    c.objects = {Object(kKindRoute, 1, 5, 5)};
    c.points = {Point(1, 1, 5, 5), Point(1, 2, 6, 6)};
    c.texts = {InfoRecord{1, 0, "hjem"}};
    return c;
}

// What a store holds as the navigation program opens it: no box may show.
StoreContent openedContent(const std::string& folder) {
    DbaseWin store(nullptr, StoreFileBasesIn(folder)); // any box fails the test
    EXPECT_FALSE(store.Failed());
    return ReadStore();
}

class InterruptedReset : public ::testing::Test {
  protected:
    // The installation folder holds the store (with the log a killed
    // program left beside ID.DAT) and its BACKUP.
    void SetUp() override {
        for (const std::string& name : FolderNames(folder_.path()))
            std::filesystem::remove_all(folder_ / name);
        Fill(folder_ / "BACKUP", backupContent());
        Fill(folder_.path(), userContent());
        {
            DbaseWin store(nullptr, StoreFileBasesIn(folder_.path()));
            std::filesystem::copy_file(folder_ / "ID.DAT-wal", folder_ / "saved-wal");
        }
        std::filesystem::rename(folder_ / "saved-wal", folder_ / "ID.DAT-wal");
    }
    TempFolder folder_;
};

TEST_F(InterruptedReset, KilledBeforeOrAfterAnyRenameTheResetIsCompleted) {
    int k = 1;
    for (;; ++k) {
        bool done = false;
        for (const char* when : {"before", "after"}) {
            SCOPED_TRACE(std::to_string(k) + " " + when);
            SetUp();
            const int code = RunToEnd({STORE_RESETTER, folder_.path(), when, std::to_string(k)});
            if (code == 0) {
                done = true; // the reset has fewer renames
                break;
            }
            ASSERT_EQ(code, 128 + SIGKILL);
            const auto before = StoreBytes(folder_.path());
            EXPECT_EQ(StoreCheck(folder_.path()), 0);
            EXPECT_EQ(StoreBytes(folder_.path()), before) << "storecheck changes nothing";
            EXPECT_EQ(openedContent(folder_.path()), backupContent());
            EXPECT_EQ(FolderNames(folder_.path()),
                      (std::vector<std::string>{"BACKUP", "ID.DAT", "ID.IDX", "INFO.DAT",
                                                "INFO.IDX", "POINT.DAT", "POINT.IDX"}));
        }
        if (done) break;
    }
    // ID.DAT's log, then each file set aside and its copy put in place.
    EXPECT_EQ(k, 14);
}

TEST_F(InterruptedReset, KilledWhileCopyingTheStoreStaysAndTheNextResetIsWhole) {
    ASSERT_EQ(RunToEnd({STORE_RESETTER, folder_.path(), "copy", "4"}), 128 + SIGKILL);
    EXPECT_EQ(StoreCheck(folder_.path()), 0);
    EXPECT_EQ(openedContent(folder_.path()), userContent());
    ASSERT_EQ(RunToEnd({STORE_RESETTER, folder_.path(), "copy", "100"}), 0);
    EXPECT_EQ(openedContent(folder_.path()), backupContent());
}

// A track of 5,000 points is deleted by a program killed at each step of the
// commit: the track is there whole, or gone whole with its text.
class InterruptedDelete : public ::testing::TestWithParam<const char*> {};

TEST_P(InterruptedDelete, LeavesTheWholeObjectOrNone) {
    TempFolder folder;
    StoreContent c = userContent();
    std::vector<PointRecord> more;
    for (std::uint16_t n = 301; n <= 5000; ++n)
        more.push_back(Point(1, n, n, -n));
    c.points.insert(c.points.begin() + 300, more.begin(), more.end()); // in key order
    Fill(folder.path(), c);
    if (HasFatalFailure()) return;

    const std::string step = GetParam();
    const int code =
        RunToEnd({STORE_WRITER, folder.path(), "delete", std::to_string(kKindTrack), "1", step});
    const bool killed = step != "none";
    ASSERT_EQ(code, killed ? 128 + SIGKILL : 0);
    EXPECT_EQ(StoreCheck(folder.path()), 0);

    StoreContent gone = c;
    gone.objects.erase(gone.objects.begin());
    std::erase_if(gone.points, [](const PointRecord& p) { return p.id == 1; });
    gone.texts.erase(gone.texts.begin());
    EXPECT_EQ(openedContent(folder.path()), step == std::string("marked") ? c : gone);
    EXPECT_EQ(FolderNames(folder.path()), kSixFiles);
}

INSTANTIATE_TEST_SUITE_P(Steps, InterruptedDelete,
                         ::testing::Values("marked", "journal", "commit 1", "commit 2", "commit 3",
                                           "done", "none"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A journal the record layer cannot read: the store shows "Recover" and ends
// the program, and no file is touched (the ladder would have deleted an
// index).
TEST(UnfinishedWork, AJournalThatCannotBeReadStopsTheStore) {
    TempFolder folder;
    Fill(folder.path(), userContent());
    if (HasFatalFailure()) return;
    WriteBytes(folder / isam::kReplaceJournalName, Bytes{'x'});
    const auto before = StoreBytes(folder.path());
    {
        uitest::TModalScript script;
        script.Box(ui::IDOK).Box(ui::IDOK);
        DbaseWin store(nullptr, StoreFileBasesIn(folder.path()));
        EXPECT_TRUE(store.Failed());
        EXPECT_EQ(Captions(script), (std::vector<std::string>{"Recover", "ERROR !!"}));
        ASSERT_EQ(script.Modals().size(), 2u);
        EXPECT_EQ(script.Modals()[0].text, "db-error: 15");
    }
    EXPECT_EQ(StoreBytes(folder.path()), before);
    EXPECT_EQ(StoreCheck(folder.path()), 1);
}

} // namespace
