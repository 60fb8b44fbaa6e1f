/*
 * Serves the record-file calls of the whole process from one table of open files, keyed by data
 * file number and guarded by one mutex. Each call locks the table and finds its file, either by
 * data number or by key number (data number plus one plus the index's place). It then checks its
 * arguments and hands the work to RecordFile; every nonzero result also passes through answer into
 * the last error. Opening, creating and rebuilding first check the description against INTISAM's
 * limit and the numbers in use, then complete the folder's unfinished work. A Transaction flags
 * the table and every open file, and its commit writes a journal when several files changed.
 */
#include "isam/isam.h"

#include "isam/fileDescription.h"
#include "isam/fileSets.h"
#include "isam/journals.h"
#include "isam/recordFile.h"
#include "os/asciiText.h"
#include "os/findNoCase.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <random>

namespace isam {

namespace {

using detail::RecordFile;
using detail::Search;

// The process's open sets by data file number.
struct Table {
    // Held by every call below for its whole run, including Transaction's Commit and Abort.
    std::mutex mutex;
    // checkDescription needs every number below this, so before INTISAM no description passes.
    int fileLimit = 0; // 0 until INTISAM
    // Each entry owns its RecordFile; erasing an entry destroys the file object.
    std::map<int, std::unique_ptr<RecordFile>> files;
    // While set, the calls that open, create, rebuild, close, empty or add resources to a file are
    // refused.
    bool transaction = false; // a Transaction runs
};

Table& table() {
    static Table t;
    return t;
}

// Only nonzero results are stored, so LastError returns the most recent failure even after later
// successes. The value is atomic, so LastError reads it without the table lock.
std::atomic<int> lastError{0};

int answer(int error) {
    if (error) lastError.store(error);
    return error;
}

RecordFile* fileOfNumber(Table& t, int number) {
    const auto it = t.files.find(number);
    return it == t.files.end() ? nullptr : it->second.get();
}

// The open file that owns key number `key`, and the key's place among its keys.
RecordFile* fileOfKey(Table& t, int key, int& index) {
    for (auto& [number, file] : t.files) {
        // Example: open file 10 with two indexes owns keys 11 and 12, and key 12 gives offset 1.
        // The first file whose range holds the key is taken; numbersFree keeps the ranges apart.
        const int offset = key - number - 1;
        if (offset >= 0 && offset < static_cast<int>(file->description().indexes.size())) {
            index = offset;
            return file.get();
        }
    }
    return nullptr;
}

// Whether the file and key numbers of `file` are free.
bool numbersFree(const Table& t, const FileDescription& file) {
    const int first = file.dataFileNumber;
    const int last = first + static_cast<int>(file.indexes.size());
    for (const auto& [number, open] : t.files) {
        const int openLast = number + static_cast<int>(open->description().indexes.size());
        // The ranges are inclusive and tested for overlap: an open file 10 with two indexes holds
        // 10 to 12, so a new file 12 with one index (12 to 13) is refused.
        if (first <= openLast && number <= last) return false;
    }
    return true;
}

// The checks of OPNIFIL, CREIFIL and RBLIFIL, then the completion of what a
// killed program left unfinished in the set's folder: no set is opened,
// made or rebuilt beside a half-replaced store or a half-committed
// transaction.
int fileCallAllowed(const Table& t, const FileDescription& file) {
    if (int e = detail::checkDescription(file, t.fileLimit)) return e;
    if (!numbersFree(t, file) || t.transaction) return kBadArgument;
    return detail::recoverFolder(detail::folderOf(file.name));
}

// For the record calls: the open file of that number and kind.
int recordFile(Table& t, int number, bool variable, RecordFile*& file) {
    file = fileOfNumber(t, number);
    // A fixed-length call on a variable file, or the reverse, is refused as a bad argument.
    if (!file || file->description().variable != variable) return kBadArgument;
    return 0;
}

int search(int key, const void* target, void* record, Search how) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    int index = 0;
    RecordFile* file = fileOfKey(t, key, index);
    // Null target or record buffers are refused before the file sees them.
    if (!file || !target || !record) return answer(kBadArgument);
    return answer(file->find(index, how, static_cast<const std::uint8_t*>(target),
                             static_cast<std::uint8_t*>(record)));
}

int walk(int key, void* record, bool forward) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    int index = 0;
    RecordFile* file = fileOfKey(t, key, index);
    if (!file || !record) return answer(kBadArgument);
    return answer(file->step(index, forward, static_cast<std::uint8_t*>(record)));
}

// Adds or rewrites a record of `length` bytes; a fixed record is its file's
// record length.
int write(int number, const void* record, std::size_t length, bool variable, bool add) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    RecordFile* file = nullptr;
    if (int e = recordFile(t, number, variable, file)) return answer(e);
    const auto fixed = static_cast<std::size_t>(file->description().recordLength);
    // Fixed calls pass 0, and the length becomes the record length. Variable records must be at
    // least the fixed length and at most kMaxRecordLength.
    if (!variable) length = fixed;
    if (!record || length < fixed || length > kMaxRecordLength) return answer(kBadArgument);
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    return answer(add ? file->add(bytes, length) : file->rewrite(bytes, length));
}

int remove(int number, bool variable) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    RecordFile* file = nullptr;
    if (int e = recordFile(t, number, variable, file)) return answer(e);
    return answer(file->erase());
}

} // namespace

FileSet FileSetPaths(const std::string& name) {
    const auto slash = name.find_last_of('/');
    // The folder keeps its case and its trailing slash; only the base name is upper-cased, so
    // "db/id" looks for "db/ID.DAT" and "db/ID.IDX".
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    for (char& c : base)
        c = os::upperAscii(c);
    FileSet set;
    for (auto [path, extension] : {std::pair{&set.data, ".DAT"}, std::pair{&set.index, ".IDX"}}) {
        const std::string wanted = folder + base + extension;
        // When findNoCase finds no match in any case it returns an empty string, and the
        // upper-cased path is used instead.
        const std::string found = os::findNoCase(wanted);
        *path = found.empty() ? wanted : found;
    }
    // Companions are built from the data path as resolved, so they take its found spelling.
    for (const char* suffix : {"-wal", "-journal", "-shm"})
        set.companions.push_back(set.data + suffix);
    return set;
}

int detail::emptyOpenFile(int number) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    RecordFile* file = fileOfNumber(t, number);
    // Emptying is refused while a transaction runs.
    if (!file || t.transaction) return answer(kBadArgument);
    return answer(file->empty());
}

int RecoverFolder(const std::string& folder) {
    return answer(detail::recoverFolder(folder));
}

int LastError() {
    return lastError.load();
}

int INTISAM(int buffers, int files, int sectors) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (buffers <= 0 || files <= 0 || sectors <= 0) return answer(kBadArgument);
    // Only the file count is kept; buffers and sectors are merely checked to be positive.
    t.fileLimit = files;
    return 0;
}

int OPNIFIL(const FileDescription& file) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (int e = fileCallAllowed(t, file)) return answer(e);
    std::unique_ptr<RecordFile> opened;
    // The table takes the file only after it opened. numbersFree has already refused a number in
    // use, so this never replaces an open file.
    if (int e = RecordFile::open(file, opened)) return answer(e);
    t.files[file.dataFileNumber] = std::move(opened);
    return 0;
}

int CREIFIL(const FileDescription& file) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (int e = fileCallAllowed(t, file)) return answer(e);
    std::unique_ptr<RecordFile> opened;
    if (int e = RecordFile::create(file, opened)) return answer(e);
    t.files[file.dataFileNumber] = std::move(opened);
    return 0;
}

int RBLIFIL(const FileDescription& file) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (int e = fileCallAllowed(t, file)) return answer(e);
    // A rebuilt set is not added to the table.
    return answer(RecordFile::rebuild(file));
}

int CheckFile(const FileDescription& file, std::string& problem) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    problem.clear();
    // The description is checked as OPNIFIL does, but no folder recovery runs and a running
    // transaction does not block the check.
    if (detail::checkDescription(file, t.fileLimit) != 0 || !numbersFree(t, file)) {
        problem = "a bad description, or its numbers are in use";
        return answer(kBadArgument);
    }
    return answer(RecordFile::check(file, problem));
}

int CLIFIL(const FileDescription& file) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.files.find(file.dataFileNumber);
    if (it == t.files.end() || t.transaction) return answer(kBadArgument);
    const int e = it->second->close();
    // The entry is erased even when close fails, which frees the number again; the close error is
    // still answered.
    t.files.erase(it);
    return answer(e);
}

int ADDRES(int number, const void* block, std::size_t length) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    RecordFile* file = fileOfNumber(t, number);
    if (!file || !block || length == 0 || length > kMaxRecordLength || t.transaction)
        return answer(kBadArgument);
    return answer(file->addResource(static_cast<const std::uint8_t*>(block), length));
}

long GETFIL(int number, int mode) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    RecordFile* file = fileOfNumber(t, number);
    // Only mode 3 is answered, with the description's file mode; anything else gives -1, with the
    // error in LastError.
    if (!file || mode != 3) {
        answer(kBadArgument);
        return -1;
    }
    return file->description().fileMode;
}

int TFRMKEY(int key, void* target) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    int index = 0;
    // Only the key number and the target pointer are checked, and nothing is written into target.
    if (!fileOfKey(t, key, index) || !target) return answer(kBadArgument);
    return 0;
}

int EQLREC(int key, const void* target, void* record) {
    return search(key, target, record, Search::Equal);
}

int EQLKEY(int key, const void* target) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    int index = 0;
    RecordFile* file = fileOfKey(t, key, index);
    if (!file || !target) return answer(kBadArgument);
    return answer(file->exists(index, static_cast<const std::uint8_t*>(target)));
}

int GTEREC(int key, const void* target, void* record) {
    return search(key, target, record, Search::AtOrAbove);
}

int LTEREC(int key, const void* target, void* record) {
    return search(key, target, record, Search::AtOrBelow);
}

int NXTREC(int key, void* record) {
    return walk(key, record, true);
}

int PRVREC(int key, void* record) {
    return walk(key, record, false);
}

int ADDREC(int file, const void* record) {
    return write(file, record, 0, false, true);
}

int RWTREC(int file, const void* record) {
    return write(file, record, 0, false, false);
}

int DELREC(int file) {
    return remove(file, false);
}

int ADDVREC(int file, const void* record, std::size_t length) {
    return write(file, record, length, true, true);
}

int RWTVREC(int file, const void* record, std::size_t length) {
    return write(file, record, length, true, false);
}

int DELVREC(int file) {
    return remove(file, true);
}

int REDVREC(int number, void* buffer, std::size_t size) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    RecordFile* file = nullptr;
    if (int e = recordFile(t, number, true, file)) return answer(e);
    if (!buffer) return answer(kBadArgument);
    return answer(file->readCurrent(static_cast<std::uint8_t*>(buffer), size));
}

std::size_t GETVLEN(int number) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    RecordFile* file = nullptr;
    std::size_t length = 0;
    int e = recordFile(t, number, true, file);
    // On failure the length answered is 0, with the error in LastError.
    if (!e) e = file->currentLength(length);
    answer(e);
    return e ? 0 : length;
}

int BATSET(int key, BatchRequest* request, void* buffer, std::size_t size, int mode) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    int index = 0;
    RecordFile* file = fileOfKey(t, key, index);
    // The request, buffer and mode reach the file's batch unchecked here.
    if (!file) return answer(kBadArgument);
    return answer(file->batch(index, request, static_cast<std::uint8_t*>(buffer), size, mode));
}

// ---- Transactions ------------------------------------------------------------

namespace {

// Clears the table's flag and each open file's flag.
void endTransaction(Table& t) {
    t.transaction = false;
    for (auto& [number, file] : t.files)
        file->setTransaction(false);
}

// Undoes each open file's uncommitted writes, then ends the transaction.
void rollbackAll(Table& t) {
    for (auto& [number, file] : t.files)
        file->rollback();
    endTransaction(t);
}

// A commit mark no earlier transaction used (0 means none).
std::uint64_t newCommitMark() {
    // Seeded once from random_device mixed with the clock; the loop below skips 0, which stands
    // for no mark.
    static std::mt19937_64 random{std::random_device{}() ^
                                  static_cast<std::uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count())};
    std::uint64_t mark = 0;
    while (mark == 0)
        mark = random();
    return mark;
}

int commitAll(Table& t) {
    std::vector<RecordFile*> written;
    for (auto& [number, file] : t.files)
        if (file->written()) written.push_back(file.get());
    // With no written file there is nothing to commit. A single written file commits on its own,
    // with no mark and no journal.
    if (written.empty()) return 0;
    if (written.size() == 1) return written.front()->commit();

    const std::string folder = detail::folderOf(written.front()->dataPath());
    // The journal lies in one folder, so every written file must share that folder.
    for (RecordFile* f : written)
        if (detail::folderOf(f->dataPath()) != folder) return kBadArgument;
    const detail::FolderLock lock(folder);
    // Another process working on the folder makes the commit answer kCannotOpen before anything is
    // written.
    if (lock.busy()) return kCannotOpen;

    // Each file's commit stores the mark; the journal holds every file's
    // writes under it, so a file that misses the mark after a kill gets its
    // writes again.
    auto step = [](const std::string& name) {
        if (detail::commitStepHook) detail::commitStepHook(name);
    };
    const std::uint64_t mark = newCommitMark();
    std::vector<detail::JournalPart> parts;
    for (RecordFile* f : written) {
        // Every file stores the mark before the journal is written. Journal parts are named by
        // base name, since the journal lies in the same folder.
        if (int e = f->markCommit(mark)) return e;
        const auto slash = f->dataPath().find_last_of('/');
        parts.push_back({slash == std::string::npos ? f->dataPath() : f->dataPath().substr(slash + 1),
                         f->loggedWrites()});
    }
    step("marked");
    if (int e = detail::writeCommitJournal(folder, mark, parts)) return e;
    step("journal");
    // Files commit in table order, so a failure at file i leaves every file before it committed.
    for (std::size_t i = 0; i < written.size(); ++i) {
        const int e = written[i]->commit();
        if (e == 0) {
            step("commit " + std::to_string(i + 1));
            continue;
        }
        if (i == 0) {
            // Nothing is committed: the transaction is undone, and so is its
            // journal, which would otherwise complete it at the next open.
            detail::removeCommitJournal(folder);
            return e;
        }
        // The files before are committed: the rest get their writes again,
        // each in a transaction of its own.
        bool redone = true;
        for (std::size_t j = i; j < written.size(); ++j) {
            // Each remaining file drops its pending state and replays its logged writes under the
            // same mark, so the outcome matches a full commit.
            written[j]->rollback();
            if (written[j]->redo(parts[j].writes, mark) != 0) redone = false;
        }
        if (!redone) {
            // These files must not be written again before the journal has
            // completed them at the next open.
            for (auto it = t.files.begin(); it != t.files.end();)
                if (std::find(written.begin() + static_cast<long>(i), written.end(),
                              it->second.get()) != written.end())
                    it = t.files.erase(it);
                else
                    ++it;
            return kReadWrite;
        }
        break;
    }
    // Reached when every file committed or was redone, so the journal has nothing left to
    // complete.
    detail::removeCommitJournal(folder);
    step("done");
    return 0;
}

} // namespace

// started_ keeps kBadArgument when another transaction already runs; such a Transaction then
// refuses Commit, and Abort does nothing.
Transaction::Transaction() : started_(0) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (t.transaction) {
        started_ = answer(kBadArgument);
        return;
    }
    t.transaction = true;
    for (auto& [number, file] : t.files)
        file->setTransaction(true);
}

Transaction::~Transaction() {
    // Aborts unless Commit or Abort has already ended the transaction.
    Abort();
}

int Transaction::Commit() {
    if (started_ || ended_) return answer(kBadArgument);
    Table& t = table();
    std::lock_guard lock(t.mutex);
    ended_ = true;
    const int e = commitAll(t);
    // A failed commit undoes every file's uncommitted writes before the transaction ends.
    if (e) rollbackAll(t);
    endTransaction(t);
    return answer(e);
}

void Transaction::Abort() {
    if (started_ || ended_) return;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    ended_ = true;
    rollbackAll(t);
}

} // namespace isam
