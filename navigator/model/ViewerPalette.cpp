/*
 * Reads the chart colour file into one program-wide table of four colours per entry, one for each
 * illumination scheme, and builds the program palette from that table. LoadPalettes first resets
 * the table and scans the file's lines for the first one it cannot read. It then reads each
 * numbered key through the profile reader, parses its colours, builds the palette and returns a
 * problem text. FillPaletteEntries is the one place palette entries are computed. It serves both
 * the new palette and SelectPaletteScheme, which changes the existing palette in place. The
 * remaining functions only read the table.
 */
#include "model/ViewerPalette.h"

#include "model/ViewerSettings.h"
#include "graphics/GraphicsLayer.h"
#include "os/asciiText.h"
#include "os/codePage.h"
#include "os/drives.h"
#include "os/findNoCase.h"
#include "os/privateProfile.h"
#include "os/textFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

// For each numbered entry, holds its colours by scheme 0 to 3 and whether the file gave it a
// non-empty value. scheme is the one FillPaletteEntries uses.
struct PaletteTable {
    std::vector<std::array<gdi::Colour, 4>> colours; // per entry, per scheme
    std::vector<bool> defined;                       // the file gives the entry a value
    int scheme = 0;
    std::shared_ptr<gdi::Palette> palette;
};

// The single table that every function here reads and that LoadPalettes replaces.
PaletteTable& table() {
    static PaletteTable t;
    return t;
}

// A key that reads whole as a decimal number 0 to 255; -1 otherwise.
int entryNumber(std::string_view key) {
    // More than three characters cannot be 0 to 255. For example, "007" gives 7, while "256" and
    // "12a" give -1.
    if (key.empty() || key.size() > 3) return -1;
    int n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n <= 255 ? n : -1;
}

// Reads " %d ," style: blanks, an optional sign, digits, blanks; false when no
// digit is there or the number is not 0 to 255.
bool readComponent(std::string_view& text, int& value) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t first = i;
    long n = 0;
    // The loop stops once n passes 255, so a long run of digits cannot overflow. "1000" reads to
    // 1000 and is refused. For "2560" the loop stops at 256.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n <= 255)
        n = n * 10 + (text[i++] - '0');
    if (i == first) return false;
    // Digits left after n passed 255 are consumed and n is forced out of range, so the whole
    // number is refused rather than split in two.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, n = 256; // too many digits
    // A sign is accepted, but only zero survives it: "-0" gives 0, while "-5" is refused.
    if (negative) n = -n;
    if (n < 0 || n > 255) return false;
    skipBlanks();
    // The text advances only on success, past the number and the blanks after it. So "  12 , 3"
    // leaves ", 3" for the caller's comma check.
    text.remove_prefix(i);
    value = static_cast<int>(n);
    return true;
}

// One colour " r , g , b "; what follows the third number is ignored.
bool readColour(std::string_view text, gdi::Colour& colour) {
    int rgb[3];
    for (int k = 0; k < 3; ++k) {
        if (!readComponent(text, rgb[k])) return false;
        if (k < 2) {
            // Only blanks may sit between a number and its comma. After the third number, the rest
            // of the text is not looked at.
            if (text.empty() || text.front() != ',') return false;
            text.remove_prefix(1);
        }
    }
    colour = gdi::rgb(std::uint8_t(rgb[0]), std::uint8_t(rgb[1]), std::uint8_t(rgb[2]));
    return true;
}

// The key names of a section, read whole.
std::vector<std::string> sectionKeys(const char* section, const char* file) {
    std::vector<char> buffer(512);
    std::uint32_t n = 0;
    for (;;) {
        const auto size = static_cast<std::uint32_t>(buffer.size());
        n = os::getPrivateProfileString(section, nullptr, "", buffer.data(), size, file);
        // With a null key, the names come back separated by zero bytes. A list too long for 512
        // bytes returns 510; since 510 + 2 is not below 512, the buffer doubles to 1024 and the
        // call is repeated.
        if (n + 2 < size) break; // a list that did not fit gives size - 2
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::string> keys;
    // Each name's length plus its terminator gives the start of the next name.
    for (std::size_t at = 0; at < n;) {
        const std::string key(buffer.data() + at);
        keys.push_back(key);
        at += key.size() + 1;
    }
    return keys;
}

// The first line of the section that does not read as a numbered entry with
// four colours, as "linje N: «text»"; "" when every line does.
std::string firstBadLine(const std::vector<std::string>& lines, std::string_view section) {
    // A header matches only when it is exactly "[" + section + "]" after trimming, in any letter
    // case. Blanks inside the brackets prevent a match.
    const auto isSection = [&](std::string_view t) {
        return t.size() == section.size() + 2 && t.front() == '[' && t.back() == ']' &&
               os::equalNoCase(t.substr(1, section.size()), section);
    };
    bool inside = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view t = os::trimBlanks(lines[n]);
        // Every header switches the state, so lines of other sections are never checked.
        if (!t.empty() && t.front() == '[') {
            inside = isSection(t);
            continue;
        }
        if (!inside || t.empty() || t.front() == ';') continue;
        const std::size_t equals = t.find('=');
        bool sound = equals != std::string_view::npos &&
                     entryNumber(os::trimBlanks(t.substr(0, equals))) >= 0;
        std::string_view rest = equals == std::string_view::npos ? "" : t.substr(equals + 1);
        // The first three colours need a bar after them, and the fourth need not. Anything after a
        // fourth bar is not checked.
        for (int scheme = 0; sound && scheme < 4; ++scheme) {
            const std::size_t bar = rest.find('|');
            gdi::Colour c;
            sound = readColour(rest.substr(0, bar), c) &&
                    (bar != std::string_view::npos || scheme == 3);
            rest = bar == std::string_view::npos ? "" : rest.substr(bar + 1);
        }
        // Lines are counted from 1 over the whole file, not within the section.
        if (!sound) return "linje " + std::to_string(n + 1) + ": \xAB" + std::string(t) + "\xBB";
    }
    return "";
}

gdi::Colour tableColour(const PaletteTable& t, int index, int scheme) {
    // An index or scheme out of range gives black, so callers may pass any entry number taken from
    // the colour map.
    if (index < 0 || index >= static_cast<int>(t.colours.size()) || scheme < 0 || scheme > 3)
        return gdi::kBlack;
    return t.colours[static_cast<std::size_t>(index)][static_cast<std::size_t>(scheme)];
}

gdi::PaletteEntry changeable(gdi::Colour c) {
    // Marks the entry with kPaletteReserved, which SelectPaletteScheme relies on when it animates
    // the palette in place.
    return {gdi::redOf(c), gdi::greenOf(c), gdi::blueOf(c), gdi::kPaletteReserved};
}

} // namespace

std::string LoadPalettes(const char* directory) {
    PaletteTable& t = table();
    // Resetting first means a file that is missing, unreadable or without numbered keys leaves no
    // palette and a count of 0. Holders of an earlier palette keep their shared pointer to it.
    t = PaletteTable{};

    std::string file = directory ? directory : "";
    // A separator is added only when the directory lacks one, so "." becomes "./ECPALETT.INI".
    if (!file.empty() && file.back() != '/' && file.back() != '\\') file += '/';
    file += "ECPALETT.INI";
    const char* section = "ECPALETTE";

    // What is wrong with the file is told, by its full name; what can be read
    // is used.
    const std::string wanted = os::localPath(file);
    // The name is matched in any letter case; an empty result means the file was not found.
    const std::string local = os::findNoCase(wanted);
    const auto fullName = [](const std::string& path) {
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(path, ec);
        // Falls back to the path as given when it cannot be made absolute.
        return os::utf8ToCp1252((ec ? path : full.lexically_normal().string()));
    };
    std::vector<std::string> lines;
    if (local.empty() || !os::readTextLines(local, lines)) {
        const std::string why = local.empty()
                                    ? "finnes ikke"
                                    : std::string("kan ikke leses (") + std::strerror(errno) + ")";
        return "Fargefilen " + fullName(local.empty() ? wanted : local) + " " + why +
               "; innebygde farger brukes";
    }
    const std::string named = "Fargefilen " + fullName(local);
    std::string problem;
    // The line check's finding is kept but reading goes on, so readable lines are still used.
    if (const std::string bad = firstBadLine(lines, section); !bad.empty())
        problem = named + ", " + bad + " kan ikke leses";

    std::vector<std::pair<int, std::string>> keys;
    int count = 0;
    // Keys that are not decimal 0 to 255 are skipped. count is the largest number plus one, so
    // keys 5 and 20 give 21 entries, 19 of them undefined.
    for (const std::string& key : sectionKeys(section, file.c_str())) {
        const int n = entryNumber(key);
        if (n < 0) continue;
        keys.emplace_back(n, key);
        count = std::max(count, n + 1);
    }
    if (count == 0) return named + " har ingen farger; innebygde farger brukes";

    t.colours.assign(static_cast<std::size_t>(count), {});
    t.defined.assign(static_cast<std::size_t>(count), false);
    for (const auto& [index, key] : keys) {
        const std::string value = ReadProfileText(section, key.c_str(), "", file.c_str());
        // An empty value leaves the entry undefined, so a range colour from FillPaletteEntries may
        // cover it.
        if (value.empty()) continue;
        t.defined[static_cast<std::size_t>(index)] = true;
        std::string_view rest = value;
        // Each scheme's colour is taken on its own; schemes not read stay as assigned. For
        // example, "1,2,3|x" sets only scheme 0.
        for (int scheme = 0; scheme < 4; ++scheme) {
            const std::size_t bar = rest.find('|');
            gdi::Colour c;
            if (readColour(rest.substr(0, bar), c))
                t.colours[static_cast<std::size_t>(index)][static_cast<std::size_t>(scheme)] = c;
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
    }

    std::vector<gdi::PaletteEntry> entries(kFreePaletteEntries);
    // The palette is built in scheme 0, the scheme the reset left.
    FillPaletteEntries(entries);
    t.palette = std::make_shared<gdi::Palette>(entries);

    // A file cut short leaves colours of the chart without a line.
    for (int colour = 0; problem.empty() && colour < 32; ++colour) {
        const auto entry = static_cast<std::size_t>(_anSp57ColorsMap[colour]);
        if (entry >= t.defined.size() || !t.defined[entry])
            problem = named + ": farge " + std::to_string(entry) + " mangler";
    }
    return problem;
}

void FillPaletteEntries(std::span<gdi::PaletteEntry> entries) {
    const PaletteTable& t = table();
    // A shorter span is filled only as far as it goes, and table entries beyond the free entries
    // are left out.
    const int free = std::min<int>(kFreePaletteEntries, static_cast<int>(entries.size()));
    for (int i = 0; i < free; ++i)
        entries[static_cast<std::size_t>(i)] = changeable(gdi::kBlack);
    const int count = static_cast<int>(t.colours.size());
    for (int i = 0; i < std::min(count, free); ++i)
        entries[static_cast<std::size_t>(i)] = changeable(tableColour(t, i, t.scheme));

    // The ranges of chart colours 2, 4, 11 and 0, leaving every entry the file
    // gives a colour of its own.
    const int half = kFreePaletteEntries / 2;
    const struct {
        int first, last, chartColour;
    } ranges[] = {{half - 96, half - 65, 2},
                  {half - 64, half - 33, 4},
                  {half - 32, half - 1, 11},
                  {half, kFreePaletteEntries - 1, 0}};
    for (const auto& r : ranges) {
        const gdi::Colour c =
            tableColour(t, static_cast<int>(_anSp57ColorsMap[r.chartColour]), t.scheme);
        for (int i = std::max(r.first, 0); i <= r.last && i < free; ++i)
            if (i >= count || !t.defined[static_cast<std::size_t>(i)])
                entries[static_cast<std::size_t>(i)] = changeable(c);
    }
}

int SelectPaletteScheme(int scheme) {
    PaletteTable& t = table();
    // Without a palette, there is nothing to change.
    if (!t.palette || scheme < 0 || scheme > 3) return -1;
    if (scheme == t.scheme) return 0;
    t.scheme = scheme;
    std::vector<gdi::PaletteEntry> entries(kFreePaletteEntries);
    FillPaletteEntries(entries);
    // Changes the existing palette from entry 0 rather than replacing it, so the pointer
    // ProgramPalette returned stays the one in use.
    t.palette->animate(0, entries);
    return 0;
}

std::shared_ptr<gdi::Palette> ProgramPalette() {
    return table().palette;
}

int CurrentPaletteScheme() {
    return table().scheme;
}

int PaletteTableCount() {
    return static_cast<int>(table().colours.size());
}

gdi::Colour PaletteTableColour(int index, int scheme) {
    return tableColour(table(), index, scheme);
}
