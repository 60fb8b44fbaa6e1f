// Fuzz target of the setup program's INI text model (TMemoIni): the input up
// to its first NUL byte chooses the edits, two bytes each (what, and which
// section, key and value of small sets that include near misses); the rest
// is the file. After every edit the key reads back as written, every other
// line stays as it was, and the navigation program's profile reader finds
// the same value in the saved file; the saved file loads back line for line.
#include "ini/MemoIni.h"
#include "os/privateProfile.h"

#include "fuzzFiles.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const kSections[] = {"DIRECTORY", "KV71LIB", "directory", "VESSEL", "", "A B"};
const char* const kKeys[] = {"DBROOT", "Comport1", "Comport10", "comport1", "KV71ROOT", "X"};
const char* const kValues[] = {"", "C:\\KV71\\", " COM2:4800,N,8,1 ", "a=b", ";v", "[X]", "\t7"};

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The lines of `after` are those of `before` with at most one replaced or
// one inserted, or with a section appended (an empty line, the header, the
// line).
bool onlyOneLineChanged(const std::vector<std::string>& before,
                        const std::vector<std::string>& after) {
    if (after.size() == before.size()) {
        int changed = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            changed += before[i] != after[i];
        return changed <= 1;
    }
    if (after.size() == before.size() + 1) {
        for (std::size_t skip = 0; skip < after.size(); ++skip) {
            std::vector<std::string> without = after;
            without.erase(without.begin() + static_cast<long>(skip));
            if (without == before) return true;
        }
        return false;
    }
    const std::size_t added = after.size() - before.size();
    return (added == 2 || added == 3) &&
           std::equal(before.begin(), before.end(), after.begin());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t scriptLength = nul ? static_cast<std::size_t>(nul - data) : 0;
    const std::size_t start = nul ? scriptLength + 1 : 0;
    // Edits beyond a few dozen find nothing new.
    if (scriptLength > 2 * 64) return 0;
    static const std::string path = fuzzFolder() + "/SOLVNV.INI";
    writeFuzzFile(path, data + start, size - start);

    TMemoIni ini;
    fuzzCheck(ini.LoadFromFile(path));
    for (const std::string& line : ini.Lines())
        fuzzCheck(line.find_first_of("\r\n") == std::string::npos);

    for (std::size_t i = 0; i + 2 <= scriptLength; i += 2) {
        const std::uint8_t what = data[i], which = data[i + 1];
        const char* section = kSections[which % 6];
        const char* key = kKeys[(which / 6) % 6];
        const char* value = kValues[what % 7];
        const bool commented = (what / 7) % 2;
        if ((what / 14) % 4 == 3) {
            // Reads only: a read never fails and an integer read agrees with
            // the text read.
            const std::string text = ini.MemoIniRead(section, key, "NOT FOUND", commented);
            const int n = ini.MemoIniReadInt(section, key, -1, commented);
            if (text == "NOT FOUND") fuzzCheck(n == -1);
            continue;
        }
        const std::vector<std::string> before = ini.Lines();
        ini.MemoIniWrite(section, key, value, commented);
        fuzzCheck(ini.MemoIniRead(section, key, "\x01", commented) == value);
        fuzzCheck(onlyOneLineChanged(before, ini.Lines()));

        fuzzCheck(ini.SaveToFile(path));
        TMemoIni again;
        fuzzCheck(again.LoadFromFile(path) && again.Lines() == ini.Lines());
        if (!commented) {
            // Both programs find the same line.
            char buffer[256];
            const std::uint32_t n = os::getPrivateProfileString(section, key, "\x01", buffer,
                                                                sizeof buffer, path.c_str());
            fuzzCheck(std::string_view(buffer, n) == trimBlanks(value));
        }
    }
    return 0;
}
