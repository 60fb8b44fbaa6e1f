// Fuzz target of the navigation program's INI profile reader: the input up to
// its first NUL byte is "section" LF "key", the rest the file. The value is
// read with buffers of several sizes, each within its bounds and a prefix of
// the whole value, which is the first key line that profileSection gives; the
// key list ends in two NULs and names only keys of the section; the integer
// agrees with an independent reading of the value.
#include "os/privateProfile.h"
#include "os/textFiles.h"

#include "fuzzFiles.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kGuard = '\x7f';

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The leading decimal number of a value: blanks, a sign, digits; nullopt when
// there is no digit or the number leaves the 32-bit range.
std::optional<int> leadingNumber(std::string_view v) {
    std::size_t i = 0;
    while (i < v.size() && (v[i] == ' ' || v[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
    if (i == v.size() || v[i] < '0' || v[i] > '9') return std::nullopt;
    long long n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
        n = n * 10 + (v[i] - '0');
        if (n > 1LL << 32) return std::nullopt;
    }
    if (negative) n = -n;
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t queryLength = nul ? static_cast<std::size_t>(nul - data) : size;
    const std::string query(reinterpret_cast<const char*>(data), queryLength);
    const std::size_t lf = query.find('\n');
    const std::string section = query.substr(0, lf);
    const std::string key = lf == std::string::npos ? "" : query.substr(lf + 1);
    const std::size_t start = nul ? queryLength + 1 : size;
    static const std::string path = fuzzFolder() + "/ECPALETT.INI";
    writeFuzzFile(path, data + start, size - start);

    std::vector<std::string> lines;
    fuzzCheck(os::readTextLines(path, lines));
    const std::vector<os::ProfileEntry> entries = os::profileSection(lines, section);
    std::optional<std::string> expected;
    for (const os::ProfileEntry& e : entries)
        if (!expected && equalNoCase(e.key, key)) expected = e.value;

    // The value, whole and cut.
    std::string whole;
    for (std::uint32_t bufferSize : {1u, 2u, 5u, 64u, 65536u}) {
        std::string buffer(bufferSize + 1, kGuard);
        const std::uint32_t n = os::getPrivateProfileString(section.c_str(), key.c_str(), "dflt",
                                                            buffer.data(), bufferSize, path.c_str());
        fuzzCheck(n < bufferSize && buffer[n] == '\0' && buffer[bufferSize] == kGuard);
        const std::string got(buffer.data(), n);
        if (bufferSize == 65536u) whole = got;
        const std::string want = expected ? *expected : "dflt";
        fuzzCheck(got == want.substr(0, bufferSize - 1));
    }
    fuzzCheck(os::getPrivateProfileString(nullptr, key.c_str(), "dflt", whole.data(), 0,
                                          path.c_str()) == 0);

    // The key list.
    for (std::uint32_t bufferSize : {2u, 3u, 16u, 65536u}) {
        std::string buffer(bufferSize + 1, kGuard);
        const std::uint32_t n = os::getPrivateProfileString(section.c_str(), nullptr, "", buffer.data(),
                                                            bufferSize, path.c_str());
        fuzzCheck(n < bufferSize && buffer[bufferSize] == kGuard);
        // A list that does not fit ends in NULs to the end of the buffer; a
        // whole one has a NUL after each name and one more (two when empty).
        // (A result of size - 2 may be either.)
        const bool cut = n == bufferSize - 2;
        fuzzCheck(buffer[n] == '\0' && (n == 0 ? buffer[1] == '\0'
                                               : buffer[n - 1] == '\0' ||
                                                     (cut && buffer[n + 1] == '\0')));
        for (std::size_t at = 0; at < n;) {
            const std::string name(buffer.data() + at);
            if (name.empty()) {
                fuzzCheck(cut); // only the filling of a cut list
                break;
            }
            bool known = false;
            for (const os::ProfileEntry& e : entries)
                known = known || e.key.find(name) != std::string::npos;
            fuzzCheck(known);
            at += name.size() + 1;
        }
    }

    // The integer.
    const int number =
        os::getPrivateProfileInt(section.c_str(), key.c_str(), -7, path.c_str());
    const std::optional<int> read = expected ? leadingNumber(*expected) : std::nullopt;
    fuzzCheck(number == (read ? *read : -7));
    return 0;
}
