/*
 * Reads Windows-style profiles from text files. The file name is turned into a local path, its
 * letter case is resolved with findNoCase, and its lines are read; profileSection then collects
 * the key=value pairs of one section. getPrivateProfileString copies one value, or the default,
 * into the caller's buffer. Without a key, it instead lists the section's key names, each ending
 * in a NUL, with one more NUL after the last. getPrivateProfileInt parses a value's leading
 * integer. Every call reads the file again; nothing is kept between calls.
 */
#include "os/privateProfile.h"

#include "os/asciiText.h"
#include "os/drives.h"
#include "os/findNoCase.h"
#include "os/textFiles.h"

#include <climits>
#include <cstring>
#include <optional>

namespace os {

namespace {

char firstNonBlank(std::string_view line) {
    const std::string_view t = trimBlanks(line);
    return t.empty() ? '\0' : t.front();
}

// The lines of the profile named by Windows text `file`; nullopt when the file
// is missing or unreadable.
std::optional<std::vector<std::string>> profileLines(const char* file) {
    if (!file) return std::nullopt;
    const std::string local = localPath(file);
    if (local.empty()) return std::nullopt;
    const std::string found = findNoCase(local);
    std::vector<std::string> lines;
    if (found.empty() || !readTextLines(found, lines)) return std::nullopt;
    return lines;
}

std::optional<std::string> profileValue(const char* section, const char* key, const char* file) {
    if (!section || !key) return std::nullopt;
    const auto lines = profileLines(file);
    if (!lines) return std::nullopt;
    for (const ProfileEntry& e : profileSection(*lines, section))
        if (equalNoCase(e.key, key)) return e.value;
    return std::nullopt;
}

std::uint32_t copyCut(std::string_view text, char* buffer, std::uint32_t size) {
    // size is at least 1 here, as the caller checks. The copy is cut to leave room for the NUL:
    // with size 4, "COM12" gives "COM" and returns 3.
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<std::uint32_t>(n);
}

std::uint32_t copyKeyList(const std::vector<ProfileEntry>& entries, char* buffer,
                          std::uint32_t size) {
    // A list needs two NULs, so a one-byte buffer only gets an empty text.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t used = 0;
    for (const ProfileEntry& e : entries) {
        // A name is listed up to a NUL inside it, as a reader of the list
        // reads it; an empty one is left out, as it would end the list early.
        const std::string_view name(e.key.c_str());
        if (name.empty()) continue;
        // Each name needs its own NUL, and one more byte must remain for the NUL that ends the
        // list.
        if (used + name.size() + 1 > size - 1) {
            // Only whole names: a cut "255" would read as a key "25".
            std::memset(buffer + used, 0, size - used);
            // For example, with size 8 and names "AB" and "CDEFG": "AB" uses 3 bytes, "CDEFG"
            // would need 3+5+1 = 9 > 7, so bytes 3 to 7 are zeroed and 6 is returned.
            return size - 2;
        }
        std::memcpy(buffer + used, name.data(), name.size());
        used += name.size();
        buffer[used++] = '\0';
    }
    buffer[used] = '\0';
    // An empty list is two NULs; size was checked to be at least 2, so buffer[1] exists.
    if (used == 0) buffer[1] = '\0';
    return static_cast<std::uint32_t>(used);
}

} // namespace

std::vector<ProfileEntry> profileSection(const std::vector<std::string>& lines,
                                         std::string_view section) {
    std::vector<ProfileEntry> entries;
    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        const std::string_view t = trimBlanks(lines[i]);
        // After trimming, the brackets must enclose exactly the name, compared without case, so "[
        // DRIVES ]" does not match "DRIVES". With no header, i ends at lines.size() and the loop
        // below never runs.
        if (t.size() == section.size() + 2 && t.front() == '[' && t.back() == ']' &&
            equalNoCase(t.substr(1, section.size()), section))
            break;
    }
    for (++i; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const char first = firstNonBlank(line);
        // The next header ends the section, so only the first section of a given name is read.
        if (first == '[') break;
        if (first == ';') continue;
        // The line is split at its first '=', so a value may itself contain '='. Repeated keys are
        // all kept in order, and profileValue takes the first.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        entries.push_back({std::string(trimBlanks(line.substr(0, equals))),
                           std::string(trimBlanks(line.substr(equals + 1)))});
    }
    return entries;
}

std::uint32_t getPrivateProfileString(const char* section, const char* key,
                                      const char* defaultValue, char* buffer, std::uint32_t size,
                                      const char* file) {
    if (!buffer || size == 0) return 0;
    // A null key lists the key names; a null section lists none.
    if (!key) {
        std::vector<ProfileEntry> entries;
        if (section)
            if (const auto lines = profileLines(file)) entries = profileSection(*lines, section);
        return copyKeyList(entries, buffer, size);
    }
    const auto value = profileValue(section, key, file);
    return copyCut(value ? std::string_view(*value)
                         : std::string_view(defaultValue ? defaultValue : ""),
                   buffer, size);
}

int getPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file) {
    const auto value = profileValue(section, key, file);
    if (!value) return defaultValue;
    std::string_view t = trimBlanks(*value);
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // A lone sign, or a value without a leading digit, gives the default. "12abc" gives 12, since
    // reading stops at the first non-digit.
    if (t.empty() || t.front() < '0' || t.front() > '9') return defaultValue;
    long long n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Stopping just past INT_MAX + 1 keeps a long run of digits from overflowing long long.
        // That bound still lets "-2147483648" through, while the range test below rejects
        // "2147483648".
        if (n > static_cast<long long>(INT_MAX) + 1) return defaultValue;
    }
    if (negative) n = -n;
    if (n < INT_MIN || n > INT_MAX) return defaultValue;
    return static_cast<int>(n);
}

} // namespace os
