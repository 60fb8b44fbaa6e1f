// Transactions over several files: committed together or undone, refusals
// while one runs, a program killed at each step of the commit, and the
// commit journal's text.
#include "isamTestSupport.h"

#include "isam/fileSets.h"
#include "isam/journals.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace isamtest;
namespace fs = std::filesystem;

// The three store files with an object 7 (20 points, a text) and its
// neighbours 6 and 8 (a point each), open.
class Transactions : public IsamTest {
  protected:
    // Builds the store that before() describes: objects 6, 7 and 8, twenty points for 7 numbered 0
    // to 19, one point each for 6 and 8, and one text for 7.
    void SetUp() override {
        IsamTest::SetUp();
        for (const auto& f : {idFile(dir()), pointFile(dir()), infoFile(dir())})
            ASSERT_EQ(isam::CREIFIL(f), 0);
        for (int id : {6, 7, 8})
            ASSERT_EQ(isam::ADDREC(0, idRecord(2, id, id, id).data()), 0);
        for (int n = 0; n < 20; ++n)
            ASSERT_EQ(isam::ADDREC(4, pointRecord(7, static_cast<std::uint16_t>(n), n).data()), 0);
        ASSERT_EQ(isam::ADDREC(4, pointRecord(6, 1).data()), 0);
        ASSERT_EQ(isam::ADDREC(4, pointRecord(8, 0).data()), 0);
        const Bytes text = infoRecord(7, 0, "sju");
        ASSERT_EQ(isam::ADDVREC(6, text.data(), text.size()), 0);
    }

    // CLIFIL errors are ignored, so this also serves when some files are already closed.
    static void closeAll(const std::string& folder) {
        for (const auto& f : {idFile(folder), pointFile(folder), infoFile(folder)})
            isam::CLIFIL(f);
    }
    // Stops at the first file that fails to open and returns its error; 0 means all three opened.
    static int openAll(const std::string& folder) {
        for (const auto& f : {idFile(folder), pointFile(folder), infoFile(folder)})
            if (int e = isam::OPNIFIL(f)) return e;
        return 0;
    }

    // Deletes object 7 with its points and text, and adds a point to 8.
    static int deleteSeven() {
        // Reads from key (7, 0) onward and deletes each record read, until a record's id is no
        // longer 7 or a read fails. A failed delete is returned at once.
        Bytes r(38);
        for (int e = isam::GTEREC(5, idNumberKey(7, 0).data(), r.data()); e == 0 && getI32(&r[2]) == 7;
             e = isam::NXTREC(5, r.data()))
            if (int d = isam::DELREC(4)) return d;
        Bytes fixed(8);
        // The text must first be found with EQLREC before DELVREC deletes it. Any failing step
        // returns its error, and the later steps are not attempted.
        if (int e = isam::EQLREC(7, idNumberKey(7, 0).data(), fixed.data())) return e;
        if (int e = isam::DELVREC(6)) return e;
        // This extra point gives 8 the two points that after() expects.
        if (int e = isam::ADDREC(4, pointRecord(8, 1).data())) return e;
        Bytes id(64);
        // The object record is deleted last, after its points and its text.
        if (int e = isam::EQLREC(1, key1(2, 7).data(), id.data())) return e;
        return isam::DELREC(0);
    }

    // What the three files hold: objects, points and texts by their ids.
    struct Content {
        // Ids in the order walk returns them. The defaulted == therefore compares order and
        // repeats, not only which ids occur.
        std::vector<std::int32_t> objects, points, texts;
        bool operator==(const Content&) const = default;
    };
    static Content content() {
        Content c;
        // Object ids are read at byte 4 of each 64-byte record; points and texts carry the id at
        // byte 2.
        for (const Bytes& r : walk(3, 64))
            c.objects.push_back(getI32(&r[4]));
        for (const Bytes& r : walk(5, 38))
            c.points.push_back(getI32(&r[2]));
        for (const Bytes& r : walk(7, 8))
            c.texts.push_back(getI32(&r[2]));
        return c;
    }
    static Content before() {
        // Points are 6, then twenty 7s, then 8: 22 in all.
        Content c{{6, 7, 8}, {6}, {7}};
        c.points.insert(c.points.end(), 20, 7);
        c.points.push_back(8);
        return c;
    }
    // The points left are 6's, 8's first one and the one deleteSeven added.
    static Content after() { return {{6, 8}, {6, 8, 8}, {}}; }

    // Closing and opening again makes each following check read what a fresh open finds in the
    // files.
    void reopen() {
        for (const auto& f : {idFile(dir()), pointFile(dir()), infoFile(dir())}) {
            isam::CLIFIL(f);
            ASSERT_EQ(isam::OPNIFIL(f), 0);
        }
    }
};

// A transaction that ends without Commit leaves the files as before, even though its changes were
// visible inside it. A committed one keeps them after a reopen too.
TEST_F(Transactions, CommitWritesEveryFileAndAbortNone) {
    {
        isam::Transaction t;
        ASSERT_EQ(t.Started(), 0);
        ASSERT_EQ(deleteSeven(), 0);
        EXPECT_EQ(content(), after()); // seen inside before the commit
    }
    // The transaction went out of scope uncommitted, which undid every change.
    EXPECT_EQ(content(), before());
    reopen();
    EXPECT_EQ(content(), before());

    {
        isam::Transaction t;
        ASSERT_EQ(deleteSeven(), 0);
        ASSERT_EQ(t.Commit(), 0);
        EXPECT_EQ(t.Commit(), isam::kBadArgument); // once
    }
    EXPECT_EQ(content(), after());
    reopen();
    EXPECT_EQ(content(), after());
    for (const auto& f : {idFile(dir()), pointFile(dir()), infoFile(dir())})
        ASSERT_EQ(isam::CLIFIL(f), 0);
    // After the files are closed, only the six data and index files remain; no journal or other
    // file is left.
    EXPECT_EQ(folderNames(dir()), (std::vector<std::string>{"ID.DAT", "ID.IDX", "INFO.DAT",
                                                            "INFO.IDX", "POINT.DAT", "POINT.IDX"}));
}

// A refused write inside a transaction does not end it. The caller still commits, and the earlier
// point 9 is kept.
TEST_F(Transactions, AFailedWriteInsideChangesNothingAndTheCallerDecides) {
    isam::Transaction t;
    ASSERT_EQ(isam::ADDREC(4, pointRecord(9, 1).data()), 0);
    EXPECT_EQ(isam::ADDREC(4, pointRecord(6, 1).data()), isam::kDuplicateKey);
    ASSERT_EQ(t.Commit(), 0);
    Content c = before();
    c.points.push_back(9);
    EXPECT_EQ(content(), c);
}

// While t runs, calls that open, close, create or rebuild files, ADDRES, and a second transaction
// are all refused with kBadArgument. t can still commit afterwards.
TEST_F(Transactions, FileCallsAndASecondTransactionAreRefusedWhileOneRuns) {
    isam::Transaction t;
    EXPECT_EQ(isam::CLIFIL(pointFile(dir())), isam::kBadArgument);
    EXPECT_EQ(isam::OPNIFIL(idFile(dir() + "/other")), isam::kBadArgument);
    EXPECT_EQ(isam::CREIFIL(idFile(dir() + "/other")), isam::kBadArgument);
    EXPECT_EQ(isam::RBLIFIL(idFile(dir() + "/other")), isam::kBadArgument);
    EXPECT_EQ(isam::ADDRES(0, "x", 1), isam::kBadArgument);
    isam::Transaction second;
    EXPECT_EQ(second.Started(), isam::kBadArgument);
    EXPECT_EQ(second.Commit(), isam::kBadArgument);
    EXPECT_EQ(t.Commit(), 0);
}

// A child deletes object 7 in a transaction and is killed at a step of its
// commit; the next open completes the transaction or finds none of it.
class KilledCommit : public Transactions, public ::testing::WithParamInterface<const char*> {};

TEST_P(KilledCommit, LeavesAllOfTheTransactionOrNone) {
    const std::string killAt = GetParam();
    // The child opens the files itself: connections are not shared across
    // a fork.
    closeAll(dir());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit codes 2, 3 and 4 mark failures before the kill. The WIFSIGNALED check below fails
        // on any of them and prints the code.
        if (openAll(dir()) != 0) _exit(2);
        // The hook kills the child at the named commit step, so the step never completes.
        isam::detail::commitStepHook = [&](const std::string& step) {
            if (step == killAt) ::kill(::getpid(), SIGKILL);
        };
        isam::Transaction t;
        if (deleteSeven() != 0) _exit(3);
        t.Commit();
        _exit(4); // the kill did not come
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << WEXITSTATUS(status);

    // Opened as a new program would open them.
    ASSERT_EQ(openAll(dir()), 0);
    // A kill at "marked" leaves none of the transaction. A kill at any later step leaves all of it
    // once the files are opened again.
    EXPECT_EQ(content(), killAt == std::string("marked") ? before() : after());
    // Opening the files removes the commit journal in both outcomes.
    EXPECT_FALSE(fs::exists(path(isam::kCommitJournalName)));
}

// Test names may not contain spaces, so "commit 1" becomes "commit_1".
INSTANTIATE_TEST_SUITE_P(Steps, KilledCommit,
                         ::testing::Values("marked", "journal", "commit 1", "commit 2", "commit 3",
                                           "done"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A commit journal cut short makes opening, creating and recovering refuse with kDamaged.
// POINT.DAT stays the same byte for byte.
TEST_F(Transactions, AJournalThatCannotBeReadKeepsTheFilesClosed) {
    closeAll(dir());
    const Bytes point = fileBytes(path("POINT.DAT"));
    writeBytes(path(isam::kCommitJournalName), Bytes{'i', 's', 'a', 'm', '-', 'c', 'o'});
    EXPECT_EQ(isam::OPNIFIL(pointFile(dir())), isam::kDamaged);
    EXPECT_EQ(isam::CREIFIL(pointFile(dir() + "/")), isam::kDamaged);
    EXPECT_EQ(isam::RecoverFolder(dir()), isam::kDamaged);
    EXPECT_EQ(isam::LastError(), isam::kDamaged);
    EXPECT_EQ(fileBytes(path("POINT.DAT")), point);
}

TEST(CommitJournal, ReadsWhatItWroteAndNothingCutShort) {
    using isam::detail::LoggedWrite;
    // The writes include 255, negative numbers and INT32_MIN, so extreme values must survive the
    // round trip.
    const std::vector<isam::detail::JournalPart> parts = {
        {"POINT.DAT", {LoggedWrite{'D', 17, {}, {}}, LoggedWrite{'I', 40, {1, 0, 255}, {7, -3}}}},
        {"ID.DAT", {LoggedWrite{'U', 3, {9, 8}, {2, INT32_MIN, 5}}}},
    };
    const std::string text = isam::detail::commitJournalText(123456789012345ull, parts);
    std::uint64_t mark = 0;
    std::vector<isam::detail::JournalPart> read;
    ASSERT_TRUE(isam::detail::parseCommitJournal(text, mark, read));
    EXPECT_EQ(mark, 123456789012345ull);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "POINT.DAT");
    EXPECT_EQ(read[0].writes, parts[0].writes);
    EXPECT_EQ(read[1].writes, parts[1].writes);
    // Every strict prefix, the empty text included, must be rejected; only the full text parses.
    for (std::size_t cut = 0; cut < text.size(); ++cut)
        EXPECT_FALSE(isam::detail::parseCommitJournal(text.substr(0, cut), mark, read)) << cut;
}

} // namespace
