/*
 * Turns a path whose letter case may differ from what is on disk into the path that exists. A path
 * that already exists is returned as it is. Otherwise the path is walked one part at a time: each
 * part is kept if it exists, and else replaced by the directory entry equal to it up to ASCII
 * case. The result is "" when some part has no such entry or the finished path does not exist.
 */
#include "os/findNoCase.h"

#include "os/asciiText.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

namespace os {

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir that equals name up to case; "" when none.
std::string matchInDirectory(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return "";
    std::string best;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry(e->d_name);
        // When several entries differ only in case, the bytewise smallest one wins, so the result
        // does not depend on readdir order. For example, "README" wins over "ReadMe" because 'E'
        // sorts before 'e'.
        if (equalNoCase(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    ::closedir(d);
    return best;
}

} // namespace

std::string findNoCase(const std::string& path) {
    if (path.empty()) return "";
    if (exists(path)) return path;
    std::string done; // the resolved prefix, ending in '/' unless empty
    std::size_t pos = 0;
    if (path[0] == '/') {
        done = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(pos, slash - pos);
        const bool last = slash == path.size();
        // Empty parts (from "//" or a trailing '/'), "." and ".." are copied as they are, without
        // a lookup.
        if (part.empty() || part == "." || part == "..") {
            done += part;
        } else if (exists(done + part)) {
            done += part;
        } else {
            const std::string match = matchInDirectory(done, part);
            if (match.empty()) return "";
            done += match;
        }
        if (last) break;
        done += '/';
        pos = slash + 1;
    }
    // This final test rejects, for instance, a ".." that passed through something other than a
    // folder.
    return exists(done) ? done : "";
}

} // namespace os
