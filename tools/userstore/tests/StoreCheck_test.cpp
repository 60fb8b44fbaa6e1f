// storecheck: 0 and the counts for a sound store (also one a killed program
// left with its log), 1 naming the file for a damaged one, 2 for a usage
// error, a missing folder, a folder without a store and a store in use; and
// never a changed byte.
#include "store/storeFiles.h"
#include "model/storeRecords.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using userstoretest::TempDir;

// Outcome of one run of the tool. The status stays -1 when the pipe cannot be opened or the tool
// did not exit normally, so that case fails every expected status.
struct CheckRun {
    int status = -1;
    std::string output; // stdout and stderr
};

// The arguments are joined into a shell command unquoted, so a space splits them: passing "A A"
// gives the tool two arguments, which the usage test relies on. Stderr is merged into the output,
// so messages from either stream are found by the same search.
CheckRun storecheck(const std::string& arguments) {
    CheckRun r;
    const std::string command = std::string(STORE_CHECK) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 512> buffer;
    // Reads until fread returns 0, at end of file or on error.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        r.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A snapshot of every file in the folder, by name and content. Comparing snapshots before and
// after a run catches a changed byte and also a file the check adds or removes, such as a log left
// beside a data file.
std::map<std::string, std::string> bytesOf(const std::string& folder) {
    std::map<std::string, std::string> found;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        found[e.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return found;
}

// INTISAM comes first on each call. An ASSERT failing inside this void helper only returns from
// the helper, so callers test HasFatalFailure afterwards.
void openStore(const std::string& folder) {
    isam::INTISAM(18, 13, 8);
    for (StoreFile f : kStoreFiles)
        ASSERT_EQ(isam::OPNIFIL(StoreFileDescription(f, StoreFileBasesIn(folder))), 0);
}

void closeStore(const std::string& folder) {
    for (StoreFile f : kStoreFiles)
        isam::CLIFIL(StoreFileDescription(f, StoreFileBasesIn(folder)));
}

// An empty store, then two routes of three points, a symbol and a text.
void makeStore(const std::string& folder) {
    // Each file is created, then closed, so that openStore opens all of them again with the
    // store's own descriptions.
    isam::INTISAM(18, 13, 8);
    for (StoreFile f : kStoreFiles) {
        const auto d = StoreFileDescription(f, StoreFileBasesIn(folder));
        ASSERT_EQ(CreateStoreFile(d), CreateResult::Created);
        ASSERT_EQ(isam::CLIFIL(d), 0);
    }
    openStore(folder);
    for (auto [kind, id] : {std::pair{kKindRoute, 1}, {kKindRoute, 3}, {kKindSymbol, 4}}) {
        IdRecord r;
        r.kind = kind;
        r.id = id;
        // Gives ids 1, 3 and 4 the latitudes 1, 3 and 4, so no two objects share a kind and
        // position.
        r.latitude = id; // key 2 (kind, position) takes no duplicates
        ASSERT_EQ(isam::ADDREC(kIdFileNumber, r.Encode().data()), 0);
        // Only the two routes get points, numbered 1 to 3. That makes 6 points in all, the count
        // the sound-store test expects.
        for (std::uint16_t n = 1; kind == kKindRoute && n <= 3; ++n) {
            PointRecord p;
            p.id = id;
            p.number = n;
            ASSERT_EQ(isam::ADDREC(kPointFileNumber, p.Encode().data()), 0);
        }
    }
    // The text belongs to object 3, a route that exists, so the check finds no orphan text.
    const auto text = InfoRecord{3, 0, "tekst"}.Encode();
    ASSERT_EQ(isam::ADDVREC(kInfoFileNumber, text.data(), text.size()), 0);
    closeStore(folder);
}

TEST(StoreCheck, ASoundStoreGivesZeroAndItsCounts) {
    TempDir dir;
    makeStore(dir.path());
    if (::testing::Test::HasFatalFailure()) return;
    const auto before = bytesOf(dir.path());
    const CheckRun r = storecheck(dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    // The kinds are printed in the order of their numbers, with the names ObjectKindName gives.
    EXPECT_NE(r.output.find("ID: 3 objects (RUTE 2, SYMBOL 1)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("POINT: 6 points"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("INFO: 1 texts"), std::string::npos) << r.output;
    EXPECT_EQ(bytesOf(dir.path()), before);
}

// A program killed while the store was open leaves its log beside the data
// file; the log's records count, and neither the log nor the files change.
TEST(StoreCheck, AStoreWithTheLogOfAKilledProgram) {
    TempDir dir;
    makeStore(dir.path());
    if (::testing::Test::HasFatalFailure()) return;
    // The child adds points 4 to 9 to object 1 and kills itself without closing the file. It
    // leaves the log behind, and the expected total is 6 + 6 = 12 points.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        isam::INTISAM(18, 13, 8);
        if (isam::OPNIFIL(PointFileDescription(dir.path() + "/point")) != 0) _exit(2);
        for (std::uint16_t n = 4; n <= 9; ++n) {
            PointRecord p;
            p.id = 1;
            p.number = n;
            if (isam::ADDREC(kPointFileNumber, p.Encode().data()) != 0) _exit(3);
        }
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Without this log the test would not reach the case it is named for.
    ASSERT_TRUE(fs::exists(dir.path() + "/POINT.DAT-wal"));
    const auto before = bytesOf(dir.path());
    const CheckRun r = storecheck(dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("POINT: 12 points"), std::string::npos) << r.output;
    EXPECT_EQ(bytesOf(dir.path()), before);
}

TEST(StoreCheck, ADamagedStoreGivesOneAndNamesTheFile) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> damage;
        const char* says;
    } cases[] = {
        {"garbage ID.DAT",
         [](const std::string& d) { std::ofstream(d + "/ID.DAT") << std::string(8192, 'x'); },
         "ID: the data file is not a record file, or is damaged"},
        {"a missing POINT.IDX", [](const std::string& d) { fs::remove(d + "/POINT.IDX"); },
         "POINT: the .IDX is missing"},
        // Points whose object is gone: a store mixed from two.
        {"points without their object",
         [](const std::string& d) {
             openStore(d);
             std::array<std::uint8_t, kIdRecordSize> r;
             // Deleting object 3 leaves its 3 points under 1 id. Its text is orphaned too, but
             // only the points message is searched for.
             ASSERT_EQ(isam::EQLREC(kIdKey, IdKey(3).data(), r.data()), 0);
             ASSERT_EQ(isam::DELREC(kIdFileNumber), 0);
             closeStore(d);
         },
         "POINT.DAT: 3 points of 1 ids that have no object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        makeStore(dir.path());
        c.damage(dir.path());
        // An ASSERT failing inside a damage lambda only leaves the lambda; this check stops the
        // test before running the tool on a half-made store.
        if (::testing::Test::HasFatalFailure()) return;
        const auto before = bytesOf(dir.path());
        const CheckRun r = storecheck(dir.path());
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(bytesOf(dir.path()), before);
    }
}

TEST(StoreCheck, NoStoreToCheckGivesTwo) {
    TempDir dir;
    // No argument at all gives a usage error; the next line gives two arguments.
    EXPECT_EQ(storecheck("").status, 2);
    EXPECT_EQ(storecheck(dir.path() + " " + dir.path()).status, 2);
    EXPECT_EQ(storecheck(dir.path() + "/missing").status, 2);
    // An existing but empty folder holds no data file, so the tool reports there is no store.
    const CheckRun empty = storecheck(dir.path());
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.output.find("no user-object store"), std::string::npos) << empty.output;
}

TEST(StoreCheck, AStoreInUseGivesTwo) {
    TempDir dir;
    makeStore(dir.path());
    if (::testing::Test::HasFatalFailure()) return;
    // The pipe makes the parent wait until the child has ID open. Without it the tool could run
    // before any lock exists.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        isam::INTISAM(18, 13, 8);
        // Only ID is opened, so the lock probe on ID.DAT is what finds the child. pause keeps the
        // child holding the file until it is killed.
        if (isam::OPNIFIL(IdFileDescription(dir.path() + "/id")) != 0) _exit(2);
        if (::write(ready[1], "x", 1) != 1) _exit(3);
        ::pause();
        _exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const CheckRun r = storecheck(dir.path());
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ::close(ready[0]);
    EXPECT_EQ(r.status, 2) << r.output;
    // The tool names the holder's process, taken from the lock probe, so the child's own pid must
    // appear in the message.
    EXPECT_NE(r.output.find("in use by a running program (process " + std::to_string(child)),
              std::string::npos)
        << r.output;
}

} // namespace
