/*
 * Describes the store's three files to the record layer and builds the key bytes used to search
 * them. Each description names the file's base, number, record size, mode and keys, and each key
 * is a list of byte segments taken from the record. The key builders write the same fields in the
 * same order as the key's segments, low byte first. CreateStoreFile makes a file from such a
 * description and gives a new ID file its zeroed settings block.
 */
#include "store/storeFiles.h"

#include "model/storeRecords.h"

#include <vector>

namespace {

// Every segment uses the same kSegmentMode; only the position, length and sign differ.
constexpr isam::Segment segment(int position, int length, bool isSigned) {
    return isam::Segment{position, length, isam::kSegmentMode, isSigned};
}

// Adds each segment's length to keyLength: kKind and kObjectId give 2 + 4 = 6 bytes, the size
// IdKindKey returns. Duplicate keys are refused.
isam::Index key(int number, std::vector<isam::Segment> segments) {
    isam::Index k;
    k.keyNumber = number;
    for (const isam::Segment& s : segments)
        k.keyLength += s.length;
    k.duplicates = false;
    k.segments = std::move(segments);
    return k;
}

isam::FileDescription file(const std::string& base, int number, std::size_t recordLength,
                           bool variable, int mode, std::vector<isam::Index> keys) {
    isam::FileDescription f;
    f.name = base;
    f.dataFileNumber = number;
    f.recordLength = static_cast<int>(recordLength);
    f.variable = variable;
    // The data and index files both use kExtensionSize.
    f.dataExtension = kExtensionSize;
    f.indexExtension = kExtensionSize;
    f.fileMode = mode;
    f.indexes = std::move(keys);
    return f;
}

// The fields the keys are made of.
constexpr isam::Segment kKind = segment(2, 2, false);
// The ID record holds its kind at byte 2 and its id at byte 4, followed by latitude and longitude;
// POINT and INFO hold the owner's id at byte 2 instead.
constexpr isam::Segment kObjectId = segment(4, 4, true);
constexpr isam::Segment kLatitude = segment(8, 4, true);
constexpr isam::Segment kLongitude = segment(12, 4, true);
constexpr isam::Segment kOwnerId = segment(2, 4, true); // POINT and INFO: the object's id
constexpr isam::Segment kNumber = segment(6, 2, false); // POINT and INFO: point or text number

// Writes the low byte first, so 0x1234 becomes 34 12.
void putU16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void putI32(std::uint8_t* at, std::int32_t v) {
    // The cast to unsigned keeps the bit pattern, so -1 is written as FF FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

} // namespace

const char* StoreFileLabel(StoreFile f) {
    switch (f) {
    case StoreFile::Id:
        return "ID";
    case StoreFile::Point:
        return "POINT";
    case StoreFile::Info:
        return "INFO";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

StoreFileBases StoreFileBasesIn(const std::string& folder) {
    // "data" and "data/" both give "data/id"; an empty folder gives the bare "id".
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return {prefix + "id", prefix + "point", prefix + "info"};
}

isam::FileDescription IdFileDescription(const std::string& base) {
    return file(base, kIdFileNumber, kIdRecordSize, false, kFixedFileMode,
                {key(kIdKindKey, {kKind, kObjectId}),
                 key(kIdPositionKey, {kKind, kLatitude, kLongitude}), key(kIdKey, {kObjectId})});
}

isam::FileDescription PointFileDescription(const std::string& base) {
    return file(base, kPointFileNumber, kPointRecordSize, false, kFixedFileMode,
                {key(kPointKey, {kOwnerId, kNumber})});
}

isam::FileDescription InfoFileDescription(const std::string& base) {
    return file(base, kInfoFileNumber, kInfoFixedSize, true, kVariableFileMode,
                {key(kInfoKey, {kOwnerId, kNumber})});
}

isam::FileDescription StoreFileDescription(StoreFile f, const StoreFileBases& bases) {
    switch (f) {
    case StoreFile::Id:
        return IdFileDescription(bases.id);
    case StoreFile::Point:
        return PointFileDescription(bases.point);
    case StoreFile::Info:
        return InfoFileDescription(bases.info);
    }
    return {};
}

CreateResult CreateStoreFile(const isam::FileDescription& description) {
    if (isam::CREIFIL(description) != 0) return CreateResult::CreateFailed;
    if (description.dataFileNumber == kIdFileNumber) {
        // Built once and reused for every ID file created.
        static const std::vector<std::uint8_t> block(kSettingsBlockSize, 0);
        // ResourceFailed means the file exists but lacks its block; DbaseWin still counts it as
        // open.
        if (isam::ADDRES(kIdFileNumber, block.data(), block.size()) != 0)
            return CreateResult::ResourceFailed;
    }
    return CreateResult::Created;
}

std::array<std::uint8_t, 6> IdKindKey(std::uint16_t kind, std::int32_t id) {
    // The byte order matches kIdKindKey's segments: kind (2 bytes), then id (4 bytes).
    std::array<std::uint8_t, 6> k{};
    putU16(&k[0], kind);
    putI32(&k[2], id);
    return k;
}

std::array<std::uint8_t, 10> IdPositionKey(std::uint16_t kind, std::int32_t latitude,
                                           std::int32_t longitude) {
    std::array<std::uint8_t, 10> k{};
    putU16(&k[0], kind);
    putI32(&k[2], latitude);
    putI32(&k[6], longitude);
    return k;
}

std::array<std::uint8_t, 4> IdKey(std::int32_t id) {
    std::array<std::uint8_t, 4> k{};
    putI32(&k[0], id);
    return k;
}

std::array<std::uint8_t, 6> PointKey(std::int32_t id, std::uint16_t number) {
    std::array<std::uint8_t, 6> k{};
    putI32(&k[0], id);
    putU16(&k[4], number);
    return k;
}

// The INFO key has the same segments as the POINT key, so the same bytes serve both.
std::array<std::uint8_t, 6> InfoKey(std::int32_t id, std::uint16_t number) {
    return PointKey(id, number);
}
