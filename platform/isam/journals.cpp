/*
 * Keeps changes that span several files whole across a killed program: a journal is written into
 * the set's folder before anything moves, and recovery finishes or undoes the work from it. The
 * replacement journal, written by ReplaceFiles, lists each live file, its incoming copy, its
 * set-aside name and its companions before any rename. The commit journal lists a commit mark and
 * every logged write of each data file in a transaction. recoverFolder takes an exclusive flock on
 * the folder and settles a replacement before it applies the commit journal, so the commit only
 * touches files that stand. Both journals are line-based text, written whole and removed only once
 * their work is done.
 */
#include "isam/journals.h"

#include "isam/fileSets.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

namespace isam::detail {

std::function<void(const std::string& step)> commitStepHook;

namespace {

// The longest journal we read: a transaction of many thousand writes.
constexpr long long kMaxJournalSize = 256 * 1024 * 1024;

std::string pathIn(const std::string& folder, const std::string& name) {
    // The root folder is special-cased so "/" and "X" give "/X" rather than "//X"; any other
    // folder gets one slash added, "data" and "X" giving "data/X".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Answers the last path component, or the whole path when it has no slash: "a/b/C.DAT" gives
// "C.DAT".
std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Names go into tab-separated, newline-ended journal lines and are joined to the folder, so a tab,
// newline, carriage return or slash would break the format or leave the folder; "." and ".." would
// name the folder itself or its parent.
bool usableName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\t\n\r") == std::string_view::npos;
}

// Writes a journal whole: a temporary file, flushed, renamed into place, the
// folder flushed. 0 or an errno.
int writeJournal(const std::string& folder, const char* name, const std::string& text) {
    const std::string path = pathIn(folder, name);
    // The text is built under a ".new" name, so the journal's own name only ever holds a complete
    // journal.
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    std::size_t done = 0;
    int error = 0;
    while (!error && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write interrupted by a signal is retried; a short write loops for the rest; a write of
        // zero bytes is taken as EIO so the loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : EIO;
        else done += static_cast<std::size_t>(n);
    }
#ifndef ISAM_NO_SYNC
    if (!error && ::fsync(fd) != 0) error = errno;
#endif
    if (::close(fd) != 0 && !error) error = errno;
    // The rename makes the whole journal appear at once; it only runs after the flush and close
    // succeeded.
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    // Flushing the folder makes the rename itself durable, so the journal exists on disk before
    // any step it guards.
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    return 0;
}

// Removes a journal once its work is done, and makes that durable.
void removeJournal(const std::string& folder, const char* name) {
    ::unlink(pathIn(folder, name).c_str());
    ::unlink((pathIn(folder, name) + ".new").c_str());
    // Removes a stale ".new" as well, so a journal interrupted while being written does not
    // linger.
    syncPath(folder, O_RDONLY | O_DIRECTORY);
}

// The lines of a text, without their ends; false when the last line has no
// end (a journal is written whole, so that means it is not one of ours).
bool splitLines(std::string_view text, std::vector<std::string_view>& lines) {
    lines.clear();
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) return false;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return true;
}

// Always answers at least one field: "" gives one empty field, "a\tb\t" gives "a", "b" and "".
std::vector<std::string_view> fields(std::string_view line, char separator) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto at = line.find(separator);
        out.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return out;
        line.remove_prefix(at + 1);
    }
}

template <typename Number> bool readNumber(std::string_view text, Number& value) {
    // Succeeds only when the whole, non-empty text is one number: "12x", " 12" and, for an
    // unsigned type, "-1" are refused.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

constexpr char kHex[] = "0123456789abcdef";

// Two lowercase digits per byte, high nibble first: bytes 0x0a 0xff give "0aff".
std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

// The exact inverse of hexOf: odd lengths and uppercase or other characters are refused, so "0AFF"
// fails while "0aff" gives 0x0a 0xff.
bool bytesOfHex(std::string_view text, std::vector<std::uint8_t>& bytes) {
    if (text.size() % 2) return false;
    bytes.clear();
    bytes.reserve(text.size() / 2);
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return true;
}

// ---- The replacement journal --------------------------------------------------

// A file of a replacement, as the journal names it (names in the folder).
struct Replaced {
    // Taken at journal time, so recovery knows whether a file was set aside or the live name was
    // free before the replacement.
    bool existed = false; // the live file existed when the journal was written
    std::string live, incoming, aside;
    struct Companion {
        bool existed = false;
        std::string name, aside;
    };
    std::vector<Companion> companions;
};

std::string replaceJournalText(const std::vector<Replaced>& files) {
    // Format: a version line, one "file <0|1>\t<live>\t<incoming>\t<aside>" line per file, each
    // followed by its "companion <0|1>\t<name>\t<aside>" lines, then "end".
    std::string text = "isam-replace 1\n";
    for (const Replaced& f : files) {
        text += std::string("file ") + (f.existed ? "1" : "0") + "\t" + f.live + "\t" +
                f.incoming + "\t" + f.aside + "\n";
        for (const Replaced::Companion& c : f.companions)
            text += std::string("companion ") + (c.existed ? "1" : "0") + "\t" + c.name + "\t" +
                    c.aside + "\n";
    }
    return text + "end\n";
}

bool parseReplaceJournal(const std::string& text, std::vector<Replaced>& files) {
    files.clear();
    std::vector<std::string_view> lines;
    // A journal without its "end" line or final newline was cut short and is refused as a whole.
    if (!splitLines(text, lines) || lines.size() < 2 || lines.front() != "isam-replace 1" ||
        lines.back() != "end")
        return false;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const bool file = line.starts_with("file ");
        if (!file && !line.starts_with("companion ")) return false;
        const auto f = fields(line.substr(file ? 5 : 10), '\t');
        if (f.size() != (file ? 4u : 3u) || (f[0] != "0" && f[0] != "1")) return false;
        for (std::size_t k = 1; k < f.size(); ++k)
            if (!usableName(f[k])) return false;
        if (file) {
            files.push_back({f[0] == "1", std::string(f[1]), std::string(f[2]), std::string(f[3]),
                             {}});
        } else {
            // A companion line belongs to the file line before it, so one before any file line is
            // refused.
            if (files.empty()) return false;
            files.back().companions.push_back({f[0] == "1", std::string(f[1]), std::string(f[2])});
        }
    }
    return !files.empty();
}

// Where one file of a replacement stands.
struct Standing {
    bool incoming, live, aside;
    bool newInPlace; // the new copy has taken the live name
    bool newThere() const { return incoming || newInPlace; }
};

// Derived only from which of the three names exist now, so it works after a kill at any point of
// the rename sequence.
Standing standingOf(const std::string& folder, const Replaced& f) {
    Standing s;
    s.incoming = fileExists(pathIn(folder, f.incoming));
    s.live = fileExists(pathIn(folder, f.live));
    s.aside = fileExists(pathIn(folder, f.aside));
    // An incoming copy leaves its name only by the rename into place, which
    // comes after the old file was set aside.
    s.newInPlace = !s.incoming && s.live && (!f.existed || s.aside);
    return s;
}

// Finishes a replacement whose new copies are all there: each waiting copy
// takes its live name (the old file's companions go first), then the
// set-aside files go. False when a step failed.
bool rollForward(const std::string& folder, const std::vector<Replaced>& files,
                 const RenameCall& rename) {
    bool ok = true;
    for (const Replaced& f : files) {
        // A file whose incoming copy is gone already stands in place and is skipped, which makes a
        // repeated roll forward harmless.
        if (!fileExists(pathIn(folder, f.incoming))) continue;
        for (const Replaced::Companion& c : f.companions) {
            const std::string path = pathIn(folder, c.name);
            // The old file's companions still under their own names, such as a write-ahead log,
            // are deleted before the new copy takes the live name, so they cannot be applied to
            // it.
            if (fileExists(path) && ::unlink(path.c_str()) != 0) ok = false;
        }
        const std::string to = pathIn(folder, f.live);
        if (rename(pathIn(folder, f.incoming).c_str(), to.c_str()) != 0) ok = false;
    }
    // The set-aside files are deleted only after every rename succeeded and the folder is flushed,
    // so a failure keeps the old files for a roll back.
    if (!ok) return false;
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    for (const Replaced& f : files) {
        ::unlink(pathIn(folder, f.aside).c_str());
        for (const Replaced::Companion& c : f.companions)
            ::unlink(pathIn(folder, c.aside).c_str());
    }
    return true;
}

// Undoes a replacement, last file first: a new copy in place goes (the old
// file comes back from aside, or the name is freed when there was none), a
// set-aside file or companion returns, the incoming copies are deleted.
// False when a step failed.
bool rollBack(const std::string& folder, const std::vector<Replaced>& files,
              const RenameCall& rename) {
    bool ok = true;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const Replaced& f = *it;
        const Standing s = standingOf(folder, f);
        const std::string live = pathIn(folder, f.live), aside = pathIn(folder, f.aside);
        // Each step is tried even after an earlier one failed, because the rename or unlink is
        // evaluated before the "&& ok".
        if (s.newInPlace) {
            if (f.existed) ok = rename(aside.c_str(), live.c_str()) == 0 && ok;
            else ok = ::unlink(live.c_str()) == 0 && ok;
        } else if (!s.live && s.aside) {
            ok = rename(aside.c_str(), live.c_str()) == 0 && ok;
        }
        for (const Replaced::Companion& c : f.companions) {
            const std::string path = pathIn(folder, c.name), set = pathIn(folder, c.aside);
            // A companion returns only when its name is free, so one that a later writer created
            // is not overwritten.
            if (fileExists(set) && !fileExists(path))
                ok = rename(set.c_str(), path.c_str()) == 0 && ok;
        }
        if (s.incoming) ::unlink(pathIn(folder, f.incoming).c_str());
    }
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    return ok;
}

int recoverReplacement(const std::string& folder) {
    std::string text;
    const int read = readSmallFile(pathIn(folder, kReplaceJournalName), kMaxJournalSize, text);
    if (read == ENOENT) return 0;
    std::vector<Replaced> files;
    // An unreadable or malformed journal is left in place and reported; kCannotOpen for a
    // permission failure, kDamaged otherwise, so nothing is renamed on a guess.
    if (read || !parseReplaceJournal(text, files)) return read == EACCES ? kCannotOpen : kDamaged;
    bool forward = true;
    for (const Replaced& f : files)
        forward = forward && standingOf(folder, f).newThere();
    const RenameCall plain = [](const char* from, const char* to) { return ::rename(from, to); };
    if (!(forward ? rollForward(folder, files, plain) : rollBack(folder, files, plain)))
        return kReadWrite;
    removeJournal(folder, kReplaceJournalName);
    return 0;
}

// ---- The commit journal --------------------------------------------------------

int recoverCommit(const std::string& folder) {
    std::string text;
    const int read = readSmallFile(pathIn(folder, kCommitJournalName), kMaxJournalSize, text);
    if (read == ENOENT) return 0;
    std::uint64_t mark = 0;
    std::vector<JournalPart> parts;
    // The mark identifies the transaction; a data file that already holds it was committed before
    // the kill.
    if (read || !parseCommitJournal(text, mark, parts)) return read == EACCES ? kCannotOpen : kDamaged;
    for (const JournalPart& part : parts) {
        const std::string path = pathIn(folder, part.name);
        // A data file deleted since holds nothing to complete.
        if (!fileExists(path)) continue;
        sqlite3* db = nullptr;
        int e = openConnection(path, SQLITE_OPEN_READWRITE, db);
        if (!e) e = prepareExisting(db);
        std::uint64_t held = 0;
        if (!e) e = readCommitMark(db, held);
        // The logged writes are applied together with the mark, so a second recovery finds the
        // mark and skips that file.
        if (!e && held != mark) e = applyLoggedWrites(db, part.writes, mark);
        if (e) {
            abandonConnection(db);
            // The journal stays on any error, keeping the remaining files recoverable.
            return e;
        }
        if (int closed = closeConnection(db, path)) return closed;
    }
    removeJournal(folder, kCommitJournalName);
    return 0;
}

} // namespace

FolderLock::FolderLock(const std::string& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    // The lock is non-blocking; only contention sets busy_, while other open or lock failures
    // leave fd_ at -1 with busy_ untouched.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        busy_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_); // closing releases the lock
}

std::string commitJournalText(std::uint64_t mark, const std::vector<JournalPart>& parts) {
    std::string text = "isam-commit 1\nmark " + std::to_string(mark) + "\n";
    for (const JournalPart& part : parts) {
        text += "file " + std::to_string(part.writes.size()) + "\t" + part.name + "\n";
        for (const LoggedWrite& w : part.writes) {
            text += w.kind;
            text += ' ';
            text += std::to_string(w.position);
            if (w.kind != 'D') {
                text += ' ';
                text += hexOf(w.bytes);
                for (std::int64_t v : w.keyValues)
                    text += ' ' + std::to_string(v);
            }
            text += '\n';
        }
    }
    return text + "end\n";
}

bool parseCommitJournal(const std::string& text, std::uint64_t& mark,
                        std::vector<JournalPart>& parts) {
    parts.clear();
    std::vector<std::string_view> lines;
    // A mark of 0 is refused along with a missing header or "end" line.
    if (!splitLines(text, lines) || lines.size() < 3 || lines[0] != "isam-commit 1" ||
        !lines[1].starts_with("mark ") || !readNumber(lines[1].substr(5), mark) || mark == 0 ||
        lines.back() != "end")
        return false;
    std::size_t i = 2;
    while (i + 1 < lines.size()) {
        const std::string_view header = lines[i++];
        if (!header.starts_with("file ")) return false;
        const auto f = fields(header.substr(5), '\t');
        std::size_t count = 0;
        // The count may not reach the "end" line: with six lines and i at 3, at most 6 - 3 - 1 = 2
        // writes may follow.
        if (f.size() != 2 || !readNumber(f[0], count) || !usableName(f[1]) ||
            count > lines.size() - i - 1)
            return false;
        JournalPart part{std::string(f[1]), {}};
        part.writes.reserve(count);
        for (std::size_t n = 0; n < count; ++n) {
            const auto w = fields(lines[i++], ' ');
            LoggedWrite write;
            // Safe to index w[0]: fields always gives at least one field.
            if (w[0].size() != 1 || (w[0] != "I" && w[0] != "U" && w[0] != "D")) return false;
            write.kind = w[0][0];
            if (w.size() < 2 || !readNumber(w[1], write.position)) return false;
            if (write.kind == 'D') {
                if (w.size() != 2) return false;
            } else {
                if (w.size() < 3 || !bytesOfHex(w[2], write.bytes) || write.bytes.empty())
                    return false;
                for (std::size_t k = 3; k < w.size(); ++k) {
                    std::int64_t v = 0;
                    if (!readNumber(w[k], v)) return false;
                    write.keyValues.push_back(v);
                }
            }
            part.writes.push_back(std::move(write));
        }
        parts.push_back(std::move(part));
    }
    return !parts.empty();
}

int writeCommitJournal(const std::string& folder, std::uint64_t mark,
                       const std::vector<JournalPart>& parts) {
    // Any errno from the write becomes kReadWrite.
    return writeJournal(folder, kCommitJournalName, commitJournalText(mark, parts)) ? kReadWrite
                                                                                   : 0;
}

void removeCommitJournal(const std::string& folder) {
    removeJournal(folder, kCommitJournalName);
}

int recoverFolderLocked(const std::string& folder) {
    // The replacement is settled first, so the commit journal is applied to the files that stand
    // after it, not to set-aside or incoming copies.
    if (int e = recoverReplacement(folder)) return e;
    return recoverCommit(folder);
}

} // namespace isam::detail

namespace isam {

using namespace detail;

int detail::recoverFolder(const std::string& folder) {
    // An empty folder means the current directory.
    const std::string where = folder.empty() ? "." : folder;
    // Nothing to do is the common case: no lock is taken for it.
    if (!fileExists(pathIn(where, kReplaceJournalName)) &&
        !fileExists(pathIn(where, kCommitJournalName)))
        return 0;
    const FolderLock lock(where);
    if (lock.busy()) return kCannotOpen;
    // The journals are read again under the lock; when another process finished them meanwhile,
    // the reads find nothing and answer 0.
    return recoverFolderLocked(where);
}

ReplaceResult ReplaceFiles(const std::vector<FileReplacement>& files,
                           const std::string& asideSuffix, const RenameCall& call) {
    // An absent rename call falls back to the system's rename.
    const RenameCall rename =
        call ? call : [](const char* from, const char* to) { return ::rename(from, to); };
    if (files.empty()) return {};
    const std::string folder = folderOf(files.front().live);
    // Every file of one folder, under a name the journal can hold.
    std::vector<Replaced> entries;
    for (const FileReplacement& f : files) {
        bool usable = folderOf(f.live) == folder && folderOf(f.incoming) == folder &&
                      usableName(nameOf(f.live)) && usableName(nameOf(f.incoming)) &&
                      usableName(nameOf(f.live) + asideSuffix) && !asideSuffix.empty();
        Replaced r{fileExists(f.live), nameOf(f.live), nameOf(f.incoming),
                   nameOf(f.live) + asideSuffix, {}};
        for (const std::string& c : f.companions) {
            usable = usable && folderOf(c) == folder && usableName(nameOf(c));
            r.companions.push_back({fileExists(c), nameOf(c), nameOf(c) + asideSuffix});
        }
        // Answers errno-style codes naming the file concerned, not the layer's error numbers.
        if (!usable) return {EINVAL, f.live};
        entries.push_back(std::move(r));
    }

    const FolderLock lock(folder);
    if (lock.busy()) return {EBUSY, folder};
    // A journal left by an earlier killed replacement or commit is settled before this one begins.
    if (int e = recoverFolderLocked(folder)) return {e == kCannotOpen ? EBUSY : EIO, folder};
    for (const FileReplacement& f : files)
        if (!fileExists(f.incoming)) return {ENOENT, f.live};
    // The existence of the live files is taken again: the recovery may have
    // brought one back.
    for (std::size_t i = 0; i < files.size(); ++i) {
        entries[i].existed = fileExists(files[i].live);
        for (std::size_t k = 0; k < files[i].companions.size(); ++k)
            entries[i].companions[k].existed = fileExists(files[i].companions[k]);
    }
    // The journal is durable before the first rename, so a kill after any later step can be
    // finished or undone.
    if (int error = writeJournal(folder, kReplaceJournalName, replaceJournalText(entries)))
        return {error, folder};

    for (const Replaced& f : entries) {
        auto move = [&](const std::string& from, const std::string& to) {
            return rename(pathIn(folder, from).c_str(), pathIn(folder, to).c_str()) == 0;
        };
        bool moved = true;
        for (const Replaced::Companion& c : f.companions)
            if (moved && c.existed) moved = move(c.name, c.aside);
        if (moved && f.existed) moved = move(f.live, f.aside);
        if (moved) moved = move(f.incoming, f.live);
        if (!moved) {
            // A custom rename call may fail without setting errno; EIO stands in then.
            const int error = errno ? errno : EIO;
            // The journal stays when the undo itself fails: the next
            // recovery finishes it.
            if (rollBack(folder, entries, rename)) removeJournal(folder, kReplaceJournalName);
            return {error, pathIn(folder, f.live)};
        }
    }
    // The renames are flushed before the set-aside files are deleted, so the old files stay until
    // the new ones are durable.
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    for (const Replaced& f : entries) {
        ::unlink(pathIn(folder, f.aside).c_str());
        for (const Replaced::Companion& c : f.companions)
            ::unlink(pathIn(folder, c.aside).c_str());
    }
    removeJournal(folder, kReplaceJournalName);
    return {};
}

} // namespace isam
