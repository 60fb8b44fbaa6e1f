/*
 * Lists the entries of one folder that match a wildcard mask, one per call, in the manner of a
 * find-first/find-next search. first splits the pattern at its last '/' into folder and mask,
 * stores them with the wanted attributes in the object, opens the folder and hands over to next.
 * next reads entries until one passes both the mask and the attribute filter. The open directory
 * stream is the state shared between the calls; close ends it, and first always closes any earlier
 * search before starting. Letters in the mask match without regard to ASCII case.
 */
#include "os/dirSearch.h"

#include "os/asciiText.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace os {

namespace {

// Mask "a*c" against "abbc": the 'a' matches, and the '*' stores the mask at "c" and the name at
// "bbc". 'c' then fails against 'b', so the name restarts one byte later at "bc", fails again,
// then restarts at "c" and matches. Both texts end together, which gives true.
bool matchFrom(const char* mask, const char* name) {
    // Iterative wildcard match with one back-track point for the last '*'.
    const char* starMask = nullptr;
    const char* starName = nullptr;
    while (*name) {
        if (*mask == '*') {
            starMask = ++mask;
            starName = name;
        } else if (*mask == '?' || (*mask && lowerAscii(*mask) == lowerAscii(*name))) {
            ++mask;
            ++name;
        } else if (starMask) {
            mask = starMask;
            name = ++starName;
        } else {
            return false;
        }
    }
    // Stars left at the end of the mask match the empty rest of the name.
    while (*mask == '*')
        ++mask;
    return *mask == '\0';
}

} // namespace

bool matchMask(const char* mask, const char* name) {
    if (!mask || !name) return false;
    // "*.*" accepts every name, even one without a dot, which plain matching would reject.
    if (std::strcmp(mask, "*.*") == 0) return true;
    return matchFrom(mask, name);
}

DirSearch::~DirSearch() {
    close();
}

void DirSearch::close() {
    if (dir_) closedir(static_cast<DIR*>(dir_));
    dir_ = nullptr;
}

int DirSearch::first(const char* pattern, unsigned attributes, FindData& found) {
    close();
    if (!pattern) return -1;
    const char* slash = std::strrchr(pattern, '/');
    const char* mask = slash ? slash + 1 : pattern;
    std::size_t folderLength = slash ? std::size_t(slash - pattern) : 0;
    // Both copies need room for their terminating NUL, so a mask or folder that is too long fails
    // the search instead of being cut.
    if (std::strlen(mask) >= sizeof mask_ || folderLength + 1 >= sizeof folder_) return -1;
    if (!slash) {
        std::strcpy(folder_, ".");
    } else if (folderLength == 0) {
        // In a pattern such as "/x*" the slash is the first byte, so the folder is the root.
        std::strcpy(folder_, "/");
    } else {
        std::memcpy(folder_, pattern, folderLength);
        folder_[folderLength] = '\0';
    }
    std::strcpy(mask_, mask);
    attributes_ = attributes;
    dir_ = opendir(folder_);
    if (!dir_) return -1;
    return next(found);
}

int DirSearch::next(FindData& found) {
    if (!dir_) return -1;
    // Read-only and archive never exclude an entry.
    const unsigned allowed = attributes_ | kAttrReadOnly | kAttrArchive;
    while (const dirent* entry = readdir(static_cast<DIR*>(dir_))) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (std::strlen(name) >= sizeof found.name || !matchMask(mask_, name)) continue;
        // This size is large enough for the folder, the '/', the name and the NUL, since both
        // parts were bounded earlier.
        char path[sizeof folder_ + sizeof found.name + 1];
        std::snprintf(path, sizeof path, "%s/%s", folder_, name);
        struct stat st;
        unsigned attrs = 0;
        // lstat is used only when links are asked for. Otherwise stat follows a link, so a link to
        // a folder is reported as a folder.
        if ((attributes_ & kAttrLink) && lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
            attrs = kAttrLink; // a link is never entered as the folder it may name
        } else if (stat(path, &st) != 0) {
            // An entry that vanished or cannot be examined is passed over rather than ending the
            // search.
            continue;
        } else if (S_ISDIR(st.st_mode)) {
            attrs |= kAttrDirectory;
        } else {
            attrs |= kAttrArchive;
        }
        if (name[0] == '.') attrs |= kAttrHidden;
        // For a link, st holds the link's own mode, so read-only is judged only for other entries,
        // and only from the owner's write bit.
        if (!(attrs & kAttrLink) && !(st.st_mode & S_IWUSR)) attrs |= kAttrReadOnly;
        if (attrs & ~allowed) continue;
        std::strcpy(found.name, name);
        found.attributes = attrs;
        // Only regular files report a size; folders and links report 0.
        found.size = S_ISREG(st.st_mode) ? std::uint64_t(st.st_size) : 0;
        found.modified = std::int64_t(st.st_mtime);
        return 0;
    }
    // At the end of the folder the stream stays open until close or the destructor.
    return -1;
}

} // namespace os
