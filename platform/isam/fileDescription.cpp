/*
 * Validates a record file description against the open-file limit, renders it as the line-by-line
 * description text, and turns index segments into Key numbers. A segment is a 2- or 4-byte
 * little-endian integer, signed or not. It is read either at its own position in a record or
 * packed end to end in a search target. Keys built either way compare with compareKeys, and the
 * prefix helpers build the lowest and highest keys that share leading segments, which serve as
 * batch bounds.
 */
#include "isam/fileDescription.h"

#include <cstdio>
#include <limits>

namespace isam::detail {

bool Key::operator==(const Key& other) const {
    // Only the first count values are compared, so values past count never matter.
    if (count != other.count) return false;
    for (int i = 0; i < count; ++i)
        if (values[i] != other.values[i]) return false;
    return true;
}

std::strong_ordering compareKeys(const Key& a, const Key& b) {
    // Example: {1,2} against {1,2,5} is equal on the two common values, so the count decides and
    // the shorter key orders first.
    const int n = a.count < b.count ? a.count : b.count;
    for (int i = 0; i < n; ++i)
        if (const auto c = a.values[i] <=> b.values[i]; c != 0) return c;
    return a.count <=> b.count;
}

int checkDescription(const FileDescription& file, int fileLimit) {
    // Only the part after the last slash must be a usable name; the folder part is not checked
    // here.
    const auto lastSlash = file.name.find_last_of('/');
    const std::string base =
        lastSlash == std::string::npos ? file.name : file.name.substr(lastSlash + 1);
    if (base.empty() || base == "." || base == "..") return kBadArgument;
    if (file.recordLength < 1 || file.recordLength > kMaxRecordLength) return kBadArgument;
    if (file.dataExtension < 0 || file.indexExtension < 0) return kBadArgument;
    if (file.fileMode < 0 || file.fileMode > 0xFFFF) return kBadArgument;
    if (file.indexes.empty()) return kBadArgument;
    // The data number and one number per index must all lie below fileLimit, and the sum is
    // widened to long long so a large dataFileNumber cannot overflow int. With data file 10 and
    // two indexes, 10+2=12 passes a fileLimit of 13 and fails one of 12.
    if (file.dataFileNumber < 0 ||
        static_cast<long long>(file.dataFileNumber) + static_cast<long long>(file.indexes.size()) >=
            fileLimit)
        return kBadArgument;
    for (std::size_t i = 0; i < file.indexes.size(); ++i) {
        const Index& index = file.indexes[i];
        // Key numbers follow the data file number in order: data file 10 must list keys 11, 12 and
        // so on.
        if (index.keyNumber != file.dataFileNumber + 1 + static_cast<int>(i)) return kBadArgument;
        if (index.duplicates) return kBadArgument;
        if (index.segments.empty() || index.segments.size() > kMaxSegments) return kBadArgument;
        int length = 0;
        for (const Segment& s : index.segments) {
            // Only 2- and 4-byte segments are accepted, which readSegment and the size of
            // kMaxSegments rely on.
            if (s.mode != kSegmentMode || (s.length != 2 && s.length != 4)) return kBadArgument;
            // The test is written as position > recordLength - length so the segment's end is
            // checked without an addition; with recordLength 8, a 4-byte segment may start at 0 to
            // 4.
            if (s.position < 0 || s.position > file.recordLength - s.length) return kBadArgument;
            length += s.length;
        }
        // The declared key length must equal the sum of its segment lengths.
        if (length != index.keyLength || length > kMaxKeyLength) return kBadArgument;
    }
    return 0;
}

std::string descriptionText(const FileDescription& file) {
    std::string text = "record file 1\n";
    // One buffer serves every line: each line is formatted into it and appended to text before the
    // next.
    char line[128];
    std::snprintf(line, sizeof line, "file %d\nrecord-length %d\nvariable %d\n",
                  file.dataFileNumber, file.recordLength, file.variable ? 1 : 0);
    text += line;
    std::snprintf(line, sizeof line, "file-mode %d\nextension %d %d\n", file.fileMode,
                  file.dataExtension, file.indexExtension);
    text += line;
    for (const Index& index : file.indexes) {
        std::snprintf(line, sizeof line, "key %d length %d duplicates %d segments %zu\n",
                      index.keyNumber, index.keyLength, index.duplicates ? 1 : 0,
                      index.segments.size());
        text += line;
        for (const Segment& s : index.segments) {
            std::snprintf(line, sizeof line, "segment %d %d %d %s\n", s.position, s.length, s.mode,
                          s.isSigned ? "signed" : "unsigned");
            text += line;
        }
    }
    return text;
}

namespace {

std::int64_t readSegment(const Segment& s, const std::uint8_t* p) {
    if (s.length == 2) {
        // Bytes are little-endian, p[0] being the low byte. Example: FF FF reads as 65535
        // unsigned, or as -1 through the int16_t cast when signed.
        const auto u = static_cast<std::uint16_t>(p[0] | p[1] << 8);
        return s.isSigned ? static_cast<std::int64_t>(static_cast<std::int16_t>(u)) : u;
    }
    const std::uint32_t u =
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return s.isSigned ? static_cast<std::int64_t>(static_cast<std::int32_t>(u)) : u;
}

// The smallest and largest values a segment can hold, from its length and signedness; they fill
// the free segments of batch bounds.
std::int64_t lowest(const Segment& s) {
    if (!s.isSigned) return 0;
    return s.length == 2 ? std::numeric_limits<std::int16_t>::min()
                         : std::numeric_limits<std::int32_t>::min();
}

std::int64_t highest(const Segment& s) {
    if (s.length == 2)
        return s.isSigned ? std::numeric_limits<std::int16_t>::max()
                          : std::numeric_limits<std::uint16_t>::max();
    return s.isSigned ? std::numeric_limits<std::int32_t>::max()
                      : std::numeric_limits<std::uint32_t>::max();
}

} // namespace

Key keyOfRecord(const Index& index, const std::uint8_t* record) {
    Key key;
    key.count = static_cast<int>(index.segments.size());
    for (int i = 0; i < key.count; ++i) {
        const Segment& s = index.segments[i];
        // Each segment is read at its own offset in the record, so segments may lie in any order
        // and with gaps between them.
        key.values[i] = readSegment(s, record + s.position);
    }
    return key;
}

Key keyOfTarget(const Index& index, const std::uint8_t* target) {
    Key key;
    key.count = static_cast<int>(index.segments.size());
    int offset = 0;
    for (int i = 0; i < key.count; ++i) {
        const Segment& s = index.segments[i];
        // A target packs the segments back to back: with lengths 2 and 4, the second value starts
        // at byte 2.
        key.values[i] = readSegment(s, target + offset);
        offset += s.length;
    }
    return key;
}

Key lowestWithPrefix(const Index& index, const Key& prefix, int segments) {
    // Values before `segments` keep the prefix's. Example: prefix {7, x} with segments 1 on a
    // 2-byte unsigned then 4-byte signed key gives {7, INT32_MIN} here and {7, INT32_MAX} in
    // highestWithPrefix.
    Key key = prefix;
    for (int i = segments; i < key.count; ++i)
        key.values[i] = lowest(index.segments[i]);
    return key;
}

Key highestWithPrefix(const Index& index, const Key& prefix, int segments) {
    Key key = prefix;
    for (int i = segments; i < key.count; ++i)
        key.values[i] = highest(index.segments[i]);
    return key;
}

int segmentsInPrefix(const Index& index, int bytes) {
    int offset = 0;
    // The loop runs one step past the last segment so that a prefix covering the whole key is
    // found. With lengths 2 and 4: 0 bytes gives 0, 2 gives 1, 6 gives 2, 3 gives -1 and 8 gives
    // -1.
    for (std::size_t i = 0; i <= index.segments.size(); ++i) {
        if (offset == bytes) return static_cast<int>(i);
        if (offset > bytes || i == index.segments.size()) return -1;
        offset += index.segments[i].length;
    }
    return -1;
}

} // namespace isam::detail
