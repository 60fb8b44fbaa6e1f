// One open file set: the SQLite connection of its data file, the prepared
// statements of its keys, its current record, its batch and its part of a
// transaction. Also the pieces of SQLite handling that the journals share.
#pragma once

#include "isam/fileDescription.h"
#include "isam/isam.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace isam::detail {

// Whether OPNIFIL runs SQLite's integrity check on the data file (true). Only
// the benchmark that measures the check's cost turns it off.
extern bool integrityCheckAtOpen;

// A prepared statement, finalized when destroyed.
class Statement {
  public:
    Statement() = default;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // An SQLite result code.
    int prepare(sqlite3* db, const std::string& sql);
    // Keeps the SQL to prepare it at its first use: a file opens without
    // preparing what it will not use.
    void defer(sqlite3* db, std::string sql);
    // The statement, prepared when it was deferred; null when that failed
    // (error() says why).
    sqlite3_stmt* get();
    int error() const { return error_; }
    void finalize();

  private:
    sqlite3_stmt* statement_ = nullptr;
    sqlite3* db_ = nullptr;
    std::string sql_;
    int error_ = 0;
};

// One record write made inside a transaction, as the commit journal keeps it:
// 'I' (insert), 'U' (update) or 'D' (delete) of the row at `position`, with
// the record bytes and the key columns' values in the table's column order
// (none for a delete).
struct LoggedWrite {
    char kind = 'D';
    long long position = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<std::int64_t> keyValues;
    bool operator==(const LoggedWrite&) const = default;
};

// ---- Shared SQLite handling ---------------------------------------------------

// The layer's error number of an SQLite result code (0 for OK, ROW, DONE).
int errorOf(int rc);
// Opens a connection in exclusive locking mode. 0 or an error number.
int openConnection(const std::string& path, int flags, sqlite3*& db);
// Checks that an existing database is one of ours, takes its lock and sets
// its journal. 0 or an error number; a foreign file is left as it was.
int prepareExisting(sqlite3* db);
// Closes a connection, checkpointing its log into the data file. 0, or
// kReadWrite when the log stays behind.
int closeConnection(sqlite3*& db, const std::string& path);
// Closes a connection without looking at the outcome.
void abandonConnection(sqlite3*& db);
// Flushes a file (flags O_RDONLY) or a folder (O_RDONLY | O_DIRECTORY).
bool syncPath(const std::string& path, int flags);
std::string folderOf(const std::string& path);
// Reads a whole regular file of at most maxSize bytes. 0, errno of the open
// (ENOENT when missing), or EINVAL for another kind of file or a larger one.
int readSmallFile(const std::string& path, long long maxSize, std::string& text);
bool fileExists(const std::string& path);

// Applies a transaction's logged writes to a data file in one SQLite
// transaction, with the commit mark; 0 or an error number (nothing applied).
int applyLoggedWrites(sqlite3* db, const std::vector<LoggedWrite>& writes, std::uint64_t mark);
// The commit mark a data file holds, 0 when it has none. 0 or an error number.
int readCommitMark(sqlite3* db, std::uint64_t& mark);

// Deletes every record and resource of the open file of that number and
// forgets its current record and batch, in one commit: the model fuzz
// target's way to start each input from empty files without a close and an
// open. 0 or an error number (kBadArgument when no such file is open or a
// transaction runs).
int emptyOpenFile(int dataFileNumber);

enum class Search { Equal, AtOrAbove, AtOrBelow };

class RecordFile {
  public:
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // The file operations; each answers 0 or an error number of isam.h.
    static int open(const FileDescription& file, std::unique_ptr<RecordFile>& opened);
    static int create(const FileDescription& file, std::unique_ptr<RecordFile>& opened);
    static int rebuild(const FileDescription& file);
    // The thorough check of a closed set; `problem` says what is wrong.
    static int check(const FileDescription& file, std::string& problem);
    int close();

    const FileDescription& description() const { return description_; }
    const std::string& dataPath() const { return dataPath_; }

    // Searches by the key at `index` (0-based among the file's keys). A row
    // whose key does not stand where the search found it answers kDamaged.
    int find(int index, Search how, const std::uint8_t* target, std::uint8_t* record);
    int exists(int index, const std::uint8_t* target);
    int step(int index, bool forward, std::uint8_t* record);

    // Record calls on the current record; length is the whole record.
    int add(const std::uint8_t* record, std::size_t length);
    int rewrite(const std::uint8_t* record, std::size_t length);
    int erase();
    int readCurrent(std::uint8_t* buffer, std::size_t size) const;
    int currentLength(std::size_t& length) const;

    int addResource(const std::uint8_t* block, std::size_t length);
    int empty();
    int batch(int index, BatchRequest* request, std::uint8_t* buffer, std::size_t size, int mode);

    // ---- Transactions ----
    // While a transaction runs, the first write begins this file's SQLite
    // transaction and every write is logged; nothing is committed until
    // commit().
    void setTransaction(bool running) { transactionRunning_ = running; }
    bool written() const { return begun_; }
    const std::vector<LoggedWrite>& loggedWrites() const { return logged_; }
    // Writes the commit mark into the open transaction.
    int markCommit(std::uint64_t mark);
    // Commits this file's part; on failure it is rolled back.
    int commit();
    // Rolls this file's part back; the current record is forgotten.
    void rollback();
    // Applies logged writes again in a transaction of their own (the part of
    // a transaction whose commit failed).
    int redo(const std::vector<LoggedWrite>& writes, std::uint64_t mark);

  private:
    struct IndexStatements {
        Statement equal, atOrAbove, atOrBelow, above, below;
        Statement countFrom, batchFrom, batchAfter;
    };
    struct Batch {
        bool active = false;
        int index = 0;
        Key low, high, last;
        bool hasLast = false;
        std::uint32_t total = 0;    // matching records when the batch started
        std::uint32_t returned = 0; // entries returned so far
    };
    // Where a row found by a search must stand against the search's key.
    enum class Relation { Equal, AtOrAbove, AtOrBelow, Above, Below };

    RecordFile() = default;
    int prepareStatements();
    void finalizeStatements();
    // Steps a statement that yields (pos, bytes), checks that the row's key
    // stands in `relation` to `key` in index `index`, and makes the row current.
    int takeRow(sqlite3_stmt* statement, std::uint8_t* record, int index, Relation relation,
                const Key& key);
    bool lengthFits(std::size_t length) const;
    int beginWrite();
    void logWrite(char kind, long long position, const std::uint8_t* record, std::size_t length);

    FileDescription description_;
    std::string dataPath_;
    sqlite3* db_ = nullptr;
    std::vector<IndexStatements> indexStatements_;
    Statement insert_, update_, erase_, addResource_, emptyRecords_, emptyResources_;

    // The current record: the bytes last found, added or rewritten. While
    // `positioned_` its keys are where walks go on from; `live_` says the
    // record still exists.
    std::vector<std::uint8_t> current_;
    long long currentPosition_ = 0;
    bool positioned_ = false;
    bool live_ = false;
    Batch batch_;

    bool transactionRunning_ = false;
    bool begun_ = false;
    std::vector<LoggedWrite> logged_;
};

} // namespace isam::detail
