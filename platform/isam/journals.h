// The journals of a folder (fileSets.h): the lock a program holds on the
// folder while it works there, and the commit journal of a transaction over
// several files.
#pragma once

#include "isam/recordFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace isam::detail {

// An advisory lock (flock) on a folder, taken without waiting. A folder that
// cannot be opened is not locked and counts as free.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Another process holds the lock.
    bool busy() const { return busy_; }

  private:
    int fd_ = -1;
    bool busy_ = false;
};

// One file's part of a transaction: its data file's name in the folder and
// its writes in order.
struct JournalPart {
    std::string name;
    std::vector<LoggedWrite> writes;
};

// Writes the commit journal of the folder (whole or not at all) and flushes
// it. 0 or kReadWrite.
int writeCommitJournal(const std::string& folder, std::uint64_t mark,
                       const std::vector<JournalPart>& parts);
// Removes it once every file holds the transaction.
void removeCommitJournal(const std::string& folder);

// A test's seam into a commit over several files: called when every file's
// transaction holds the commit mark ("marked"), after the journal is written
// ("journal"), after each file's commit ("commit 1", "commit 2",
// ...) and after the journal is removed ("done"). Null in the programs.
extern std::function<void(const std::string& step)> commitStepHook;

// RecoverFolder without its error number kept for LastError.
int recoverFolder(const std::string& folder);
// RecoverFolder for a caller that holds the folder's lock.
int recoverFolderLocked(const std::string& folder);

// The journal texts, for the tests of their reading.
std::string commitJournalText(std::uint64_t mark, const std::vector<JournalPart>& parts);
bool parseCommitJournal(const std::string& text, std::uint64_t& mark,
                        std::vector<JournalPart>& parts);

} // namespace isam::detail
