// The chart copy without its form: what it leaves on the disk in each
// scenario, including failures in the middle, and what it refuses to touch.
#include "ChartCopyMachine.h"

#include "chartcopy/ChartCopier.h"
#include "chartcopy/ChartCopyTexts.h"

#include "os/instanceLocks.h"
#include "os/textFiles.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The files of the CD in copy order.
const char* const kCopyOrder[] = {
    ".hidden",  "0A/AA/deep.bin", "0A/a1.bin",   "0A/a2.bin", "B/b1.bin", "B/b2.bin", "B/b3.bin",
    "B/b4.bin", "BIG.DAT",        "CATALOG.INF", "EMPTY.TXT", "Z/z1.bin", "Z/z2.bin"};

// Each test starts with the CD tree built and a free-space hook that reports freeBytes and records
// what it was asked.
class ChartCopier : public setuptest::ChartCopyMachine {
  protected:
    void SetUp() override {
        ChartCopyMachine::SetUp();
        makeCd();
        // 2^40 bytes, so space never limits a copy unless a scenario lowers freeBytes.
        freeBytes = std::int64_t(1) << 40;
        os::setDiskFreeBytesFunction([this](const std::string& path) {
            freeAskedFor = path;
            // Checked at the moment of measuring, so a test can tell whether staging or set-aside
            // folders from an earlier run were still on the disk then.
            leftoverWhenAsked = exists("c/.KV71.ostrel-new") || exists("c/.KV71.ostrel-old");
            return freeBytes;
        });
    }

    // An older chart tree at C:\KV71 with a folder the CD lacks.
    void makeOldTree() {
        // EXTRA is absent from the CD, so it shows whether a copy replaced the tree (EXTRA gone)
        // or added over it (EXTRA kept).
        makeCd("c/KV71", "old");
        touch("c/KV71/EXTRA/x.bin", "extra");
    }

    // The names beside the destination that a copy may leave.
    std::vector<std::string> leftovers() const {
        // Any path under c containing ".ostrel-", the marker of staging and set-aside names, at
        // any depth.
        std::vector<std::string> found;
        for (const auto& [rel, value] : tree("c"))
            if (rel.find(".ostrel-") != std::string::npos) found.push_back(rel);
        return found;
    }

    // The value the free-space hook returns.
    std::int64_t freeBytes = 0;
    // The path the free-space hook was last asked about.
    std::string freeAskedFor;
    // Whether a staging or set-aside folder existed when the space was measured.
    bool leftoverWhenAsked = false;
};

TEST_F(ChartCopier, LeavesTheTreeEachScenarioExpects) {
    using Tree = std::map<std::string, std::string>;
    // One run: the request kind, how to break the copier or the disk beforehand, the outcome, the
    // destination expected, and the count of files reported copied.
    struct Scenario {
        const char* name;
        char kind;
        std::function<void(TChartCopier&)> prepare;
        TCopyOutcome outcome;
        // The destination expected, from the tree before and the CD's copy.
        std::function<Tree(const Tree& before, const Tree& cd)> expected;
        std::int64_t copied;
    };
    // Kind '2' adds over the old tree: every CD file replaces or joins the old ones, and files
    // only in the old tree stay.
    auto overlay = [](Tree tree, const Tree& over) {
        for (const auto& [rel, value] : over)
            tree[rel] = value;
        return tree;
    };
    auto asBefore = [](const Tree& before, const Tree&) { return before; };
    auto asCd = [](const Tree&, const Tree& cd) { return cd; };
    // The counter lives in a shared_ptr so every copy of the lambda stored in the std::function
    // shares it. The tenth file in copy order is CATALOG.INF, so nine files are copied first.
    auto failTenthCopy = [](TChartCopier& copier) {
        auto count = std::make_shared<int>(0);
        copier.Calls().copyFile = [count](const std::string& from, const std::string& to) {
            if (++*count == 10) {
                errno = EIO;
                return false;
            }
            return os::copyFile(from, to, false, false);
        };
    };
    // Replacing kinds stage the new tree beside C:\KV71, so their failures expect the old tree
    // unchanged; kind '2' keeps whatever files it had already put in place.
    const Scenario scenarios[] = {
        {"new destination", '1', nullptr, TCopyOutcome::Done, asCd, 13},
        {"existing destination replaced", 'B', [&](TChartCopier&) { makeOldTree(); },
         TCopyOutcome::Done, asCd, 13},
        {"kind 2 adds over", '2', [&](TChartCopier&) { makeOldTree(); }, TCopyOutcome::Done,
         overlay, 13},
        {"copy fails at the tenth file, kind 1", 'F',
         [&](TChartCopier& c) {
             makeOldTree();
             failTenthCopy(c);
         },
         TCopyOutcome::CopyError, asBefore, 9},
        {"copy fails at the tenth file, kind 2", '2',
         [&](TChartCopier& c) {
             makeOldTree();
             failTenthCopy(c);
         },
         TCopyOutcome::CopyError,
         [&](const Tree& before, const Tree& cd) {
             // The first nine files of kCopyOrder hold CD content; the tenth and later keep the
             // old tree's.
             Tree first;
             for (int i = 0; i < 9; ++i)
                 first[kCopyOrder[i]] = cd.at(kCopyOrder[i]);
             return overlay(before, first);
         },
         9},
        {"the swap fails", '1',
         [&](TChartCopier& c) {
             makeOldTree();
             // EIO from the exchange is a failure. EINVAL in the next scenario instead makes the
             // copier fall back to two renames and finish.
             c.Calls().exchange = [](const char*, const char*) { return errno = EIO, -1; };
         },
         TCopyOutcome::CopyError, asBefore, 13},
        {"the file system refuses the exchange: two renames", 'B',
         [&](TChartCopier& c) {
             makeOldTree();
             c.Calls().exchange = [](const char*, const char*) { return errno = EINVAL, -1; };
         },
         TCopyOutcome::Done, asCd, 13},
        {"the second of the two renames fails", '1',
         [&](TChartCopier& c) {
             makeOldTree();
             c.Calls().exchange = [](const char*, const char*) { return errno = EINVAL, -1; };
             // Fails the rename that moves the staging tree into place. The test expects the old
             // tree back at C:\KV71 and no leftovers afterwards.
             c.Calls().rename = [](const char* from, const char* to) {
                 if (std::string(from).ends_with(".KV71.ostrel-new")) {
                     errno = EIO;
                     return -1;
                 }
                 return ::rename(from, to);
             };
         },
         TCopyOutcome::CopyError, asBefore, 13},
        {"old tree not all deleted", '1',
         [&](TChartCopier&) {
             makeOldTree();
             // After the exchange the old tree lies under the staging name.
             TreeCalls().rmdir = [](const char* path) {
                 if (std::string(path).ends_with(".KV71.ostrel-new/EXTRA")) {
                     errno = EBUSY;
                     return -1;
                 }
                 return ::rmdir(path);
             };
         },
         TCopyOutcome::DeleteError, asCd, 13},
        {"free space R - 500 000", '1',
         [&](TChartCopier&) {
             makeOldTree();
             // A shortfall of 500 000 bytes is still accepted; one of 1 500 000 gives NoRoom in
             // the next scenario.
             freeBytes = kCdBytes - 500000;
         },
         TCopyOutcome::Done, asCd, 13},
        {"free space R - 1 500 000", '1',
         [&](TChartCopier&) {
             makeOldTree();
             freeBytes = kCdBytes - 1500000;
         },
         TCopyOutcome::NoRoom, asBefore, 0},
        {"leftovers of an interrupted run", '2',
         [&](TChartCopier&) {
             // Stopped after the old tree was set aside: it is put back first,
             // and the temporary files in it and the staging folder go.
             makeCd("c/.KV71.ostrel-old", "old");
             // A staging name puts a dot before the file name and adds .ostrel-new, as in
             // B/.b9.bin.ostrel-new.
             touch("c/.KV71.ostrel-old/B/.b9.bin.ostrel-new", "half");
             touch("c/.KV71.ostrel-new/B/b1.bin", "half");
             // C:\KV71 itself is empty in this scenario, so before is empty; e/OLD holds the old
             // tree's contents for building the expected result.
             makeCd("e/OLD", "old");
         },
         TCopyOutcome::Done,
         [&](const Tree&, const Tree& cd) { return overlay(tree("e/OLD"), cd); }, 13},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // A fresh machine for each scenario.
        TearDown();
        for (const char* folder : {"c", "e", "f"})
            std::filesystem::remove_all(tmp / folder);
        SetUp();
        TChartCopier copier;
        if (s.prepare) s.prepare(copier);
        // Taken after prepare, so it includes the old tree made by makeOldTree.
        const Tree before = tree("c/KV71");
        const auto beforeWithModes = treeWithModes("c/KV71");
        std::vector<std::int64_t> progress;
        std::int64_t measured = -1;
        const TChartCopyResult r = copier.Run(
            {.Kind = s.kind, .Source = "F:\\KV71", .Destination = "C:\\KV71"},
            {.Measured = [&](std::int64_t files, std::int64_t) { measured = files; },
             .Copied = [&](std::int64_t n, const std::string&) { progress.push_back(n); }});
        EXPECT_EQ(r.Outcome, s.outcome);
        // Measuring covers the whole CD even when the copy later fails or stops for lack of room.
        EXPECT_EQ(measured, kCdFiles);
        EXPECT_EQ(r.Files, kCdFiles);
        EXPECT_EQ(r.Bytes, kCdBytes);
        EXPECT_EQ(r.Copied, s.copied);
        EXPECT_EQ(tree("c/KV71"), s.expected(before, copied()));
        // Where the old tree should survive a replacing kind, even its file modes must be
        // unchanged. Kind '2' is left out because it writes into the tree itself.
        if (s.expected(before, copied()) == before && s.kind != '2') {
            EXPECT_EQ(treeWithModes("c/KV71"), beforeWithModes) << "the old tree is untouched";
        }
        std::vector<std::string> expectedLeftovers;
        // Only a failed delete leaves names: the staging folder, now holding the old tree, with
        // the EXTRA folder that rmdir refused.
        if (s.outcome == TCopyOutcome::DeleteError)
            expectedLeftovers = {".KV71.ostrel-new", ".KV71.ostrel-new/EXTRA"};
        EXPECT_EQ(leftovers(), expectedLeftovers);
        EXPECT_FALSE(leftoverWhenAsked) << "leftovers go before the space is measured";
        // No staging or set-aside name may remain inside the chart folder itself.
        for (const auto& [rel, value] : tree("c/KV71"))
            EXPECT_EQ(rel.find(".ostrel-"), std::string::npos) << rel;
        if (s.outcome == TCopyOutcome::Done || s.outcome == TCopyOutcome::DeleteError) {
            // Everything copied ends writable; the counter counts to the end.
            for (const auto& [rel, value] : copied())
                EXPECT_TRUE(mode("c/KV71/" + rel) & S_IWUSR) << rel;
            // Copied fires once per file, and its last count equals the file total.
            ASSERT_EQ(progress.size(), std::size_t(kCdFiles));
            EXPECT_EQ(progress.back(), kCdFiles);
        }
    }
}

// A copy killed just before, or just after, each rename or exchange: the
// chart folder exists, with the old charts or the new ones (kind '2': each
// file old or new), and the next copy clears what was left and completes.
TEST_F(ChartCopier, KilledAtEachRenameTheChartFolderStandsOldOrNew) {
    using Tree = std::map<std::string, std::string>;
    // Kind 'F' runs without an old tree; '1' and '2' run over one. k selects which rename or
    // exchange call is hit, and it grows until a child finishes before reaching its k-th call.
    for (const auto& [kind, old] : {std::pair{'1', true}, {'F', false}, {'2', true}}) {
        for (int k = 1;; ++k) {
            bool finished = false;
            for (bool after : {false, true}) {
                SCOPED_TRACE(std::string(1, kind) + (old ? " over the old tree, " : ", ") +
                             std::to_string(k) + (after ? " after" : " before"));
                TearDown();
                for (const char* folder : {"c", "e", "f"})
                    std::filesystem::remove_all(tmp / folder);
                SetUp();
                if (old) makeOldTree();
                const Tree before = tree("c/KV71"), cd = copied();
                // Each attempt runs in a forked child killed with SIGKILL, so none of the copier's
                // cleanup code runs, as in a real crash.
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    TChartCopier copier;
                    int calls = 0;
                    // Kills the process either just before the k-th call or right after it
                    // returns.
                    auto step = [&](auto call) {
                        if (++calls == k && !after) ::kill(::getpid(), SIGKILL);
                        const int r = call();
                        if (calls == k) ::kill(::getpid(), SIGKILL);
                        return r;
                    };
                    copier.Calls().rename = [&](const char* from, const char* to) {
                        return step([&] { return ::rename(from, to); });
                    };
                    copier.Calls().exchange = [&](const char* a, const char* b) {
                        return step(
                            [&] { return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE); });
                    };
                    const TChartCopyResult r = copier.Run(
                        {.Kind = kind, .Source = "F:\\KV71", .Destination = "C:\\KV71"});
                    // _exit skips atexit handlers and test teardown in the child. Status 3 marks
                    // any outcome but Done.
                    _exit(r.Outcome == TCopyOutcome::Done ? 0 : 3);
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                // A normal exit means the run made fewer than k calls. The break leaves the
                // before/after loop, and finished then ends the k loop for this kind.
                if (WIFEXITED(status)) {
                    ASSERT_EQ(WEXITSTATUS(status), 0);
                    finished = true; // fewer steps than k
                    break;
                }
                const Tree now = tree("c/KV71");
                // Kind '2' replaces file by file, so each file must be either old or new, and no
                // old file may disappear.
                if (kind == '2') {
                    for (const auto& [rel, value] : now) {
                        // The file being copied, under its temporary name.
                        if (rel.ends_with(kStagingSuffix)) continue;
                        const bool asBefore = before.count(rel) && before.at(rel) == value;
                        const bool asCd = cd.count(rel) && cd.at(rel) == value;
                        EXPECT_TRUE(asBefore || asCd) << rel;
                    }
                    for (const auto& [rel, value] : before)
                        EXPECT_TRUE(now.count(rel)) << rel;
                } else {
                    // A first copy killed before its rename leaves no folder,
                    // as there was none.
                    EXPECT_TRUE(now == cd || now == before)
                        << (now.empty() ? "the chart folder is missing" : "a mixed tree");
                }
                // A second run in the test process must clear what the killed run left and finish.
                TChartCopier again;
                EXPECT_EQ(again.Run({.Kind = kind, .Source = "F:\\KV71", .Destination = "C:\\KV71"})
                              .Outcome,
                          TCopyOutcome::Done);
                // The expected result after recovery is the old tree overlaid with the CD for kind
                // '2', and exactly the CD otherwise.
                EXPECT_EQ(tree("c/KV71"), kind == '2' ? [&] {
                    Tree t = before;
                    for (const auto& [rel, value] : cd)
                        t[rel] = value;
                    return t;
                }()
                                                      : cd);
                EXPECT_EQ(leftovers(), std::vector<std::string>{});
            }
            if (finished) break;
        }
    }
}

// The events record renames, exchanges and syncs in call order. Sync is stubbed to return 0
// without syncing.
TEST_F(ChartCopier, SyncsTheFileSystemOnceBeforeTheSwapOrAfterTheLastFile) {
    makeCd("c/KV71", "old");
    for (char kind : {'1', '2'}) {
        SCOPED_TRACE(kind);
        TChartCopier copier;
        std::vector<std::string> events;
        const std::string c = tmp / "c";
        // Strips everything up to the "/c/" segment of the temporary root, so events read as paths
        // on drive C.
        auto below = [&c](const std::string& path) { return path.substr(path.find("/c/") + 3); };
        copier.Calls().rename = [&](const char* from, const char* to) {
            events.push_back(below(from) + " > " + below(to));
            return ::rename(from, to);
        };
        copier.Calls().exchange = [&](const char* a, const char* b) {
            events.push_back(below(a) + " <> " + below(b));
            return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE);
        };
        copier.Calls().syncFileSystem = [&](const std::string& folder) {
            events.push_back("sync " + below(folder));
            return 0;
        };
        ASSERT_EQ(
            copier.Run({.Kind = kind, .Source = "F:\\KV71", .Destination = "C:\\KV71"}).Outcome,
            TCopyOutcome::Done);
        // Replacing kind: one sync of the staging tree, then one exchange of it with KV71.
        if (kind == '1') {
            EXPECT_EQ(events,
                      (std::vector<std::string>{"sync .KV71.ostrel-new",
                                                ".KV71.ostrel-new <> KV71"}));
        } else {
            // Kind '2': one rename per CD file from its staging name into place, then a single
            // sync of KV71. The first is .hidden, staged as ..hidden.ostrel-new.
            ASSERT_EQ(events.size(), std::size_t(kCdFiles + 1));
            EXPECT_EQ(events[0], "KV71/..hidden.ostrel-new > KV71/.hidden");
            EXPECT_EQ(events.back(), "sync KV71");
        }
    }
}

TEST_F(ChartCopier, FailuresNameTheFileAndTheSpaceMessageItsFigures) {
    makeCd("c/KV71", "old");
    TChartCopier copier;
    int copies = 0;
    copier.Calls().copyFile = [&](const std::string& from, const std::string& to) {
        if (++copies == 10) {
            errno = EIO;
            return false;
        }
        return os::copyFile(from, to, false, false);
    };
    TChartCopyResult r = copier.Run({.Kind = '1', .Source = "F:\\KV71", .Destination = "C:\\KV71"});
    EXPECT_EQ(r.Outcome, TCopyOutcome::CopyError);
    // The tenth file in copy order, named by its source path in the form the request gave.
    EXPECT_EQ(r.Path, "F:\\KV71\\CATALOG.INF");
    EXPECT_EQ(r.Error, EIO);

    freeBytes = kCdBytes - 1500000;
    r = TChartCopier().Run({.Kind = '1', .Source = "F:\\KV71", .Destination = "C:\\KV71"});
    ASSERT_EQ(r.Outcome, TCopyOutcome::NoRoom);
    EXPECT_EQ(r.Available, kCdBytes - 1500000);
    // tmp may pass through symlinks. The copier must ask about the resolved path of c, the folder
    // that holds KV71.
    char resolved[PATH_MAX];
    ASSERT_TRUE(::realpath((tmp / "c").c_str(), resolved));
    EXPECT_EQ(freeAskedFor, resolved) << "the free space of the folder that holds the charts";
    // With kCdBytes − 1 500 000 = 1 500 678 available, kCdBytes is 3 000 678. The required figure
    // of 2 000 678 is 1 000 000 less than that. Language 2 gives the English text and 1 the
    // Norwegian.
    EXPECT_EQ(NoRoomMessage(r, "C:\\KV71", 2),
              "There is not enough free space on C: for the charts.\r"
              "Space avaible : 1500678 Bytes\rSpace required : 2000678 Bytes");
    EXPECT_EQ(NoRoomMessage(r, "C:\\KV71", 1), "Det er ikke nok ledig plass p\xE5 C: til kartene.\r"
                                               "Plass tilgjengelig : 1500678 Bytes\rPlass n\xF8"
                                               "dvendig : 2000678 Bytes");
}

TEST_F(ChartCopier, RefusesBeforeMeasuringOrTouchingAnything) {
    struct Case {
        const char* name;
        std::string source, destination;
        TProtectedDirs protectedDirs;
        TCopyRefusal refusal;
        const char* message; // English
    };
    mkdirs("c/NAV/RUNTIME");
    makeCd("d/CD/KV71");
    makeCd("c/KV71", "old");
    const std::string home = tmp / "home";
    // These refusals come from the request alone: drive C as the source, equal or nested folders,
    // roots, home and the folders holding it, installation folders and their ancestors, and other
    // chart roots, folders inside them and folders holding them.
    const Case cases[] = {
        {"source on drive C",
         "C:\\KV71",
         "D:\\KV71",
         {},
         TCopyRefusal::SourceOnC,
         "You must specify your CD-ROM drive."},
        {"equal paths",
         "F:\\KV71",
         "f:\\kv71\\",
         {},
         TCopyRefusal::SameDirectory,
         "You have specified the same source- and destination drive.\rA directory cannot be "
         "copied onto itself."},
        {"source inside destination",
         "D:\\CD\\KV71",
         "D:\\CD",
         {},
         TCopyRefusal::SameDirectory,
         nullptr},
        {"destination inside source",
         "F:\\KV71",
         "F:\\KV71\\0A\\copy",
         {},
         TCopyRefusal::SameDirectory,
         nullptr},
        {"the file system root",
         "F:\\KV71",
         "/",
         {},
         TCopyRefusal::Destination,
         "Cannot copy the charts to /."},
        {"a drive root",
         "F:\\KV71",
         "E:\\",
         {},
         TCopyRefusal::Destination,
         "Cannot copy the charts to E:\\."},
        {"home", "F:\\KV71", home, {}, TCopyRefusal::Destination, nullptr},
        {"a folder holding home", "F:\\KV71", tmp.path(), {}, TCopyRefusal::Destination, nullptr},
        {"the installation",
         "F:\\KV71",
         "C:\\NAV\\RUNTIME",
         {.Installations = {"C:\\NAV\\RUNTIME\\"}},
         TCopyRefusal::Destination,
         nullptr},
        {"an ancestor of the installation",
         "F:\\KV71",
         "c:\\nav",
         {.Installations = {"C:\\NAV\\RUNTIME\\"}},
         TCopyRefusal::Destination,
         "Cannot copy the charts to c:\\nav."},
        {"another edition's chart root",
         "F:\\KV71",
         "C:\\KV71",
         {.ChartRoots = {"C:\\KV71\\"}},
         TCopyRefusal::Destination,
         nullptr},
        {"inside another edition's chart root",
         "F:\\KV71",
         "C:\\KV71\\BATH",
         {.ChartRoots = {"C:\\KV71"}},
         TCopyRefusal::Destination,
         nullptr},
        {"holding another edition's chart root",
         "F:\\KV71",
         "C:\\NAV",
         {.ChartRoots = {"C:\\NAV\\KV71"}},
         TCopyRefusal::Destination,
         nullptr},
    };
    // Every drive and the home folder, with modes.
    auto machine = [this] {
        std::map<std::string, std::string> all;
        for (const char* folder : {"c", "d", "e", "f", "home"})
            for (const auto& [rel, value] : treeWithModes(folder))
                all[std::string(folder) + "/" + rel] = value;
        return all;
    };
    // Made before the snapshot so that D:\EMPTY is there for the no-charts case below.
    mkdirs("d/EMPTY/sub");
    const auto before = machine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChartCopier copier;
        bool measured = false;
        const TChartCopyResult r =
            copier.Run({.Kind = '1',
                        .Source = c.source,
                        .Destination = c.destination,
                        .Protected = c.protectedDirs},
                       {.Measured = [&](std::int64_t, std::int64_t) { measured = true; }});
        EXPECT_EQ(r.Outcome, TCopyOutcome::Refused);
        EXPECT_EQ(r.Refusal, c.refusal);
        // Measured must not fire: a refusal comes before the source is walked.
        EXPECT_FALSE(measured);
        EXPECT_EQ(r.Files, 0);
        // Check on its own must reach the same refusal as Run.
        EXPECT_EQ(copier
                      .Check({.Kind = '1',
                              .Source = c.source,
                              .Destination = c.destination,
                              .Protected = c.protectedDirs})
                      .Refusal,
                  c.refusal);
        if (c.message) {
            EXPECT_EQ(RefusalMessage(r, 2), c.message);
        }
    }
    EXPECT_EQ(machine(), before);

    // A navigation program running: its presence lock, whichever edition.
    for (const char* title : {"Solvanor V lite", "Solvanor R"}) {
        SCOPED_TRACE(title);
        // Holding the presence lock under a program's title stands for that program running.
        os::PresenceLock running;
        ASSERT_EQ(running.acquire(title), os::LockResult::Acquired);
        const TChartCopyResult r =
            TChartCopier().Run({.Kind = '1', .Source = "F:\\KV71", .Destination = "C:\\KV71"});
        EXPECT_EQ(r.Refusal, TCopyRefusal::NavigatorRunning);
        EXPECT_EQ(RefusalMessage(r, 1), "Stop Solvanor program and restart Ostrel!");
    }

    // Without charts on the source: missing, or a tree without a file.
    for (const char* source : {"E:\\KV71", "D:\\EMPTY"}) {
        SCOPED_TRACE(source);
        const TChartCopyResult r =
            TChartCopier().Run({.Kind = '1', .Source = source, .Destination = "C:\\KV71"});
        EXPECT_EQ(r.Refusal, TCopyRefusal::NoCharts);
        // The message names only the source's drive letter.
        EXPECT_EQ(RefusalMessage(r, 2),
                  std::string("No Kelva charts was found on ") + source[0] + ":");
    }
    EXPECT_EQ(machine(), before);
}

} // namespace
