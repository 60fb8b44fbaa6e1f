/*
 * Keeps each record file as an SQLite database in WAL mode that one connection holds exclusively,
 * with a small .IDX text file beside it that holds the same description text. The database has a
 * records table, whose rows carry the record bytes plus one integer column per key segment, along
 * with resources and description tables, and, once a transaction has been marked, a commits table.
 * RecordFile::open checks the .IDX, the file's header marks, its stored description and,
 * optionally, SQLite's integrity check, and then defers its per-index statements; Statement::get
 * compiles each one on first use. Searches and walks go through takeRow, which checks each found
 * row's own key, while add, rewrite and erase keep a current record and, inside a transaction, a
 * log that redo replays through applyLoggedWrites. create and rebuild make a complete new database
 * under a .new name with buildDataFile and move it into place, and check reports the first problem
 * it finds as text.
 */
#include "isam/recordFile.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <tuple>

namespace isam::detail {

// When true, open runs SQLite's integrity check, limited to one reported line, before it accepts a
// file; setting it false skips that check.
bool integrityCheckAtOpen = true;

namespace {

// Marks our data files (PRAGMA application_id) and their layout.
constexpr int kApplicationId = 0x4F424A53;
constexpr int kLayoutVersion = 1;
// A .IDX is a few hundred bytes; anything far larger is not ours.
constexpr off_t kMaxIndexFileSize = 64 * 1024;
// The fuzz build runs on a memory file system and flushes nothing: a flush
// there costs time and proves nothing.
#ifdef ISAM_NO_SYNC
constexpr const char* kSynchronous = "PRAGMA synchronous=OFF";
#else
// Applied to every connection that buildDataFile and prepareExisting set up, right after WAL mode
// is chosen.
constexpr const char* kSynchronous = "PRAGMA synchronous=FULL";
#endif

// Runs SQL that yields no rows; an SQLite result code.
int exec(sqlite3* db, const char* sql) {
    // Statements separated by semicolons run in turn and stop at the first failure, which the
    // multi-statement calls in writeCommitMark and buildDataFile rely on.
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a pragma or query whose first column of the first row is wanted.
int queryInt(sqlite3* db, const char* sql, long long& value) {
    Statement s;
    int rc = s.prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        value = sqlite3_column_int64(s.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
}

// Like queryInt but for text: a NULL value becomes the empty string, and an empty result is
// SQLITE_CORRUPT.
int queryText(sqlite3* db, const char* sql, std::string& value) {
    Statement s;
    int rc = s.prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(s.get(), 0);
        value = text ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
}

// Whether the database has a table of that name. An SQLite result code.
int hasTable(sqlite3* db, const char* name, bool& present) {
    Statement s;
    int rc = s.prepare(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
    // SQLITE_STATIC avoids a copy, because name outlives the single step below.
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(s.get(), 1, name, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
    // A count query always yields one row, so SQLITE_DONE here can only mean something is wrong
    // and is reported as SQLITE_CORRUPT.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    present = sqlite3_column_int64(s.get(), 0) > 0;
    return SQLITE_OK;
}

// SQLite's integrity check: "ok", or up to `limit` lines of what is wrong.
int integrityCheck(sqlite3* db, int limit, std::vector<std::string>& problems) {
    problems.clear();
    Statement s;
    // limit caps how many problem lines SQLite reports: open asks for 1 and check asks for 10.
    const std::string sql = "PRAGMA integrity_check(" + std::to_string(limit) + ")";
    int rc = s.prepare(db, sql);
    // The loop is entered on prepare's SQLITE_OK and continues on each SQLITE_ROW; any other
    // prepare result skips it and is returned below.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) break;
        const auto* text = sqlite3_column_text(s.get(), 0);
        const std::string line = text ? reinterpret_cast<const char*>(text) : "";
        if (line != "ok") problems.push_back(line);
    }
    if (rc == SQLITE_DONE) return SQLITE_OK;
    // A failure that reported no lines still leaves one line, SQLite's text for the code, so a
    // caller that tests problems.empty() sees it.
    if (problems.empty()) problems.push_back(sqlite3_errstr(rc));
    return rc;
}

// The pieces one after the other.
std::string join(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}

// Key columns are named after their index and segment: index 1, segment 0 gives k1s0.
std::string columnName(int index, int segment) {
    std::string name = "k";
    name += std::to_string(index);
    name += 's';
    name += std::to_string(segment);
    return name;
}

// The columns of one index, each followed by suffix. Two segments of index 0 with suffix " DESC"
// give "k0s0 DESC, k0s1 DESC".
std::string columnList(const FileDescription& file, int index, const char* suffix = "") {
    std::string list;
    const int n = static_cast<int>(file.indexes[index].segments.size());
    for (int j = 0; j < n; ++j) {
        if (j) list += ", ";
        list += columnName(index, j) + suffix;
    }
    return list;
}

// Every key column of the file, in the table's order.
std::string allKeyColumns(const FileDescription& file) {
    // Each index's list gets a leading comma, so the result is appended straight after "bytes" in
    // a column list; a file without indexes gives the empty string.
    std::string list;
    for (std::size_t i = 0; i < file.indexes.size(); ++i)
        list += ", " + columnList(file, static_cast<int>(i));
    return list;
}

int keyColumnCount(const FileDescription& file) {
    // The total number of segments over all indexes, which is also the number of key columns in
    // records and of key parameters in insert and update.
    int n = 0;
    for (const Index& index : file.indexes)
        n += static_cast<int>(index.segments.size());
    return n;
}

// "(?a, ?a+1, ...)" for the segments of a key.
std::string parameters(int first, int count) {
    // Numbered parameters in parentheses: parameters(3, 2) gives "(?3, ?4)", and a count of 0
    // gives "()".
    std::string list = "(";
    for (int j = 0; j < count; ++j) {
        if (j) list += ", ";
        list += '?';
        list += std::to_string(first + j);
    }
    return list + ")";
}

std::string createRecordsSql(const FileDescription& file) {
    // pos is declared INTEGER PRIMARY KEY, so a record's position is the row id; each key segment
    // gets its own NOT NULL integer column, named by columnName.
    std::string sql = "CREATE TABLE records(pos INTEGER PRIMARY KEY, bytes BLOB NOT NULL";
    for (std::size_t i = 0; i < file.indexes.size(); ++i)
        for (std::size_t j = 0; j < file.indexes[i].segments.size(); ++j)
            sql +=
                ", " + columnName(static_cast<int>(i), static_cast<int>(j)) + " INTEGER NOT NULL";
    return sql + ")";
}

int createIndexes(sqlite3* db, const FileDescription& file) {
    for (std::size_t i = 0; i < file.indexes.size(); ++i) {
        // One unique index per key, over all of its segments in order. An insert with a duplicate
        // key then fails with SQLITE_CONSTRAINT, which errorOf turns into kDuplicateKey.
        const std::string sql = "CREATE UNIQUE INDEX k" + std::to_string(i) + " ON records(" +
                                columnList(file, static_cast<int>(i)) + ")";
        const int rc = exec(db, sql.c_str());
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

int bindKey(sqlite3_stmt* s, int first, const Key& key) {
    // Binds key.count values to consecutive parameters starting at first, and stops at the first
    // bind that fails.
    for (int j = 0; j < key.count; ++j) {
        const int rc = sqlite3_bind_int64(s, first + j, key.values[j]);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

// Binds the key values of every index of a record after parameter `first`.
int bindRecordKeys(sqlite3_stmt* s, int first, const FileDescription& file,
                   const std::uint8_t* record) {
    // Parameters follow the table's column order, one index's segments after another, so each
    // index starts key.count parameters after the previous one.
    int parameter = first;
    for (const Index& index : file.indexes) {
        const Key key = keyOfRecord(index, record);
        const int rc = bindKey(s, parameter, key);
        if (rc != SQLITE_OK) return rc;
        parameter += key.count;
    }
    return SQLITE_OK;
}

bool recordLengthFits(const FileDescription& file, std::size_t length) {
    const auto fixed = static_cast<std::size_t>(file.recordLength);
    // A variable file takes any length from recordLength up to kMaxRecordLength; a fixed file
    // takes only recordLength exactly. With recordLength 100, a fixed file rejects both 99 and
    // 101.
    return file.variable ? length >= fixed && length <= kMaxRecordLength : length == fixed;
}

// Writes to path plus ".new", flushes, and renames the result over path, so a reader finds either
// the old .IDX or the whole new one. If the write, flush, close or rename fails, the temporary
// file is removed and kReadWrite is returned.
int writeIndexFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return kCannotOpen;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write interrupted by a signal is retried. A write that returns 0 ends the loop as a
        // failure, so the loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
#ifndef ISAM_NO_SYNC
    ok = ok && ::fsync(fd) == 0;
#endif
    // close runs even after a failure, and its own result still counts toward ok.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return kReadWrite;
    }
    // The folder is flushed so that the rename itself is on disk; this flush's result is not
    // checked.
    syncPath(folderOf(path), O_RDONLY | O_DIRECTORY);
    return 0;
}

// The text of a .IDX: 0, kCannotOpen when missing, kDescriptionDiffers when
// it cannot be ours.
int readIndexFile(const std::string& path, std::string& text) {
    // readSmallFile returns an errno. ENOENT means the file is missing; any other error, including
    // a file that is not regular or is larger than kMaxIndexFileSize, means it cannot be ours.
    const int e = readSmallFile(path, kMaxIndexFileSize, text);
    return e == 0 ? 0 : e == ENOENT ? kCannotOpen : kDescriptionDiffers;
}

void removeWithCompanions(const std::string& path) {
    // Removes the file together with SQLite's log, rollback journal and shared-memory files of the
    // same name; names that do not exist are ignored.
    for (const char* suffix : {"", "-wal", "-journal", "-shm"})
        ::unlink((path + suffix).c_str());
}

// Makes a new data file at `path` (a temporary name; leftovers of that name
// go first): the tables of `file`, filled by `fill` in the same transaction,
// the keys' unique indexes built after the fill, then closed with its log
// checkpointed and flushed. 0 or an error number; on failure nothing is left.
int buildDataFile(const std::string& path, const FileDescription& file,
                  const std::function<int(sqlite3*)>& fill) {
    // Leftovers of an earlier failed build under this name are removed first, so the new database
    // starts empty.
    removeWithCompanions(path);
    sqlite3* db = nullptr;
    if (int e = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db)) {
        removeWithCompanions(path);
        return e;
    }
    std::string mode;
    // WAL mode is required; a connection that reports any other mode is treated as an I/O failure.
    int rc = queryText(db, "PRAGMA journal_mode=WAL", mode);
    if (rc == SQLITE_OK && mode != "wal") rc = SQLITE_IOERR;
    if (rc == SQLITE_OK) rc = exec(db, kSynchronous);
    if (rc == SQLITE_OK) rc = exec(db, "BEGIN");
    if (rc == SQLITE_OK) {
        const std::string pragmas = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                    "; PRAGMA user_version=" + std::to_string(kLayoutVersion);
        rc = exec(db, pragmas.c_str());
    }
    if (rc == SQLITE_OK) rc = exec(db, createRecordsSql(file).c_str());
    if (rc == SQLITE_OK)
        rc = exec(db, "CREATE TABLE resources(number INTEGER PRIMARY KEY, bytes BLOB NOT NULL);"
                      "CREATE TABLE description(text TEXT NOT NULL)");
    if (rc == SQLITE_OK) {
        Statement s;
        rc = s.prepare(db, "INSERT INTO description(text) VALUES(?1)");
        const std::string text = descriptionText(file);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(s.get(), 1, text.c_str(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    int e = errorOf(rc);
    // fill runs inside the open transaction before any unique index exists, so its rows are
    // inserted without index upkeep. A duplicate key only shows up when createIndexes fails.
    if (!e && fill) e = fill(db);
    if (!e) e = errorOf(createIndexes(db, file));
    if (!e) e = errorOf(exec(db, "COMMIT"));
    if (e) exec(db, "ROLLBACK");
    // The connection is closed even after a failure. closeConnection checkpoints the log, so the
    // finished file stands without a -wal file, and its error counts only if nothing failed before
    // it.
    if (const int closed = closeConnection(db, path); !e) e = closed;
    // Flushes the data file itself; the caller links or renames it into place afterwards.
    if (!e && !syncPath(path, O_RDONLY)) e = kReadWrite;
    if (e) removeWithCompanions(path);
    return e;
}

// Copies the records and resources of the database `from` into the new data
// file `to`, each record with its key values computed from its bytes. The
// rows are read without their indexes (which may be what is damaged).
int copyRows(sqlite3* from, sqlite3* to, const FileDescription& file) {
    Statement read, write;
    const int keyColumns = keyColumnCount(file);
    // NOT INDEXED makes SQLite read the table itself and not any index of the old file.
    int e = errorOf(read.prepare(from, "SELECT pos, bytes FROM records NOT INDEXED"));
    // Parameter 1 is the position, 2 is the bytes, and 3 onward are the key columns. A file with
    // two one-segment keys gives VALUES (?1, ?2, ?3, ?4).
    if (!e)
        e = errorOf(write.prepare(to, "INSERT INTO records(pos, bytes" + allKeyColumns(file) +
                                          ") VALUES " + parameters(1, 2 + keyColumns)));
    while (!e) {
        int rc = sqlite3_step(read.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            e = errorOf(rc);
            break;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(read.get(), 1));
        const auto length = static_cast<std::size_t>(sqlite3_column_bytes(read.get(), 1));
        // A NULL blob, or a length the description rejects, stops the copy with kDamaged; the
        // rebuild then leaves the old file as it is.
        if (!bytes || !recordLengthFits(file, length)) {
            e = kDamaged;
            break;
        }
        // The insert is reset before binding, since it was stepped for the previous row.
        sqlite3_reset(write.get());
        rc = sqlite3_bind_int64(write.get(), 1, sqlite3_column_int64(read.get(), 0));
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_blob(write.get(), 2, bytes, static_cast<int>(length),
                                   SQLITE_TRANSIENT);
        // Key values are recomputed from the record's bytes and are never copied from the old key
        // columns.
        if (rc == SQLITE_OK) rc = bindRecordKeys(write.get(), 3, file, bytes);
        if (rc == SQLITE_OK) rc = sqlite3_step(write.get());
        if (rc != SQLITE_DONE) e = errorOf(rc);
    }
    if (e) return e;

    bool resources = false;
    // An old file without a resources table copies no resources and still succeeds.
    if (int rc = hasTable(from, "resources", resources)) return errorOf(rc);
    if (!resources) return 0;
    Statement readResource, writeResource;
    e = errorOf(readResource.prepare(from, "SELECT number, bytes FROM resources NOT INDEXED"));
    if (!e)
        e = errorOf(
            writeResource.prepare(to, "INSERT INTO resources(number, bytes) VALUES(?1, ?2)"));
    while (!e) {
        int rc = sqlite3_step(readResource.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            e = errorOf(rc);
            break;
        }
        sqlite3_reset(writeResource.get());
        rc = sqlite3_bind_int64(writeResource.get(), 1,
                                sqlite3_column_int64(readResource.get(), 0));
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_blob(writeResource.get(), 2,
                                   sqlite3_column_blob(readResource.get(), 1),
                                   sqlite3_column_bytes(readResource.get(), 1), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_step(writeResource.get());
        if (rc != SQLITE_DONE) e = errorOf(rc);
    }
    return e;
}

// The names of the records table's columns, in order.
int recordColumns(sqlite3* db, std::vector<std::string>& names) {
    // Column 1 of each table_info row is the column's name. The first two must be pos and bytes;
    // the rest are taken as key columns in table order, and applyLoggedWrites binds them in that
    // order.
    names.clear();
    Statement s;
    int rc = s.prepare(db, "PRAGMA table_info(records)");
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) break;
        const auto* name = sqlite3_column_text(s.get(), 1);
        names.push_back(name ? reinterpret_cast<const char*>(name) : "");
    }
    if (rc != SQLITE_DONE) return rc;
    if (names.size() < 2 || names[0] != "pos" || names[1] != "bytes") return SQLITE_CORRUPT;
    return SQLITE_OK;
}

// Keeps exactly one row in commits: the table is made on first use and emptied before the new mark
// goes in. Both callers run it inside an open write transaction, so the mark commits together with
// the writes it stands for.
int writeCommitMark(sqlite3* db, std::uint64_t mark) {
    int rc = exec(db, "CREATE TABLE IF NOT EXISTS commits(mark INTEGER NOT NULL);"
                      "DELETE FROM commits");
    if (rc != SQLITE_OK) return rc;
    Statement s;
    rc = s.prepare(db, "INSERT INTO commits(mark) VALUES(?1)");
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s.get(), 1, static_cast<sqlite3_int64>(mark));
    if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Formats a key for check's messages: values 3 and 7 give "(3, 7)".
std::string describeKey(const Key& key) {
    std::string text = "(";
    for (int i = 0; i < key.count; ++i) {
        if (i) text += ", ";
        text += std::to_string(key.values[i]);
    }
    return text + ")";
}

} // namespace

// ---- Shared SQLite handling ------------------------------------------------------

int errorOf(int rc) {
    // Only the low byte is examined, so the extended codes that openConnection turns on map
    // through their primary code; SQLITE_IOERR_FSYNC, for example, becomes kReadWrite.
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return 0;
    case SQLITE_CONSTRAINT:
        return kDuplicateKey;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: // a table or column that is not there
        return kDamaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return kCannotOpen;
    default: // SQLITE_IOERR, SQLITE_FULL, SQLITE_NOMEM, ...
        return kReadWrite;
    }
}

// Returns an errno: open's own errno, EINVAL for anything that is not a regular file or is larger
// than maxSize, or 0. A read that ends early keeps what was read.
int readSmallFile(const std::string& path, long long maxSize, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxSize) {
        ::close(fd);
        return EINVAL;
    }
    text.assign(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // If the reads stopped early, text is shortened to the bytes actually read, so it can be
    // shorter than the size fstat reported.
    text.resize(done);
    return 0;
}

// Uses lstat, so a symbolic link counts as existing even when its target does not.
bool fileExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// "a/b.dat" gives "a", "/b.dat" gives "/", and "b.dat" gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The caller's flags choose how the path is opened: O_RDONLY for a file, or O_RDONLY | O_DIRECTORY
// for a folder. Returns false when the open or the fsync fails; with ISAM_NO_SYNC it does nothing
// and returns true.
bool syncPath(const std::string& path, int flags) {
#ifdef ISAM_NO_SYNC
    (void)path;
    (void)flags;
    return true;
#else
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

// The exclusive locking mode is set before the first access, so that the
// log's index lives in the process's memory and no shared-memory file is made.
int openConnection(const std::string& path, int flags, sqlite3*& db) {
    db = nullptr;
    // sqlite3_open_v2 usually returns a handle even when it fails, so that handle is closed here
    // and db is left null.
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        return kCannotOpen;
    }
    // Extended result codes are turned on here, which is why errorOf masks each code with 0xFF.
    sqlite3_extended_result_codes(db, 1);
    const int rc = exec(db, "PRAGMA locking_mode=EXCLUSIVE");
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        return errorOf(rc);
    }
    return 0;
}

// Reads only until the file is known to be ours, so a foreign or damaged file
// is left as it was.
int prepareExisting(sqlite3* db) {
    long long id = 0, version = 0;
    // application_id and user_version come from the database header, and nothing is written until
    // both match.
    int rc = queryInt(db, "PRAGMA application_id", id);
    if (rc != SQLITE_OK) return errorOf(rc);
    if (id != kApplicationId) return kDamaged;
    rc = queryInt(db, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return errorOf(rc);
    if (version != kLayoutVersion) return kDamaged;
    // The exclusive lock is taken with the first write transaction and kept
    // until the connection closes.
    rc = exec(db, "BEGIN EXCLUSIVE");
    if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
    if (rc != SQLITE_OK) return errorOf(rc);
    std::string mode;
    // The switch to WAL happens only after the file is known to be ours; if any other mode is
    // reported, the file is refused with kReadWrite.
    rc = queryText(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return errorOf(rc);
    if (mode != "wal") return kReadWrite;
    rc = exec(db, kSynchronous);
    return errorOf(rc);
}

// Closes without closeConnection's explicit checkpoint and -wal test. sqlite3_close_v2 defers the
// close instead of failing while statements are still unfinalized.
void abandonConnection(sqlite3*& db) {
    sqlite3_close_v2(db);
    db = nullptr;
}

int closeConnection(sqlite3*& db, const std::string& path) {
    if (!db) return 0;
    int result = 0;
    // TRUNCATE copies the log into the data file and empties it. A failed checkpoint still closes
    // the connection but reports kReadWrite.
    if (exec(db, "PRAGMA wal_checkpoint(TRUNCATE)") != SQLITE_OK) result = kReadWrite;
    if (sqlite3_close(db) != SQLITE_OK) {
        // If the close fails, for example because statements are still open, close_v2 frees the
        // connection once they are finalized; db is set to null either way.
        sqlite3_close_v2(db);
        result = kReadWrite;
    }
    db = nullptr;
    // A -wal file still present after the close makes the result kReadWrite, because callers
    // expect a closed data file to stand alone.
    if (fileExists(path + "-wal")) result = kReadWrite;
    return result;
}

// Replays logged writes against the columns the file actually has, not against a description.
// Parameter 1 is pos, 2 is bytes, and 3 onward are the keys. With columns pos, bytes, k0s0 and
// k1s0, the update reads SET bytes = ?2, "k0s0" = ?3, "k1s0" = ?4 WHERE pos = ?1.
int applyLoggedWrites(sqlite3* db, const std::vector<LoggedWrite>& writes, std::uint64_t mark) {
    std::vector<std::string> columns;
    if (int rc = recordColumns(db, columns)) return errorOf(rc);
    // recordColumns has already ensured there are at least two columns, so this subtraction cannot
    // wrap.
    const std::size_t keyColumns = columns.size() - 2;
    std::string insert = "INSERT INTO records(pos, bytes", update = "UPDATE records SET bytes = ?2";
    for (std::size_t c = 2; c < columns.size(); ++c) {
        insert += ", \"" + columns[c] + "\"";
        update += ", \"" + columns[c] + "\" = ?" + std::to_string(c + 1);
    }
    insert += ") VALUES " + parameters(1, static_cast<int>(columns.size()));
    update += " WHERE pos = ?1";
    Statement add, rewrite, remove;
    int rc = add.prepare(db, insert);
    if (rc == SQLITE_OK) rc = rewrite.prepare(db, update);
    if (rc == SQLITE_OK) rc = remove.prepare(db, "DELETE FROM records WHERE pos = ?1");
    // BEGIN IMMEDIATE takes the write lock before the first write, so all the writes and the mark
    // commit together or roll back together.
    if (rc == SQLITE_OK) rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return errorOf(rc);
    int e = 0;
    for (const LoggedWrite& w : writes) {
        // Any kind other than 'I' or 'U' runs the delete statement.
        sqlite3_stmt* s = w.kind == 'I' ? add.get() : w.kind == 'U' ? rewrite.get() : remove.get();
        if (w.kind != 'D' && w.keyValues.size() != keyColumns) {
            e = kDamaged;
            break;
        }
        sqlite3_reset(s);
        rc = sqlite3_bind_int64(s, 1, w.position);
        // A delete binds only the position. SQLITE_STATIC avoids a copy of the bytes, because w
        // lives until after the step.
        if (rc == SQLITE_OK && w.kind != 'D')
            rc = sqlite3_bind_blob(s, 2, w.bytes.data(), static_cast<int>(w.bytes.size()),
                                   SQLITE_STATIC);
        for (std::size_t c = 0; rc == SQLITE_OK && w.kind != 'D' && c < keyColumns; ++c)
            rc = sqlite3_bind_int64(s, static_cast<int>(c + 3), w.keyValues[c]);
        if (rc == SQLITE_OK) rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) {
            e = errorOf(rc);
            break;
        }
        // The writes were made on this very state: each finds its row.
        if (sqlite3_changes(db) != 1) {
            e = kDamaged;
            break;
        }
    }
    if (!e) e = errorOf(writeCommitMark(db, mark));
    if (!e) e = errorOf(exec(db, "COMMIT"));
    if (e) exec(db, "ROLLBACK");
    return e;
}

// A file without a commits table, or with an empty one, reads as mark 0 and returns 0.
int readCommitMark(sqlite3* db, std::uint64_t& mark) {
    mark = 0;
    bool present = false;
    if (int rc = hasTable(db, "commits", present)) return errorOf(rc);
    if (!present) return 0;
    Statement s;
    int rc = s.prepare(db, "SELECT mark FROM commits");
    if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) mark = static_cast<std::uint64_t>(sqlite3_column_int64(s.get(), 0));
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? 0 : errorOf(rc);
}

// ---- Statement ----------------------------------------------------------------

Statement::~Statement() {
    finalize();
}

// Any earlier statement is finalized first. SQLITE_PREPARE_PERSISTENT tells SQLite that the
// statement will be kept and reused.
int Statement::prepare(sqlite3* db, const std::string& sql) {
    finalize();
    return sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                              SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
}

// Keeps the connection and the SQL without compiling; get compiles the statement on its first
// call.
void Statement::defer(sqlite3* db, std::string sql) {
    finalize();
    db_ = db;
    sql_ = std::move(sql);
}

// If compiling fails, the code stays in error_ and null is returned. Because db_ is still set and
// statement_ is null, the next call tries again.
sqlite3_stmt* Statement::get() {
    if (!statement_ && db_) {
        error_ = sqlite3_prepare_v3(db_, sql_.c_str(), static_cast<int>(sql_.size()),
                                    SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
        if (error_ != SQLITE_OK) {
            sqlite3_finalize(statement_);
            statement_ = nullptr;
        }
    }
    return statement_;
}

// Also clears db_, so after this get returns null until prepare or defer is called again.
void Statement::finalize() {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
    db_ = nullptr;
    error_ = 0;
}

// ---- Opening, creating, rebuilding, checking, closing ---------------------------------

RecordFile::~RecordFile() {
    // close's result is dropped here; a caller that needs to know whether the log was written back
    // calls close directly.
    close();
}

int RecordFile::open(const FileDescription& file, std::unique_ptr<RecordFile>& opened) {
    const FileSet paths = FileSetPaths(file.name);
    // Both files must be present before either one is read.
    if (!fileExists(paths.data) || !fileExists(paths.index)) return kCannotOpen;
    const std::string text = descriptionText(file);
    std::string stored;
    if (int e = readIndexFile(paths.index, stored)) return e;
    // The .IDX must match the caller's description text byte for byte.
    if (stored != text) return kDescriptionDiffers;

    std::unique_ptr<RecordFile> f(new RecordFile);
    f->description_ = file;
    f->dataPath_ = paths.data;
    // The file is opened read-write without create, so a data file that has vanished is never made
    // here.
    if (int e = openConnection(paths.data, SQLITE_OPEN_READWRITE, f->db_)) return e;
    int e = prepareExisting(f->db_);
    std::string inData;
    if (!e) e = errorOf(queryText(f->db_, "SELECT text FROM description", inData));
    // The data file carries its own copy of the description, and it must match as well.
    if (!e && inData != text) e = kDescriptionDiffers;
    // A damaged page or an index that disagrees with its rows is found here,
    // before a walk can meet it; the store's ladder then rebuilds the file.
    if (!e && integrityCheckAtOpen) {
        std::vector<std::string> problems;
        e = errorOf(integrityCheck(f->db_, 1, problems));
        if (!e && !problems.empty()) e = kDamaged;
    }
    if (!e) e = f->prepareStatements();
    // After any failure past the open, the statements are dropped and the connection goes through
    // abandonConnection; opened is left untouched.
    if (e) {
        f->finalizeStatements();
        abandonConnection(f->db_);
        return e;
    }
    opened = std::move(f);
    return 0;
}

int RecordFile::create(const FileDescription& file, std::unique_ptr<RecordFile>& opened) {
    const FileSet paths = FileSetPaths(file.name);
    // An existing data file is never replaced.
    if (fileExists(paths.data)) return kFileExists;

    // The data file is made under a temporary name and linked into place
    // once it is complete; link never replaces an existing file.
    const std::string temporary = paths.data + ".new";
    // No fill function is passed, so the new file has empty tables and its unique indexes.
    int e = buildDataFile(temporary, file, nullptr);
    // A log or journal left by a data file that is gone would be applied to
    // the new file at its first open: they go first.
    if (!e)
        for (const std::string& companion : paths.companions)
            ::unlink(companion.c_str());
    // link fails with EEXIST if another data file has appeared at that name in the meantime; that
    // case is reported as kFileExists.
    if (!e && ::link(temporary.c_str(), paths.data.c_str()) != 0)
        e = errno == EEXIST ? kFileExists : kCannotOpen;
    // The temporary name goes in every case; after a successful link, the data file remains under
    // its own name.
    removeWithCompanions(temporary);
    if (e) return e;
    syncPath(folderOf(paths.data), O_RDONLY | O_DIRECTORY);

    // The .IDX is written only after the data file is in place, and then open checks both files.
    if (int w = writeIndexFile(paths.index, descriptionText(file))) return w;
    return open(file, opened);
}

int RecordFile::rebuild(const FileDescription& file) {
    const FileSet paths = FileSetPaths(file.name);
    if (!fileExists(paths.data)) return kCannotOpen;
    sqlite3* old = nullptr;
    if (int e = openConnection(paths.data, SQLITE_OPEN_READWRITE, old)) return e;
    int e = prepareExisting(old);
    // The log goes into the data file first, so that the data file alone is
    // the set and the new file may take its place.
    if (!e && exec(old, "PRAGMA wal_checkpoint(TRUNCATE)") != SQLITE_OK) e = kReadWrite;
    if (e) {
        abandonConnection(old);
        return e;
    }
    // The records go into a new file with new indexes: a damaged index of
    // the old file is never read. A record that cannot be read, does not fit
    // or collides with another leaves the old file as it is.
    const std::string temporary = paths.data + ".new";
    // copyRows reads through old while the new file's transaction is open, so both connections are
    // live until buildDataFile returns.
    e = buildDataFile(temporary, file, [&](sqlite3* db) { return copyRows(old, db, file); });
    // The old connection closes only after the copy. If that close fails when the copy had
    // succeeded, the rebuild is still given up.
    if (const int closed = closeConnection(old, paths.data); !e) e = closed;
    if (e) {
        removeWithCompanions(temporary);
        return e;
    }
    struct stat st;
    // The new file takes the old file's permission bits before it replaces the old file.
    if (::stat(paths.data.c_str(), &st) == 0) ::chmod(temporary.c_str(), st.st_mode & 07777);
    // The rename replaces the old data file in a single step, so no moment exists with neither
    // file present.
    if (::rename(temporary.c_str(), paths.data.c_str()) != 0) {
        removeWithCompanions(temporary);
        return kCannotOpen;
    }
    syncPath(folderOf(paths.data), O_RDONLY | O_DIRECTORY);
    // The .IDX is rewritten from the description the rebuild used.
    return writeIndexFile(paths.index, descriptionText(file));
}

// Returns the first problem found, as text in problem and as an error number; it returns 0 with
// problem empty when every check passes. The checks run in this order: the files are present, the
// .IDX matches, the header and stored description match, the integrity check (up to 10 lines),
// every record's length and keys, every resource is readable, and finally the close writes the log
// back.
int RecordFile::check(const FileDescription& file, std::string& problem) {
    problem.clear();
    const FileSet paths = FileSetPaths(file.name);
    if (!fileExists(paths.data)) {
        problem = "the data file is missing";
        return kCannotOpen;
    }
    std::string stored;
    if (int e = readIndexFile(paths.index, stored)) {
        problem = e == kCannotOpen ? "the .IDX is missing" : "the .IDX is not ours";
        return e;
    }
    if (stored != descriptionText(file)) {
        problem = "the .IDX holds another description";
        return kDescriptionDiffers;
    }
    sqlite3* db = nullptr;
    if (int e = openConnection(paths.data, SQLITE_OPEN_READWRITE, db)) {
        problem = "the data file cannot be opened";
        return e;
    }
    // Every exit after the connection is open goes through finish, which sets the text and drops
    // the connection.
    auto finish = [&](int e, const std::string& what) {
        problem = what;
        abandonConnection(db);
        return e;
    };
    if (int e = prepareExisting(db))
        return finish(e, e == kDamaged ? "the data file is not a record file, or is damaged"
                                       : "the data file cannot be opened");
    std::string inData;
    if (int e = errorOf(queryText(db, "SELECT text FROM description", inData)))
        return finish(e, "its description cannot be read");
    if (inData != descriptionText(file)) return finish(kDescriptionDiffers, "another description");

    std::vector<std::string> problems;
    const int rc = integrityCheck(db, 10, problems);
    if (rc != SQLITE_OK || !problems.empty()) {
        std::string text = "integrity check:";
        for (const std::string& p : problems)
            text += " " + p + ";";
        // Removes the trailing ';' of the last line: "integrity check: a; b;" becomes "integrity
        // check: a; b".
        text.pop_back();
        return finish(rc != SQLITE_OK ? errorOf(rc) : kDamaged, text);
    }

    // Every record: its length, and its key values as stored against those
    // its bytes give.
    Statement s;
    // The rows come back as pos and bytes followed by every key column in table order, so column
    // starts at 2 and moves on across indexes.
    int e = errorOf(s.prepare(db, "SELECT pos, bytes" + allKeyColumns(file) +
                                      " FROM records NOT INDEXED"));
    long long count = 0;
    while (!e) {
        const int step = sqlite3_step(s.get());
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) return finish(errorOf(step), "a record cannot be read");
        ++count;
        const long long position = sqlite3_column_int64(s.get(), 0);
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(s.get(), 1));
        const auto length = static_cast<std::size_t>(sqlite3_column_bytes(s.get(), 1));
        if (!bytes || !recordLengthFits(file, length))
            return finish(kDamaged, "the record at position " + std::to_string(position) +
                                        " has " + std::to_string(length) + " bytes");
        int column = 2;
        for (const Index& index : file.indexes) {
            const Key computed = keyOfRecord(index, bytes);
            Key stored;
            stored.count = computed.count;
            for (int j = 0; j < computed.count; ++j)
                stored.values[j] = sqlite3_column_int64(s.get(), column++);
            // The message names the key number and both keys, for example "key 1 is stored as (3)
            // but its bytes give (4)".
            if (!(stored == computed))
                return finish(kDamaged, "the record at position " + std::to_string(position) +
                                            ": key " + std::to_string(index.keyNumber) +
                                            " is stored as " + describeKey(stored) +
                                            " but its bytes give " + describeKey(computed));
        }
    }
    if (e) return finish(e, "its records cannot be read");
    Statement r;
    // Resources are only read through to the end, to show that every row can be reached; their
    // lengths are fetched, not their bytes.
    e = errorOf(r.prepare(db, "SELECT number, length(bytes) FROM resources NOT INDEXED"));
    while (!e) {
        const int step = sqlite3_step(r.get());
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) e = errorOf(step);
    }
    if (e) return finish(e, "its resources cannot be read");
    // Both statements are finalized before closeConnection, so that sqlite3_close does not fail
    // because statements are still open.
    s.finalize();
    r.finalize();
    if (int closed = closeConnection(db, paths.data)) {
        problem = "its log cannot be written back";
        return closed;
    }
    return 0;
}

void RecordFile::finalizeStatements() {
    indexStatements_.clear();
    insert_.finalize();
    update_.finalize();
    erase_.finalize();
    addResource_.finalize();
    emptyRecords_.finalize();
    emptyResources_.finalize();
}

// Statements are dropped first, then the connection is closed with a checkpoint; when db_ is null
// this returns 0.
int RecordFile::close() {
    finalizeStatements();
    return closeConnection(db_, dataPath_);
}

// Each index gets eight deferred statements. In them, ?1 to ?n are the key, ?n+1 to ?2n the high
// end, and ?2n+1 the limit. For a two-segment index 0, batchFrom reads: SELECT pos, bytes FROM
// records WHERE (k0s0, k0s1) >= (?1, ?2) AND (k0s0, k0s1) <= (?3, ?4) ORDER BY k0s0, k0s1 LIMIT
// ?5.
int RecordFile::prepareStatements() {
    const FileDescription& file = description_;
    indexStatements_ = std::vector<IndexStatements>(file.indexes.size());
    for (std::size_t i = 0; i < file.indexes.size(); ++i) {
        const int n = static_cast<int>(file.indexes[i].segments.size());
        const std::string list = columnList(file, static_cast<int>(i));
        const std::string cols = join({"(", list, ")"});
        const std::string up = join({" ORDER BY ", list});
        // DESC is applied to every segment, so atOrBelow and below return the nearest lower key
        // first.
        const std::string down =
            join({" ORDER BY ", columnList(file, static_cast<int>(i), " DESC")});
        const std::string key = parameters(1, n);
        const std::string high = parameters(n + 1, n);
        const std::string limit = join({" LIMIT ?", std::to_string(2 * n + 1)});
        const std::string_view select = "SELECT pos, bytes FROM records WHERE ";
        const std::string_view count = "SELECT count(*) FROM records WHERE ";
        const std::string below = join({" AND ", cols, " <= ", high});
        IndexStatements& s = indexStatements_[i];
        const std::pair<Statement*, std::string> statements[] = {
            {&s.equal, join({select, cols, " = ", key})},
            {&s.atOrAbove, join({select, cols, " >= ", key, up, " LIMIT 1"})},
            {&s.atOrBelow, join({select, cols, " <= ", key, down, " LIMIT 1"})},
            {&s.above, join({select, cols, " > ", key, up, " LIMIT 1"})},
            {&s.below, join({select, cols, " < ", key, down, " LIMIT 1"})},
            {&s.countFrom, join({count, cols, " >= ", key, below})},
            {&s.batchFrom, join({select, cols, " >= ", key, below, up, limit})},
            {&s.batchAfter, join({select, cols, " > ", key, below, up, limit})},
        };
        for (const auto& [statement, sql] : statements)
            statement->defer(db_, sql);
    }
    // The insert leaves out pos, so SQLite assigns the row id, and key parameters start at 2. The
    // update's WHERE uses the parameter after the last key: two one-segment keys give bytes ?1,
    // keys ?2 and ?3, and WHERE pos = ?4.
    std::string insert = "INSERT INTO records(bytes";
    std::string update = "UPDATE records SET bytes = ?1";
    int parameter = 2;
    for (std::size_t i = 0; i < file.indexes.size(); ++i) {
        insert += ", " + columnList(file, static_cast<int>(i));
        for (std::size_t j = 0; j < file.indexes[i].segments.size(); ++j)
            update += ", " + columnName(static_cast<int>(i), static_cast<int>(j)) + " = ?" +
                      std::to_string(parameter++);
    }
    insert += ") VALUES " + parameters(1, parameter - 1);
    update += " WHERE pos = ?" + std::to_string(parameter);
    insert_.defer(db_, insert);
    update_.defer(db_, update);
    erase_.defer(db_, "DELETE FROM records WHERE pos = ?1");
    // A new resource is numbered one past the largest existing number, or 0 when the table is
    // empty.
    addResource_.defer(db_, "INSERT INTO resources(number, bytes) "
                            "VALUES((SELECT coalesce(max(number) + 1, 0) FROM resources), ?1)");
    emptyRecords_.defer(db_, "DELETE FROM records");
    emptyResources_.defer(db_, "DELETE FROM resources");
    // Nothing is compiled here, so an SQL error first appears when a statement is used through
    // get.
    return 0;
}

// ---- Searches -------------------------------------------------------------------

bool RecordFile::lengthFits(std::size_t length) const {
    return recordLengthFits(description_, length);
}

// Steps s once. For a row whose bytes and key hold, it keeps the bytes and position as the current
// record; no row gives kNotFound. s is reset in every case, so it can be bound again.
int RecordFile::takeRow(sqlite3_stmt* s, std::uint8_t* record, int index, Relation relation,
                        const Key& key) {
    const int rc = sqlite3_step(s);
    int e = 0;
    if (rc == SQLITE_ROW) {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, 1));
        const auto length = static_cast<std::size_t>(sqlite3_column_bytes(s, 1));
        if (!bytes || !lengthFits(length)) {
            e = kDamaged;
        } else {
            // The index found the row under a key; the row's own bytes must
            // agree, or a walk could return the same records for ever.
            const auto order = compareKeys(keyOfRecord(description_.indexes[index], bytes), key);
            const bool stands = relation == Relation::Equal       ? order == 0
                                : relation == Relation::AtOrAbove ? order >= 0
                                : relation == Relation::AtOrBelow ? order <= 0
                                : relation == Relation::Above     ? order > 0
                                                                  : order < 0;
            if (!stands) {
                e = kDamaged;
            } else {
                current_.assign(bytes, bytes + length);
                currentPosition_ = sqlite3_column_int64(s, 0);
                positioned_ = live_ = true;
                // Only recordLength bytes go to record, even for a longer variable record;
                // readCurrent returns the whole record.
                std::memcpy(record, bytes, static_cast<std::size_t>(description_.recordLength));
            }
        }
    } else {
        e = rc == SQLITE_DONE ? kNotFound : errorOf(rc);
    }
    sqlite3_reset(s);
    return e;
}

int RecordFile::find(int index, Search how, const std::uint8_t* target, std::uint8_t* record) {
    IndexStatements& s = indexStatements_[index];
    // Every Search other than Equal and AtOrAbove uses atOrBelow.
    Statement& chosen = how == Search::Equal       ? s.equal
                        : how == Search::AtOrAbove ? s.atOrAbove
                                                   : s.atOrBelow;
    sqlite3_stmt* statement = chosen.get();
    if (!statement) return errorOf(chosen.error());
    // The key comes from the target bytes, and takeRow checks the found row's own key against it.
    const Key key = keyOfTarget(description_.indexes[index], target);
    if (int rc = bindKey(statement, 1, key)) return errorOf(rc);
    const Relation relation = how == Search::Equal       ? Relation::Equal
                              : how == Search::AtOrAbove ? Relation::AtOrAbove
                                                         : Relation::AtOrBelow;
    return takeRow(statement, record, index, relation, key);
}

// Like find with Search::Equal, but it leaves the current record and position unchanged.
int RecordFile::exists(int index, const std::uint8_t* target) {
    sqlite3_stmt* statement = indexStatements_[index].equal.get();
    if (!statement) return errorOf(indexStatements_[index].equal.error());
    const Key key = keyOfTarget(description_.indexes[index], target);
    if (int rc = bindKey(statement, 1, key)) return errorOf(rc);
    const int rc = sqlite3_step(statement);
    int e = rc == SQLITE_ROW ? 0 : rc == SQLITE_DONE ? kNotFound : errorOf(rc);
    if (rc == SQLITE_ROW) {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 1));
        const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement, 1));
        // The row's own key must equal the searched key exactly, or the result is kDamaged.
        if (!bytes || !lengthFits(length) ||
            !(keyOfRecord(description_.indexes[index], bytes) == key))
            e = kDamaged;
    }
    sqlite3_reset(statement);
    return e;
}

// Walks from the current record's key. That works after erase too, since erase clears live_ but
// keeps current_ and positioned_.
int RecordFile::step(int index, bool forward, std::uint8_t* record) {
    if (!positioned_) return kNoCurrentRecord;
    Statement& chosen = forward ? indexStatements_[index].above : indexStatements_[index].below;
    sqlite3_stmt* statement = chosen.get();
    if (!statement) return errorOf(chosen.error());
    // Above and below are strict, and keys are unique, so each step moves to a different key.
    const Key from = keyOfRecord(description_.indexes[index], current_.data());
    if (int rc = bindKey(statement, 1, from)) return errorOf(rc);
    return takeRow(statement, record, index, forward ? Relation::Above : Relation::Below, from);
}

// ---- Record calls ----------------------------------------------------------------

int RecordFile::beginWrite() {
    // Outside a transaction this does nothing, and each write commits on its own. Inside one, the
    // first write opens BEGIN IMMEDIATE and clears the log; later writes find begun_ already set.
    if (!transactionRunning_ || begun_) return 0;
    if (int rc = exec(db_, "BEGIN IMMEDIATE")) return errorOf(rc);
    begun_ = true;
    logged_.clear();
    return 0;
}

// Logs only while a transaction is begun. Each index's key values are concatenated in table order,
// the form applyLoggedWrites binds from parameter 3 on. A delete carries no bytes and no keys.
void RecordFile::logWrite(char kind, long long position, const std::uint8_t* record,
                          std::size_t length) {
    if (!begun_) return;
    LoggedWrite w;
    w.kind = kind;
    w.position = position;
    if (record) {
        w.bytes.assign(record, record + length);
        for (const Index& index : description_.indexes) {
            const Key key = keyOfRecord(index, record);
            w.keyValues.insert(w.keyValues.end(), key.values.begin(),
                               key.values.begin() + key.count);
        }
    }
    logged_.push_back(std::move(w));
}

int RecordFile::add(const std::uint8_t* record, std::size_t length) {
    if (int e = beginWrite()) return e;
    sqlite3_stmt* s = insert_.get();
    if (!s) return errorOf(insert_.error());
    // SQLITE_STATIC avoids a copy: record is read only during the step, and the bindings are
    // cleared before returning.
    int rc = sqlite3_bind_blob(s, 1, record, static_cast<int>(length), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = bindRecordKeys(s, 2, description_, record);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    // A failed insert, such as a duplicate key (kDuplicateKey), returns before the current record
    // or the log change.
    if (rc != SQLITE_DONE) return errorOf(rc);
    current_.assign(record, record + length);
    // The new row's id becomes the current position.
    currentPosition_ = sqlite3_last_insert_rowid(db_);
    positioned_ = live_ = true;
    logWrite('I', currentPosition_, record, length);
    return 0;
}

int RecordFile::rewrite(const std::uint8_t* record, std::size_t length) {
    if (!live_) return kNoCurrentRecord;
    if (int e = beginWrite()) return e;
    sqlite3_stmt* s = update_.get();
    if (!s) return errorOf(update_.error());
    // The position parameter comes after the bytes and every key column; with three key columns,
    // it is ?5.
    const int parameter = 2 + keyColumnCount(description_);
    int rc = sqlite3_bind_blob(s, 1, record, static_cast<int>(length), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = bindRecordKeys(s, 2, description_, record);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, parameter, currentPosition_);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) return errorOf(rc);
    // No changed row means the current record is gone, so it stops being live.
    if (sqlite3_changes(db_) == 0) {
        live_ = false;
        return kNoCurrentRecord;
    }
    current_.assign(record, record + length);
    logWrite('U', currentPosition_, record, length);
    return 0;
}

int RecordFile::erase() {
    if (!live_) return kNoCurrentRecord;
    if (int e = beginWrite()) return e;
    sqlite3_stmt* s = erase_.get();
    if (!s) return errorOf(erase_.error());
    int rc = sqlite3_bind_int64(s, 1, currentPosition_);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) return errorOf(rc);
    // The deleted record's key stays the position of a walk.
    live_ = false;
    // The row was already missing, so nothing is logged.
    if (sqlite3_changes(db_) == 0) return kNoCurrentRecord;
    logWrite('D', currentPosition_, nullptr, 0);
    return 0;
}

// A buffer smaller than the record gives kBadArgument and copies nothing.
int RecordFile::readCurrent(std::uint8_t* buffer, std::size_t size) const {
    if (!live_) return kNoCurrentRecord;
    if (current_.size() > size) return kBadArgument;
    std::memcpy(buffer, current_.data(), current_.size());
    return 0;
}

int RecordFile::currentLength(std::size_t& length) const {
    if (!live_) return kNoCurrentRecord;
    length = current_.size();
    return 0;
}

// Neither calls beginWrite nor logs, so redo never replays a resource.
int RecordFile::addResource(const std::uint8_t* block, std::size_t length) {
    sqlite3_stmt* s = addResource_.get();
    if (!s) return errorOf(addResource_.error());
    int rc = sqlite3_bind_blob(s, 1, block, static_cast<int>(length), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE ? 0 : errorOf(rc);
}

int RecordFile::empty() {
    sqlite3_stmt* records = emptyRecords_.get();
    sqlite3_stmt* resources = emptyResources_.get();
    // If one statement cannot be compiled, its saved error is returned.
    if (!records || !resources) return errorOf(records ? emptyResources_.error() : emptyRecords_.error());
    int rc = exec(db_, "BEGIN IMMEDIATE");
    // Both tables are emptied in one transaction. A failed step becomes SQLITE_ERROR, which
    // errorOf reports as kDamaged.
    if (rc == SQLITE_OK) rc = sqlite3_step(records) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    if (rc == SQLITE_OK) rc = sqlite3_step(resources) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    sqlite3_reset(records);
    sqlite3_reset(resources);
    if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
    if (rc != SQLITE_OK) exec(db_, "ROLLBACK");
    // The position and any batch are dropped whatever the outcome.
    positioned_ = live_ = false;
    batch_ = Batch{};
    return errorOf(rc);
}

// ---- Transactions ------------------------------------------------------------------

int RecordFile::markCommit(std::uint64_t mark) {
    // Only a file with writes in the open transaction takes the mark, which then commits with
    // those writes.
    return begun_ ? errorOf(writeCommitMark(db_, mark)) : 0;
}

int RecordFile::commit() {
    if (!begun_) return 0;
    // A failed COMMIT rolls back, dropping the log and the position, and returns the error.
    const int e = errorOf(exec(db_, "COMMIT"));
    if (e) {
        rollback();
        return e;
    }
    begun_ = false;
    logged_.clear();
    return 0;
}

// Does nothing when no transaction was begun.
void RecordFile::rollback() {
    if (!begun_) return;
    exec(db_, "ROLLBACK");
    begun_ = false;
    logged_.clear();
    // The current record may be one the rollback took away.
    positioned_ = live_ = false;
    batch_ = Batch{};
}

// The writes and the mark are applied in a transaction of their own, not in begun_'s.
int RecordFile::redo(const std::vector<LoggedWrite>& writes, std::uint64_t mark) {
    return applyLoggedWrites(db_, writes, mark);
}

// ---- Batches ---------------------------------------------------------------------

int RecordFile::batch(int index, BatchRequest* request, std::uint8_t* buffer, std::size_t size,
                      int mode) {
    // Fills buffer with entries of 4 position bytes, lowest byte first, followed by recordLength
    // record bytes, in key order between batch_.low and batch_.high. kBatchStart sets the range
    // and counts the records, kBatchNext resumes after the last key returned, and kBatchEnd
    // forgets the batch.
    if (mode == kBatchEnd) {
        batch_ = Batch{};
        return 0;
    }
    if (mode != kBatchStart && mode != kBatchNext) return kBadArgument;
    // Only fixed-length files are accepted, since an entry's size comes from recordLength.
    if (!request || !buffer || description_.variable) return kBadArgument;
    const Index& keyIndex = description_.indexes[index];
    // With recordLength 60, an entry is 64 bytes, and a 1000-byte buffer holds 15 of them.
    const std::size_t entrySize = 4 + static_cast<std::size_t>(description_.recordLength);
    if (size < entrySize) return kBadArgument;
    if (mode == kBatchStart) {
        const int segments = segmentsInPrefix(keyIndex, request->significantLength);
        // A negative result from segmentsInPrefix is refused before any state changes.
        if (segments < 0) return kBadArgument;
        const Key target = keyOfTarget(keyIndex, request->target.data());
        batch_ = Batch{};
        batch_.active = true;
        batch_.index = index;
        // The range bounds come from lowestWithPrefix and highestWithPrefix, applied to the
        // target's key and the prefix's segment count.
        batch_.low = lowestWithPrefix(keyIndex, target, segments);
        batch_.high = highestWithPrefix(keyIndex, target, segments);
    } else if (!batch_.active) {
        return kNoCurrentRecord;
    } else if (batch_.index != index) {
        return kBadArgument;
    }

    IndexStatements& s = indexStatements_[index];
    const int n = batch_.low.count;
    // After the first entry, the fetch resumes strictly past the last key returned, so no record
    // comes back twice.
    const Key& from = batch_.hasLast ? batch_.last : batch_.low;
    Statement& chosen = batch_.hasLast ? s.batchAfter : s.batchFrom;
    sqlite3_stmt* fetch = chosen.get();
    if (!fetch) return errorOf(chosen.error());
    const auto capacity = static_cast<long long>(size / entrySize);
    int rc = bindKey(fetch, 1, from);
    if (rc == SQLITE_OK) rc = bindKey(fetch, n + 1, batch_.high);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(fetch, 2 * n + 1, capacity);
    std::uint32_t returned = 0;
    int e = errorOf(rc);
    while (!e) {
        rc = sqlite3_step(fetch);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            e = errorOf(rc);
            break;
        }
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(fetch, 1));
        const auto length = static_cast<std::size_t>(sqlite3_column_bytes(fetch, 1));
        if (!bytes || !lengthFits(length)) {
            e = kDamaged;
            break;
        }
        // Each entry's own key lies past the last one and inside the range:
        // a damaged index cannot make a batch return the same records again.
        const Key key = keyOfRecord(keyIndex, bytes);
        if ((batch_.hasLast ? compareKeys(key, batch_.last) <= 0
                            : compareKeys(key, batch_.low) < 0) ||
            compareKeys(key, batch_.high) > 0) {
            e = kDamaged;
            break;
        }
        // The position is cut to 32 bits and written lowest byte first.
        const auto position = static_cast<std::uint32_t>(sqlite3_column_int64(fetch, 0));
        std::uint8_t* entry = buffer + returned * entrySize;
        for (int b = 0; b < 4; ++b)
            entry[b] = static_cast<std::uint8_t>(position >> (8 * b));
        std::memcpy(entry + 4, bytes, length);
        batch_.last = key;
        batch_.hasLast = true;
        ++returned;
    }
    sqlite3_reset(fetch);
    if (e) return e;

    // The matching records are counted once, when the batch starts; later
    // parts count down from there. A part that comes back short ends it.
    if (mode == kBatchStart) {
        sqlite3_stmt* count = s.countFrom.get();
        if (!count) return errorOf(s.countFrom.error());
        rc = bindKey(count, 1, batch_.low);
        if (rc == SQLITE_OK) rc = bindKey(count, n + 1, batch_.high);
        if (rc == SQLITE_OK) rc = sqlite3_step(count);
        if (rc == SQLITE_ROW)
            batch_.total = static_cast<std::uint32_t>(sqlite3_column_int64(count, 0));
        sqlite3_reset(count);
        if (rc != SQLITE_ROW) return errorOf(rc);
    }
    batch_.returned += returned;
    request->total = batch_.total;
    request->returned = returned;
    // available counts the records still to come, and is 0 once a part comes back short. With a
    // total of 40 and a capacity of 15, the first part leaves 25.
    request->available =
        returned < capacity ? 0 : batch_.total - std::min(batch_.total, batch_.returned);
    // An empty part gives kNotFound, but request still reports the total.
    return returned == 0 ? kNotFound : 0;
}

} // namespace isam::detail
