// storecheck DIR
//
// Checks the user-object store in DIR (ID, POINT and INFO, each .DAT and
// .IDX) as the navigation program would open it, without rebuilding
// anything: each file thoroughly (its description, SQLite's integrity check,
// every record's length and key values), then every object with its points
// and texts, walked by their keys.
//
// It never changes a byte of the store: it works on a copy of the store's
// files in a temporary folder, where a reset or a delete that a killed
// program left unfinished is completed as the navigation program's open
// would complete it. Every walk of the record layer ends, so it never hangs.
//
// Exit status: 0 when the store is sound (the counts are printed); 1 when it
// is damaged (each file and what is wrong with it are named); 2 on a usage
// error, a folder without a store, a store in use by a running program, or a
// copy that cannot be made.
#include "isam/fileSets.h"
#include "os/asciiText.h"
#include "store/storeFiles.h"
#include "model/storeRecords.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSound = 0, kDamagedStore = 1, kCannotCheck = 2;

std::string upper(std::string text) {
    for (char& c : text)
        c = os::upperAscii(c);
    return text;
}

// The files of a store in its folder, found in any case: the six files, the
// logs beside the data files, the record layer's journals and the files a
// reset keeps beside the live ones.
bool belongsToStore(const std::string& name) {
    if (name == isam::kReplaceJournalName || name == isam::kCommitJournalName) return true;
    const std::string n = upper(name);
    for (const char* base : {"ID.", "POINT.", "INFO."})
        if (n.starts_with(base) || n.starts_with(std::string(".") + base)) return true;
    return false;
}

// The process holding a lock on the file, 0 when none does.
pid_t lockHolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const pid_t holder = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK
                             ? (probe.l_pid > 0 ? probe.l_pid : -1)
                             : 0;
    ::close(fd);
    return holder;
}

// Whether another process works on the folder (a reset under way).
bool folderBusy(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

struct TempFolder {
    std::string path;
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/storecheck-XXXXXX";
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// What the walks found, and what was wrong.
struct Findings {
    std::vector<std::string> problems;
    std::map<int, long> objectsByKind;
    long objects = 0, points = 0, texts = 0;
    void problem(const std::string& text) { problems.push_back(text); }
};

// A walk's end: "not found" is its normal end, anything else is damage.
bool walkEnded(int e, const char* file, const char* what, Findings& f) {
    if (e == isam::kNotFound) return true;
    f.problem(std::string(file) + ": " + what + " ends in error " + std::to_string(e));
    return false;
}

void walkStore(Findings& f) {
    // The objects by key 1, and the same objects by keys 2 and 3.
    std::map<std::int32_t, IdRecord> objects;
    IdBytes id;
    int e = isam::GTEREC(kIdKindKey, IdKindKey(0, INT32_MIN).data(), id.data());
    for (; e == 0; e = isam::NXTREC(kIdKindKey, id.data())) {
        const IdRecord r = IdRecord::Decode(id);
        if (!ObjectKindName(r.kind))
            f.problem("ID.DAT: object " + std::to_string(r.id) + " has the unknown kind " +
                      std::to_string(r.kind));
        objects[r.id] = r;
        ++f.objectsByKind[r.kind];
    }
    if (!walkEnded(e, "ID.DAT", "the walk by kind and id", f)) return;
    f.objects = static_cast<long>(objects.size());
    const struct {
        int key;
        std::vector<std::uint8_t> lowest;
        const char* what;
    } others[] = {
        {kIdPositionKey,
         [] {
             const auto k = IdPositionKey(0, INT32_MIN, INT32_MIN);
             return std::vector<std::uint8_t>(k.begin(), k.end());
         }(),
         "the walk by kind and position"},
        {kIdKey,
         [] {
             const auto k = IdKey(INT32_MIN);
             return std::vector<std::uint8_t>(k.begin(), k.end());
         }(),
         "the walk by id"},
    };
    for (const auto& other : others) {
        long count = 0;
        for (e = isam::GTEREC(other.key, other.lowest.data(), id.data()); e == 0;
             e = isam::NXTREC(other.key, id.data()))
            ++count;
        if (!walkEnded(e, "ID.DAT", other.what, f)) return;
        if (count != f.objects)
            f.problem(std::string("ID.DAT: ") + other.what + " finds " + std::to_string(count) +
                      " objects, the walk by kind and id " + std::to_string(f.objects));
    }

    // Every point and text, each of an object that exists.
    std::set<std::int32_t> orphanIds;
    long orphans = 0;
    PointBytes point;
    for (e = isam::GTEREC(kPointKey, PointKey(INT32_MIN, 0).data(), point.data()); e == 0;
         e = isam::NXTREC(kPointKey, point.data())) {
        ++f.points;
        const std::int32_t owner = PointRecord::Decode(point).id;
        if (!objects.count(owner)) {
            ++orphans;
            orphanIds.insert(owner);
        }
    }
    if (!walkEnded(e, "POINT.DAT", "the walk by id and point number", f)) return;
    if (orphans)
        f.problem("POINT.DAT: " + std::to_string(orphans) + " points of " +
                  std::to_string(orphanIds.size()) + " ids that have no object");

    orphanIds.clear();
    orphans = 0;
    std::uint8_t fixed[kInfoFixedSize];
    for (e = isam::GTEREC(kInfoKey, InfoKey(INT32_MIN, 0).data(), fixed); e == 0;
         e = isam::NXTREC(kInfoKey, fixed)) {
        ++f.texts;
        std::vector<std::uint8_t> whole(isam::GETVLEN(kInfoFileNumber));
        const auto text =
            whole.empty() || isam::REDVREC(kInfoFileNumber, whole.data(), whole.size()) != 0
                ? std::nullopt
                : InfoRecord::Decode(whole.data(), whole.size());
        if (!text) {
            f.problem("INFO.DAT: a text cannot be read");
            continue;
        }
        if (!objects.count(text->id)) {
            ++orphans;
            orphanIds.insert(text->id);
        }
    }
    if (!walkEnded(e, "INFO.DAT", "the walk by id and number", f)) return;
    if (orphans)
        f.problem("INFO.DAT: " + std::to_string(orphans) + " texts of " +
                  std::to_string(orphanIds.size()) + " ids that have no object");

    // Each object's points as the program reads them: from number 0 on while
    // the id is the object's.
    long perObject = 0;
    for (const auto& [objectId, object] : objects) {
        for (e = isam::GTEREC(kPointKey, PointKey(objectId, 0).data(), point.data());
             e == 0 && PointRecord::Decode(point).id == objectId;
             e = isam::NXTREC(kPointKey, point.data()))
            ++perObject;
        if (e != 0 && !walkEnded(e, "POINT.DAT", "an object's points", f)) return;
    }
    if (perObject + orphans > f.points)
        f.problem("POINT.DAT: the objects' walks find more points than the file holds");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: storecheck DIR\n");
        return kCannotCheck;
    }
    const std::string folder = argv[1];
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "storecheck: %s is no folder\n", folder.c_str());
        return kCannotCheck;
    }
    const StoreFileBases bases = StoreFileBasesIn(folder);
    bool anyData = false;
    for (StoreFile file : kStoreFiles) {
        const isam::FileSet set = isam::FileSetPaths(StoreFileDescription(file, bases).name);
        if (!fs::exists(set.data, ec)) continue;
        anyData = true;
        if (const pid_t holder = lockHolder(set.data)) {
            std::fprintf(stderr, "storecheck: the store in %s is in use by a running program",
                         folder.c_str());
            if (holder > 0) std::fprintf(stderr, " (process %ld)", static_cast<long>(holder));
            std::fprintf(stderr, "\n");
            return kCannotCheck;
        }
    }
    if (!anyData) {
        std::fprintf(stderr, "storecheck: no user-object store in %s\n", folder.c_str());
        return kCannotCheck;
    }
    if (folderBusy(folder)) {
        std::fprintf(stderr, "storecheck: a program is working on the store in %s\n",
                     folder.c_str());
        return kCannotCheck;
    }

    // The store's files are copied: nothing of the original is ever touched.
    TempFolder copy;
    if (copy.path.empty()) {
        std::fprintf(stderr, "storecheck: cannot make a temporary folder\n");
        return kCannotCheck;
    }
    bool unfinished = false;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !belongsToStore(name)) continue;
        unfinished =
            unfinished || name == isam::kReplaceJournalName || name == isam::kCommitJournalName;
        if (!fs::copy_file(entry.path(), fs::path(copy.path) / name, ec)) {
            std::fprintf(stderr, "storecheck: cannot copy %s: %s\n", entry.path().c_str(),
                         ec.message().c_str());
            return kCannotCheck;
        }
    }
    if (ec) {
        std::fprintf(stderr, "storecheck: cannot read %s: %s\n", folder.c_str(),
                     ec.message().c_str());
        return kCannotCheck;
    }

    Findings findings;
    isam::INTISAM(18, 13, 8);
    if (const int e = isam::RecoverFolder(copy.path)) {
        findings.problem("an unfinished reset or delete cannot be completed (error " +
                         std::to_string(e) + ")");
    } else {
        if (unfinished)
            std::printf("note: an unfinished reset or delete was found; the navigation program "
                        "completes it when it opens the store\n");
        const StoreFileBases copied = StoreFileBasesIn(copy.path);
        for (StoreFile file : kStoreFiles) {
            std::string problem;
            if (isam::CheckFile(StoreFileDescription(file, copied), problem) != 0)
                findings.problem(std::string(StoreFileLabel(file)) + ": " + problem);
        }
        // Walked only when every file is sound: what opens is what the
        // navigation program would use.
        std::vector<isam::FileDescription> opened;
        for (StoreFile file : kStoreFiles) {
            if (!findings.problems.empty()) break;
            const isam::FileDescription d = StoreFileDescription(file, copied);
            if (const int e = isam::OPNIFIL(d))
                findings.problem(std::string(StoreFileLabel(file)) + ": does not open (error " +
                                 std::to_string(e) + ")");
            else
                opened.push_back(d);
        }
        if (findings.problems.empty()) walkStore(findings);
        for (const isam::FileDescription& d : opened)
            isam::CLIFIL(d);
    }

    if (!findings.problems.empty()) {
        std::printf("storecheck: the store in %s is damaged\n", folder.c_str());
        for (const std::string& p : findings.problems)
            std::printf("  %s\n", p.c_str());
        return kDamagedStore;
    }
    std::printf("storecheck: the store in %s is sound\n", folder.c_str());
    std::printf("  ID: %ld objects", findings.objects);
    const char* separator = " (";
    for (const auto& [kind, count] : findings.objectsByKind) {
        std::printf("%s%s %ld", separator, ObjectKindName(kind), count);
        separator = ", ";
    }
    std::printf("%s\n", findings.objectsByKind.empty() ? "" : ")");
    std::printf("  POINT: %ld points\n  INFO: %ld texts\n", findings.points, findings.texts);
    return kSound;
}
