// Replacing the files of record sets all at once, and completing what a
// killed program left unfinished in a folder.
//
// A replacement (the setup program's reset of the user database) swaps a
// group of live files for new copies that lie ready beside them. Before the
// first rename a journal naming every file (".isam-replace" in the folder) is
// written and flushed; it is removed last. A program killed at any moment
// leaves the journal, and RecoverFolder then rolls the replacement forward
// when every new copy is there (waiting under its own name or already in
// place), else back: the folder holds the old files or the new ones, never a
// mix of both.
//
// A transaction over several files (isam::Transaction) commits each file in
// turn; before the first commit it writes a journal (".isam-commit") with
// every file's writes and a commit mark that each file's own commit also
// stores. RecoverFolder applies the writes again to each file whose mark is
// missing, so a killed program leaves all of the transaction or none of it.
//
// OPNIFIL, CREIFIL and RBLIFIL run RecoverFolder on the set's folder first,
// so no program of ours opens a half-replaced store. A program that works on
// a folder takes an advisory lock on it (flock); RecoverFolder answers
// kCannotOpen while another process holds it.
//
//   std::vector<isam::FileReplacement> files = {{"/db/ID.DAT", "/db/.ID.DAT.new",
//                                                {"/db/ID.DAT-wal"}}, ...};
//   isam::ReplaceResult r = isam::ReplaceFiles(files, ".old");
//   if (r.error) { /* errno r.error at r.file; every live file as it was */ }
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace isam {

// One live file and the new copy that replaces it. Companions are files that
// belong to the live file and must not outlive it (a data file's "-wal",
// "-journal", "-shm"): they are moved away with it and not replaced. All
// paths lie in one folder; names may not hold a tab or a line end.
struct FileReplacement {
    std::string live;
    std::string incoming;
    std::vector<std::string> companions;
};

struct ReplaceResult {
    int error = 0;    // errno of the step that failed; 0 when every file was replaced
    std::string file; // the live file (or folder) concerned
};

using RenameCall = std::function<int(const char* from, const char* to)>;

// The journal names in a folder.
inline constexpr const char* kReplaceJournalName = ".isam-replace";
inline constexpr const char* kCommitJournalName = ".isam-commit";

// Replaces every live file with its incoming copy, in order: first the
// unfinished work of the folder is completed (RecoverFolder), then the
// journal is written, then for each file its companions and the live file are
// renamed aside (their name + asideSuffix) and the incoming copy renamed into
// place; the set-aside files and the journal are removed at the end. Every
// rename goes through `rename` (tests stop or fail it). A failure puts every
// file back as it was (the incoming copies are deleted) and answers the errno
// and file; so does a missing incoming copy (ENOENT) before anything moves.
ReplaceResult ReplaceFiles(const std::vector<FileReplacement>& files,
                           const std::string& asideSuffix, const RenameCall& rename = nullptr);

// Completes or rolls back what a killed program left in `folder` (both
// journals above). 0 when nothing is left unfinished (also for a folder that
// does not exist); kCannotOpen while another process works on the folder or
// holds a file of the transaction; kDamaged when a journal cannot be read;
// kReadWrite when a step failed (the journal then stays for the next try).
int RecoverFolder(const std::string& folder);

} // namespace isam
