// Replacing files all at once: done, failed at each rename, killed at each
// rename (before and after it), rolled back when a new copy is gone, and
// refused while another process works on the folder.
#include "isamTestSupport.h"

#include "isam/fileSets.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>

namespace {

using namespace isamtest;
namespace fs = std::filesystem;

using Folder = std::map<std::string, std::string>; // name -> content

class Replace : public IsamTest {
  protected:
    // Live A.DAT with a log beside it, A.IDX and B.DAT; C.DAT not there yet.
    // Each has a new copy waiting.
    void SetUp() override {
        IsamTest::SetUp();
        for (const auto& [name, text] : oldSet())
            write(name, text);
        for (const char* name : {"A.DAT", "A.IDX", "B.DAT", "C.DAT"})
            write(std::string(".") + name + ".new", std::string("new ") + name);
    }

    void write(const std::string& name, const std::string& text) {
        writeBytes(path(name), Bytes(text.begin(), text.end()));
    }

    Folder folder() const {
        Folder f;
        for (const std::string& name : folderNames(dir())) {
            const Bytes b = fileBytes(path(name));
            f[name] = std::string(b.begin(), b.end());
        }
        return f;
    }

    static Folder oldSet() {
        return {{"A.DAT", "old A.DAT"}, {"A.DAT-wal", "old log"}, {"A.IDX", "old A.IDX"},
                {"B.DAT", "old B.DAT"}};
    }
    static Folder newSet() {
        return {{"A.DAT", "new A.DAT"}, {"A.IDX", "new A.IDX"}, {"B.DAT", "new B.DAT"},
                {"C.DAT", "new C.DAT"}};
    }
    std::vector<isam::FileReplacement> files() const {
        std::vector<isam::FileReplacement> f;
        for (const char* name : {"A.DAT", "A.IDX", "B.DAT", "C.DAT"}) {
            isam::FileReplacement r{path(name), path(std::string(".") + name + ".new"), {}};
            if (std::string(name).ends_with(".DAT"))
                r.companions = {path(std::string(name) + "-wal"), path(std::string(name) + "-shm")};
            f.push_back(r);
        }
        return f;
    }
};

// Renames: A.DAT-wal, A.DAT, .A.DAT.new; A.IDX, .A.IDX.new; B.DAT, .B.DAT.new;
// .C.DAT.new.
constexpr int kRenames = 8;

TEST_F(Replace, ReplacesEveryFileAndLeavesNothingElse) {
    int renames = 0;
    const isam::ReplaceResult r = isam::ReplaceFiles(files(), ".old", [&](const char* a, const char* b) {
        ++renames;
        return ::rename(a, b);
    });
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(renames, kRenames);
    EXPECT_EQ(folder(), newSet());
}

TEST_F(Replace, AFailedRenamePutsEveryFileBack) {
    for (int failAt = 1; failAt <= kRenames; ++failAt) {
        SCOPED_TRACE(failAt);
        int renames = 0;
        const isam::ReplaceResult r =
            isam::ReplaceFiles(files(), ".old", [&](const char* a, const char* b) {
                if (++renames == failAt) return errno = EIO, -1;
                return ::rename(a, b);
            });
        EXPECT_EQ(r.error, EIO);
        EXPECT_FALSE(r.file.empty());
        EXPECT_EQ(folder(), oldSet()); // the copies go too
        // The copies are made again for the next round.
        for (const char* name : {"A.DAT", "A.IDX", "B.DAT", "C.DAT"})
            write(std::string(".") + name + ".new", std::string("new ") + name);
    }
}

TEST_F(Replace, AMissingCopyChangesNothing) {
    fs::remove(path(".B.DAT.new"));
    const isam::ReplaceResult r = isam::ReplaceFiles(files(), ".old");
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_EQ(r.file, path("B.DAT"));
    Folder expected = oldSet();
    for (const char* name : {"A.DAT", "A.IDX", "C.DAT"})
        expected[std::string(".") + name + ".new"] = std::string("new ") + name;
    EXPECT_EQ(folder(), expected);
}

// A child replaces the files and is killed just before, or just after, rename
// k; the next recovery finishes the replacement (every new copy was there).
TEST_F(Replace, KilledAtEachRenameTheNextRecoveryFinishesIt) {
    for (int k = 1; k <= kRenames; ++k)
        for (bool after : {false, true}) {
            SCOPED_TRACE(std::to_string(k) + (after ? " after" : " before"));
            for (const std::string& name : folderNames(dir()))
                fs::remove(path(name));
            SetUp();
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int renames = 0;
                isam::ReplaceFiles(files(), ".old", [&](const char* a, const char* b) {
                    if (++renames == k && !after) ::kill(::getpid(), SIGKILL);
                    const int r = ::rename(a, b);
                    if (renames == k) ::kill(::getpid(), SIGKILL);
                    return r;
                });
                _exit(3);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_TRUE(fs::exists(path(isam::kReplaceJournalName)));
            EXPECT_EQ(isam::RecoverFolder(dir()), 0);
            EXPECT_EQ(folder(), newSet());
        }
}

// Killed after the third rename, with a later new copy lost meanwhile: the
// recovery puts the old files back, the log with its data file.
TEST_F(Replace, ANewCopyGoneRollsBack) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int renames = 0;
        isam::ReplaceFiles(files(), ".old", [&](const char* a, const char* b) {
            const int r = ::rename(a, b);
            if (++renames == 3) ::kill(::getpid(), SIGKILL);
            return r;
        });
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    fs::remove(path(".B.DAT.new"));
    EXPECT_EQ(isam::RecoverFolder(dir()), 0);
    EXPECT_EQ(folder(), oldSet());
}

TEST_F(Replace, RefusedWhileAnotherProgramWorksOnTheFolder) {
    write(isam::kReplaceJournalName, "isam-replace 1\nend\n");
    const int fd = ::open(dir().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(isam::RecoverFolder(dir()), isam::kCannotOpen);
    EXPECT_EQ(isam::OPNIFIL(pointFile(dir())), isam::kCannotOpen);
    EXPECT_EQ(isam::ReplaceFiles(files(), ".old").error, EBUSY);
    ::close(fd);
    // A journal that names no file is not one of ours.
    EXPECT_EQ(isam::RecoverFolder(dir()), isam::kDamaged);
    Folder expected = oldSet();
    for (const char* name : {"A.DAT", "A.IDX", "B.DAT", "C.DAT"})
        expected[std::string(".") + name + ".new"] = std::string("new ") + name;
    expected[isam::kReplaceJournalName] = "isam-replace 1\nend\n";
    EXPECT_EQ(folder(), expected);
}

} // namespace
