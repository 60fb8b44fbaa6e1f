/*
 * Maps display scales to the eight KV71 levels, builds the data cover of an area at a scale,
 * attaches object iterators to queries, and keeps for each database a catalogue of level 1..7
 * cells read from block index files on first need. The catalogue is an array of slots, one per
 * (block, level); a look-up reads all seven slots of a block together and then binary-searches the
 * sorted entries. A process-wide count of live databases decides when the shared cell cache is set
 * up and taken down.
 */
#include "kv71/TKV71Db.h"

#include "gdb/TGdbQuery.h"
#include "kv71/KV71CellRange.h"
#include "kv71/TKV71DbObjectIterator.h"
#include "kv71/blockIndexFile.h"
#include "kv71/cellCache.h"
#include "kv71/chartFiles.h"
#include "kv71/chartRoot.h"
#include "os/findNoCase.h"
#include "runtime/paths.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>

namespace {

// Raised by start and lowered by the destructor: going from 0 to 1 sets up the shared cell cache
// and going from 1 to 0 takes it down, so each constructor must pass through start once.
int liveDatabases = 0;

// Slot of (block, level 1..7), or -1 outside the grid.
int slotOf(unsigned lon, unsigned lat, unsigned level) {
    // Blocks are 60 index units on a side, 18 to a latitude band, each with seven slots for levels
    // 1..7. Example: lon 130, lat KV71GridLatFirst + 65, level 3 gives block 1*18 + 2 = 20 and
    // slot 20*7 + 2 = 142; slot / 7 gives the block back.
    if (level < 1 || level > 7 || lon >= KV71GridLonCount || lat < KV71GridLatFirst ||
        lat >= KV71GridLatEnd)
        return -1;
    const unsigned block = (lat - KV71GridLatFirst) / 60 * 18 + lon / 60;
    return static_cast<int>(block * 7 + level - 1);
}

// Orders entries as CompareKV71CellIds orders their ids; the sort in loadBlock and the binary
// search in Lookup both depend on it.
bool entryBefore(const KV71CatalogEntry& a, const KV71CatalogEntry& b) {
    const KV71CellId x{a.lon, a.lat, a.level}, y{b.lon, b.lat, b.level};
    return CompareKV71CellIds(x, y) < 0;
}

} // namespace

// ---------------------------------------------------------------- database

TKV71Db::TKV71Db(TGdbDictionary& dictionary, const char* root, unsigned long memoryLimit,
                 const char*)
    : TGeoDb(dictionary) {
    catalog_ = std::make_unique<TCatalog>(this, root, nullptr);
    start(root, memoryLimit);
}

TKV71Db::TKV71Db(TGdbDictionary& dictionary, const char* root, const char* secondRoot,
                 unsigned long memoryLimit, const char*, unsigned long options)
    : TGeoDb(dictionary) {
    // Only the low 32 bits of options are kept; loadWithoutCatalog lies within them.
    options_ = static_cast<std::uint32_t>(options);
    catalog_ = std::make_unique<TCatalog>(this, root, secondRoot);
    start(root, memoryLimit);
}

void TKV71Db::start(const char* root, unsigned long memoryLimit) {
    // Post-increment: only the database that finds the count at 0 initialises the cache, so a
    // later database's root and memoryLimit are not passed on. A limit above UINT32_MAX, possible
    // where unsigned long has 64 bits, is clamped: 8 GiB becomes 4294967295.
    if (liveDatabases++ == 0)
        InitKV71CellCache(
            root, static_cast<std::uint32_t>(std::min<unsigned long>(memoryLimit, UINT32_MAX)));
}

TKV71Db::~TKV71Db() {
    // Pre-decrement: the last database to go takes the cache down, whichever one set it up.
    if (--liveDatabases == 0) DoneKV71CellCache();
}

int TKV71Db::LiveCount() {
    return liveDatabases;
}

int TKV71Db::openGdbQuery(TGdbQuery& query) {
    query.SetIterator(new TKV71DbObjectIterator(this, &query));
    return 0;
}

GeoCover TKV71Db::getCover(GeoRect& rect, unsigned long scale) {
    GeoCover result;
    // An unmapped scale (level -1) or a range that cannot be set up gives an empty cover, not an
    // error.
    const int level = getLevel(scale);
    if (level < 0) return result;
    KV71CellRange range;
    if (InitKV71CellRange(range, rect, static_cast<unsigned>(level)) != 0) return result;
    // Cells come until one with level KV71NoLevel ends the range. Level 0 cells are added whole
    // from their id without the catalogue; higher levels add their catalogued rectangles, and a
    // cell missing from the catalogue or with an empty cover adds nothing.
    for (KV71CellId id = NextKV71Cell(range); id.level != KV71NoLevel; id = NextKV71Cell(range)) {
        if (id.level == 0) {
            result.add(KV71CellRect(id));
            continue;
        }
        const KV71CatalogEntry* entry = catalog_->Lookup(id);
        if (!entry || entry->cover.empty()) continue;
        for (const LGeoRect* r = entry->cover.head; r; r = r->next)
            result.add(r->r);
    }
    return result;
}

int TKV71Db::getLevel(unsigned long scale) {
    for (int level = 0; level < KV71LevelCount; ++level)
        if (KV71Levels[level].scale <= scale) return level;
    return -1;
}

unsigned long TKV71Db::getScale(int level) {
    // Out-of-range levels clamp instead of failing: -3 reads level 0, 12 reads the last level.
    return KV71Levels[std::clamp(level, 0, KV71LevelCount - 1)].scale;
}

int TKV71Db::flush() {
    // The catalogue is emptied first, so every pointer Lookup gave out is invalid after a flush.
    catalog_->Reset();
    FlushKV71CellCache(nullptr, 0);
    return 0;
}

// ---------------------------------------------------------------- catalogue

TKV71Db::TCatalog::TCatalog(TKV71Db* owner, const char* root, const char* secondRoot)
    : owner_(owner), root_(newPath(root, nullptr)), secondRoot_(newPath(secondRoot, nullptr)) {}

TKV71Db::TCatalog::~TCatalog() = default;

void TKV71Db::TCatalog::Reset() {
    // Held so that a concurrent Lookup never sees a slot half cleared.
    TOS::TLocker::TLock guard(&lock_);
    for (Slot& slot : slots_) {
        slot.entries.clear(); // each entry's cover returns its rectangles
        // shrink_to_fit gives back the vector's storage; notRead makes the next Lookup in the
        // block read its file again.
        slot.entries.shrink_to_fit();
        slot.state = State::notRead;
    }
}

// Runs under lock_, which Lookup already holds, so two look-ups never load the same block at once.
bool TKV71Db::TCatalog::loadBlock(unsigned block) {
    // The chart root must be there to be searched; otherwise the block stays
    // unread and a later look-up tries again.
    std::error_code ec;
    // A null root becomes an empty string, and an empty root is searched as the current folder.
    const std::string root = root_ ? root_.get() : "";
    const std::string local = os::findNoCase(localChartPath(root.empty() ? "." : root.c_str()));
    if (local.empty() || !std::filesystem::is_directory(local, ec)) return false;

    // Turns slotOf's block number back into the block's first index pair: block 20 gives longitude
    // index 2*60 = 120 and latitude index KV71GridLatFirst + 60.
    const unsigned lonIndex = block % 18 * 60, latIndex = block / 18 * 60 + KV71GridLatFirst;
    const std::string folder = KV71BlockFolder(lonIndex, latIndex);
    const std::string path = root + folder + "/" + folder + ".INF";
    std::vector<KV71BlockCell> cells;
    ReadKV71BlockIndex(path.c_str(), cells); // a missing or unreadable file lists nothing

    for (KV71BlockCell& cell : cells) {
        const int slot = slotOf(cell.id.lon, cell.id.lat, cell.id.level);
        // A cell that lies outside this block could never be looked up here.
        if (slot < 0 || static_cast<unsigned>(slot) / 7 != block || cell.cover.empty()) continue;
        Slot& s = slots_[slot];
        KV71CatalogEntry entry{cell.id.lon, cell.id.lat, cell.id.level, 0, std::move(cell.cover)};
        // The count is capped at 65535 to fit its 16-bit field; the cover itself keeps every
        // rectangle.
        entry.rectCount = static_cast<std::uint16_t>(std::min(entry.cover.size(), 65535));
        s.entries.push_back(std::move(entry));
    }
    // All seven level slots of the block are settled together, empty ones included, so none stays
    // notRead and causes the same file to be read again; an empty slot becomes noData and stays so
    // until Reset.
    for (unsigned level = 1; level <= 7; ++level) {
        Slot& s = slots_[block * 7 + level - 1];
        std::sort(s.entries.begin(), s.entries.end(), entryBefore);
        s.state = s.entries.empty() ? State::noData : State::loaded;
    }
    return true;
}

const KV71CatalogEntry* TKV71Db::TCatalog::Lookup(const KV71CellId& id) {
    const int slot = slotOf(id.lon, id.lat, id.level);
    // Ids outside the grid or levels outside 1..7 return before the lock is taken.
    if (slot < 0) return nullptr;
    TOS::TLocker::TLock guard(&lock_);
    Slot& s = slots_[slot];
    // A failed load leaves the slot notRead, so a later Lookup tries again once the chart root can
    // be found.
    if (s.state == State::notRead && !loadBlock(static_cast<unsigned>(slot) / 7)) return nullptr;
    if (s.state != State::loaded) return nullptr;
    const KV71CatalogEntry key{id.lon, id.lat, id.level, 0, GeoCover()};
    auto it = std::lower_bound(s.entries.begin(), s.entries.end(), key, entryBefore);
    // lower_bound gives the first entry not before the key; it matches only if the key is not
    // before it either.
    if (it == s.entries.end() || entryBefore(key, *it)) return nullptr;
    // The pointer stays valid after the lock is released, until Reset clears the vector.
    return &*it;
}

// ---------------------------------------------------------------- flat

extern "C" {

TKV71Db* new__TKV71Db(TGdbDictionary*, const char*, const char*, unsigned long, const char*) {
    return nullptr;
}

void delete__TKV71Db(TKV71Db* db) {
    delete db;
}

int TKV71Db__openGdbQuery(TKV71Db* db, TGdbQuery* query) {
    return db && query ? db->openGdbQuery(*query) : -1;
}
}
