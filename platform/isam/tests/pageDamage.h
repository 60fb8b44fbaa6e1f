// Damage laid into a closed data file by hand, byte by byte, as a flipped bit
// on the disk would lay it: in an entry of an index, or in a column of a row.
// The pages are found through SQLite's own file format (the root page of the
// index or table, which must be a leaf: small files only).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace isamtest {

namespace pagedamage {

inline long long rootPage(const std::string& dataFile, const std::string& name, int& pageSize) {
    sqlite3* db = nullptr;
    long long root = 0;
    const std::string uri = "file:" + dataFile + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &s,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) root = sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            pageSize = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return root;
}

inline std::uint64_t varint(const std::vector<std::uint8_t>& b, std::size_t& at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        const std::uint8_t byte = b.at(at++);
        if (i == 8) return v << 8 | byte;
        v = v << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) break;
    }
    return v;
}

inline std::size_t serialSize(std::uint64_t type) {
    static const std::size_t sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return type < 12 ? sizes[type] : (type - 12) / 2;
}

} // namespace pagedamage

// Flips bit `bit` of byte `byte` (0 is the first) of value `column` in cell
// `cell` of the root page of the index or table `name`. An index cell holds
// its key columns and then the row's number; a table row holds its columns
// (an INTEGER PRIMARY KEY is NULL there). Integers are stored big-endian, so
// the last byte is the least significant. False when the page is no leaf or
// the value is too short.
inline bool flipBit(const std::string& dataFile, const std::string& name, int cell, int column,
                    int byte, int bit) {
    using namespace pagedamage;
    int pageSize = 0;
    const long long root = rootPage(dataFile, name, pageSize);
    if (root <= 0 || pageSize <= 0) return false;
    std::vector<std::uint8_t> b;
    {
        std::ifstream in(dataFile, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::size_t page = static_cast<std::size_t>(root - 1) * static_cast<std::size_t>(pageSize);
    const std::size_t header = page + (root == 1 ? 100 : 0);
    if (header + 8 > b.size()) return false;
    const std::uint8_t type = b[header];
    if (type != 0x0A && type != 0x0D) return false; // an index or table leaf
    const int cells = b[header + 3] << 8 | b[header + 4];
    if (cell >= cells) return false;
    const std::size_t pointer = header + 8 + 2 * static_cast<std::size_t>(cell);
    std::size_t at = page + static_cast<std::size_t>(b[pointer] << 8 | b[pointer + 1]);
    varint(b, at); // the payload's size
    if (type == 0x0D) varint(b, at); // the row's number
    const std::size_t recordStart = at;
    const std::uint64_t headerSize = varint(b, at);
    std::vector<std::uint64_t> types;
    while (at < recordStart + headerSize)
        types.push_back(varint(b, at));
    if (column >= static_cast<int>(types.size())) return false;
    std::size_t value = recordStart + headerSize;
    for (int c = 0; c < column; ++c)
        value += serialSize(types[static_cast<std::size_t>(c)]);
    const std::size_t size = serialSize(types[static_cast<std::size_t>(column)]);
    if (byte < 0) byte = static_cast<int>(size) - 1;
    if (byte >= static_cast<int>(size)) return false;
    b.at(value + static_cast<std::size_t>(byte)) ^= static_cast<std::uint8_t>(1u << bit);
    std::ofstream out(dataFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(out);
}

} // namespace isamtest
