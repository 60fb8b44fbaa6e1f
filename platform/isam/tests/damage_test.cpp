// Damaged data files: SQLite's integrity check at open refuses them, the
// rebuild repairs what lies in the indexes, walks and batches end on a file
// whose indexes disagree with its rows, and CheckFile says what is wrong.
#include "isamTestSupport.h"
#include "pageDamage.h"

#include "isam/recordFile.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>

namespace {

using namespace isamtest;
namespace fs = std::filesystem;

// ID records 2 to 11 of kind 2, closed.
class Damage : public IsamTest {
  protected:
    void SetUp() override {
        IsamTest::SetUp();
        ASSERT_EQ(isam::CREIFIL(idFile(dir())), 0);
        for (int id = 2; id <= 11; ++id) {
            records_.push_back(idRecord(2, id, id * 100, -id * 100));
            ASSERT_EQ(isam::ADDREC(0, records_.back().data()), 0);
        }
        ASSERT_EQ(isam::CLIFIL(idFile(dir())), 0);
    }
    void TearDown() override {
        isam::detail::integrityCheckAtOpen = true;
        IsamTest::TearDown();
    }

    // Walks forward and backward by key 1 and reads key 1 in batches of 3;
    // each must end, with no more records than the file holds.
    void expectWalksEnd() {
        Bytes r(64);
        int n = 0, e = isam::GTEREC(1, lowest(1).data(), r.data());
        for (; e == 0 && n <= 10; e = isam::NXTREC(1, r.data()))
            ++n;
        EXPECT_LE(n, 10);
        EXPECT_TRUE(e == isam::kNotFound || e == isam::kDamaged) << e;
        n = 0;
        e = isam::LTEREC(1, key1(0xFFFF, INT32_MAX).data(), r.data());
        for (; e == 0 && n <= 10; e = isam::PRVREC(1, r.data()))
            ++n;
        EXPECT_LE(n, 10);
        EXPECT_TRUE(e == isam::kNotFound || e == isam::kDamaged) << e;

        isam::BatchRequest q;
        Bytes buffer(3 * 68);
        n = 0;
        e = isam::BATSET(1, &q, buffer.data(), buffer.size(), isam::kBatchStart);
        for (; e == 0 && n <= 10; e = isam::BATSET(1, &q, buffer.data(), buffer.size(),
                                                     isam::kBatchNext))
            n += static_cast<int>(q.returned);
        isam::BATSET(1, nullptr, nullptr, 0, isam::kBatchEnd);
        EXPECT_LE(n, 10);
        EXPECT_TRUE(e == isam::kNotFound || e == isam::kDamaged) << e;
    }

    std::vector<Bytes> records_;
};

// An index entry that names another id than its row holds: the damage that
// made a walk return the same records for ever.
TEST_F(Damage, AnIndexEntryThatDisagreesWithItsRow) {
    // Cell 3 of index k0 is (kind 2, id 5): its id becomes 21.
    ASSERT_TRUE(flipBit(path("ID.DAT"), "k0", 3, 1, -1, 4));
    const Bytes damaged = fileBytes(path("ID.DAT"));
    EXPECT_EQ(isam::OPNIFIL(idFile(dir())), isam::kDamaged);
    EXPECT_EQ(fileBytes(path("ID.DAT")), damaged);

    std::string problem;
    EXPECT_EQ(isam::CheckFile(idFile(dir()), problem), isam::kDamaged);
    EXPECT_NE(problem.find("integrity check:"), std::string::npos) << problem;
    EXPECT_NE(problem.find("k0"), std::string::npos) << problem;

    // Opened without the check, as a file damaged while it is open would be.
    isam::detail::integrityCheckAtOpen = false;
    ASSERT_EQ(isam::OPNIFIL(idFile(dir())), 0);
    expectWalksEnd();
    ASSERT_EQ(isam::CLIFIL(idFile(dir())), 0);
    isam::detail::integrityCheckAtOpen = true;

    // The rebuild reads the rows, not the index: every record comes back.
    ASSERT_EQ(isam::RBLIFIL(idFile(dir())), 0);
    EXPECT_EQ(isam::CheckFile(idFile(dir()), problem), 0) << problem;
    ASSERT_EQ(isam::OPNIFIL(idFile(dir())), 0);
    EXPECT_EQ(walk(1, 64), records_);
    EXPECT_EQ(walk(3, 64), records_);
    ASSERT_EQ(isam::CLIFIL(idFile(dir())), 0);
    EXPECT_EQ(folderNames(dir()), (std::vector<std::string>{"ID.DAT", "ID.IDX"}));
}

// A row's key column that disagrees with the record's bytes: SQLite sees a
// sound file, the walks still end and the check names the record.
TEST_F(Damage, AKeyColumnThatDisagreesWithTheRecordsBytes) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path("ID.DAT").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE records SET k0s1 = 30 WHERE k0s1 = 5", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ASSERT_EQ(isam::OPNIFIL(idFile(dir())), 0);
    expectWalksEnd();
    Bytes r(64);
    EXPECT_EQ(isam::EQLREC(1, key1(2, 30).data(), r.data()), isam::kDamaged);
    EXPECT_EQ(isam::EQLKEY(1, key1(2, 30).data()), isam::kDamaged);
    ASSERT_EQ(isam::CLIFIL(idFile(dir())), 0);

    std::string problem;
    EXPECT_EQ(isam::CheckFile(idFile(dir()), problem), isam::kDamaged);
    EXPECT_NE(problem.find("key 1 is stored as (2, 30) but its bytes give (2, 5)"),
              std::string::npos)
        << problem;
    ASSERT_EQ(isam::RBLIFIL(idFile(dir())), 0);
    EXPECT_EQ(isam::CheckFile(idFile(dir()), problem), 0) << problem;
    ASSERT_EQ(isam::OPNIFIL(idFile(dir())), 0);
    EXPECT_EQ(walk(1, 64), records_);
}

// Damage the rows themselves carry: the rebuild refuses and keeps the file.
TEST_F(Damage, RowsThatCannotBeReadAreKept) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"truncated to its first pages",
         [](const std::string& file) { fs::resize_file(file, 4096 * 2); }},
        {"zeroed",
         [](const std::string& file) { writeBytes(file, Bytes(fs::file_size(file), 0)); }},
    };
    const Bytes sound = fileBytes(path("ID.DAT"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("ID.DAT"), sound);
        c.damage(path("ID.DAT"));
        const Bytes damaged = fileBytes(path("ID.DAT"));
        EXPECT_EQ(isam::OPNIFIL(idFile(dir())), isam::kDamaged);
        EXPECT_EQ(isam::RBLIFIL(idFile(dir())), isam::kDamaged);
        std::string problem;
        EXPECT_NE(isam::CheckFile(idFile(dir()), problem), 0);
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(fileBytes(path("ID.DAT")), damaged);
        EXPECT_EQ(folderNames(dir()), (std::vector<std::string>{"ID.DAT", "ID.IDX"}));
    }
}

TEST_F(Damage, CheckFileOnASoundSetChangesNoRecord) {
    std::string problem;
    EXPECT_EQ(isam::CheckFile(idFile(dir()), problem), 0) << problem;
    EXPECT_TRUE(problem.empty());
    fs::remove(path("ID.IDX"));
    EXPECT_EQ(isam::CheckFile(idFile(dir()), problem), isam::kCannotOpen);
    EXPECT_EQ(problem, "the .IDX is missing");
    // An open set is refused: its numbers are in use.
    ASSERT_EQ(isam::CREIFIL(pointFile(dir())), 0);
    EXPECT_EQ(isam::CheckFile(pointFile(dir()), problem), isam::kBadArgument);
}

} // namespace
