/*
 * Loads KV71 chart cells from their files into TGeoCell records and hands them to the cell cache.
 * LoadKV71Cell upper-cases the name and asks the cache first; on a miss it opens the file into the
 * shared openCell handle, and readCell checks the 10-byte prefix and the 128-byte header, reads
 * the body into memory and closes the file. It then allocates every table through KV71CellAlloc
 * and fills them in file order: edges, soundings, points, then object records that point into
 * those tables. Child lists are checked for cycles and objects sorted by display priority; any
 * failure frees the partial cell through FreeKV71CellTables and answers null.
 */
#include "kv71/cellReader.h"

#include "geo/GeoPoint.h"
#include "kv71/KV71CellId.h"
#include "kv71/cellCache.h"
#include "kv71/chartFiles.h"
#include "kv71/chartRoot.h"
#include "kv71/dictionaryTables.h"
#include "runtime/intmath.h"
#include "util/reportError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The file starts with a 10-byte prefix (a u16 and two u32 whose sum must equal the file size),
// then a 128-byte header, then the body.
constexpr long prefixSize = 10;
constexpr long headerSize = 128;

// The cell file being loaded; open only inside LoadKV71Cell.
std::FILE* openCell = nullptr;

// Resetting the handle to null makes a second call harmless and makes ReadKV71Block refuse reads
// once a load is over.
void closeCellFile() {
    if (openCell) std::fclose(openCell);
    openCell = nullptr;
}

// The format must hold one %s; the message is cut to 159 characters.
void trace(const char* format, const char* text) {
    char line[160];
    std::snprintf(line, sizeof line, format, text);
    traceMessage(line);
}

// Little-endian whatever the host order: bytes 0x34 0x12 give 0x1234.
std::uint16_t u16At(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t u32At(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
// The eight little-endian bytes are joined into a 64-bit pattern and copied into the double, so
// the value does not depend on host byte order or alignment.
double f64At(const std::uint8_t* p) {
    const std::uint64_t bits = std::uint64_t{u32At(p)} | std::uint64_t{u32At(p + 4)} << 32;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Bytes read from the file, consumed front to back; every read is checked
// against the end first.
struct Cursor {
    const std::uint8_t* p;
    const std::uint8_t* end;

    // Only has() checks the end; u8() and u16() read unchecked, so each read must be preceded by
    // has() for its size.
    bool has(std::size_t n) const { return static_cast<std::size_t>(end - p) >= n; }
    std::uint8_t u8() { return *p++; }
    std::uint16_t u16() {
        const std::uint16_t v = u16At(p);
        p += 2;
        return v;
    }
};

// Fields sit at fixed byte offsets; the bytes between them (84-87, 90-93, 96-109, 114-119) are not
// read.
KV71CellHeader parseHeader(const std::uint8_t* h) {
    KV71CellHeader r;
    r.west = f64At(h);
    r.south = f64At(h + 8);
    r.east = f64At(h + 16);
    r.north = f64At(h + 24);
    r.xMin = f64At(h + 32);
    r.yMin = f64At(h + 40);
    r.xMax = f64At(h + 48);
    r.yMax = f64At(h + 56);
    r.edgeCount = u16At(h + 64);
    r.edgePointCount = u32At(h + 66);
    r.edgeRefsFirst = u32At(h + 70);
    r.edgeRefsSecond = u32At(h + 74);
    r.soundingSetCount = u16At(h + 78);
    r.soundingPointCount = u32At(h + 80);
    r.pointCount = u16At(h + 88);
    r.objectCount = u16At(h + 94);
    r.childRefCount = u32At(h + 110);
    r.attributeBytes = u32At(h + 120);
    r.flags = u32At(h + 124);
    return r;
}

// Every counted item takes at least this many bytes of the file (an edge
// reference or a child index is a u16 of some record, an attribute byte one
// byte), so a header whose counts need more than the file holds is a lie,
// found before anything is allocated.
bool countsFit(const KV71CellHeader& h, std::uint64_t bodyBytes) {
    // Summed in 64 bits so large u32 counts cannot wrap. Example: 3 edges and 10 edge points need
    // at least 3*2 + 10*4 = 46 body bytes.
    const std::uint64_t need =
        std::uint64_t{h.edgeCount} * 2 + std::uint64_t{h.edgePointCount} * 4 +
        std::uint64_t{h.soundingSetCount} * 2 + std::uint64_t{h.soundingPointCount} * 6 +
        std::uint64_t{h.pointCount} * 4 + std::uint64_t{h.objectCount} * 4 +
        (std::uint64_t{h.edgeRefsFirst} + h.edgeRefsSecond) * 2 +
        std::uint64_t{h.childRefCount} * 2 + h.attributeBytes;
    return need <= bodyBytes;
}

// NaN or infinite bounds are rejected before they reach the scale and angle computations in
// readCell.
bool headerFinite(const KV71CellHeader& h) {
    for (double v : {h.west, h.south, h.east, h.north, h.xMin, h.yMin, h.xMax, h.yMax})
        if (!std::isfinite(v)) return false;
    return true;
}

// Degrees snapped to the nearest sixth, as a binary angle.
std::int32_t snappedAngle(double degrees) {
    // Example: 10.1 degrees times 6 is 60.6, rounded to 61, giving 61/6 = 10.1667 degrees before
    // conversion.
    return deg2nrm(static_cast<long double>(round(static_cast<long double>(degrees) * 6, 0)) /
                   6.0L);
}

// Allocates count items of T from the budget; count 0 gives null and is no
// failure.
template <class T> bool allocTable(T*& table, std::uint64_t count) {
    table = nullptr;
    if (count == 0) return true;
    // KV71CellAlloc takes a 32-bit size, so a larger table fails here instead of being truncated.
    if (count * sizeof(T) > UINT32_MAX) return false;
    int failed = 0;
    void* block = KV71CellAlloc(failed, static_cast<std::uint32_t>(count * sizeof(T)));
    if (!block) return false;
    // Zero-filling matters: fields a record does not set (parent, childCount, attributes of an
    // object without them) stay 0 or null.
    std::memset(block, 0, count * sizeof(T));
    table = static_cast<T*>(block);
    return true;
}

// Reads a section of polylines (edges) or point sets (soundings) into their
// entries and the shared point table, each taking from the header's point
// count.
bool readEdges(Cursor& in, TGeoCell& cell) {
    const KV71CellHeader& h = *cell.header;
    std::uint32_t used = 0;
    for (unsigned i = 0; i < h.edgeCount; ++i) {
        if (!in.has(2)) return false;
        const std::uint16_t n = in.u16();
        // used never exceeds edgePointCount, so the subtraction cannot wrap. Example: 10 points
        // with 7 used rejects an edge of 4.
        if (n > h.edgePointCount - used || !in.has(std::size_t{n} * 4)) return false;
        KV71Edge& e = cell.edges[i];
        e.count = n;
        e.points = cell.edgePoints + used;
        used += n;
        // An empty edge gets an inverted box (minimum 0xFFFF above maximum 0), so any overlap test
        // against it fails, and no points.
        if (n == 0) {
            e.minX = e.minY = 0xFFFF;
            e.maxX = e.maxY = 0;
            e.points = nullptr;
            continue;
        }
        std::uint16_t minX = 0xFFFF, minY = 0xFFFF, maxX = 0, maxY = 0;
        for (unsigned k = 0; k < n; ++k) {
            const std::uint16_t x = in.u16(), y = in.u16();
            e.points[k] = {x, y};
            // Without branches: an edge's points wander both ways.
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        e.minX = minX;
        e.minY = minY;
        e.maxX = maxX;
        e.maxY = maxY;
    }
    return true;
}

bool readSoundings(Cursor& in, TGeoCell& cell) {
    const KV71CellHeader& h = *cell.header;
    std::uint32_t used = 0;
    for (unsigned i = 0; i < h.soundingSetCount; ++i) {
        if (!in.has(2)) return false;
        const std::uint16_t n = in.u16();
        if (n > h.soundingPointCount - used || !in.has(std::size_t{n} * 6)) return false;
        KV71SoundingSet& s = cell.soundings[i];
        s.count = n;
        // A set of zero points gets null, like an empty edge.
        s.points = n ? cell.soundingPoints + used : nullptr;
        used += n;
        for (unsigned k = 0; k < n; ++k) {
            const std::uint16_t x = in.u16(), y = in.u16(), z = in.u16();
            s.points[k] = {x, y, z};
        }
    }
    return true;
}

bool readPoints(Cursor& in, TGeoCell& cell) {
    const unsigned n = cell.header->pointCount;
    if (!in.has(std::size_t{n} * 4)) return false;
    for (unsigned k = 0; k < n; ++k) {
        const std::uint16_t x = in.u16(), y = in.u16();
        cell.points[k] = {x, y};
    }
    return true;
}

// Running totals of the shared tables that the object records fill.
struct ObjectTotals {
    std::uint64_t edgeRefs = 0, childRefs = 0, attributeBytes = 0;
};

// A record is a class byte, a flags byte and a u16 length counting these 4 bytes, followed by the
// optional geometry, child list, parent reference and attributes that the flags announce.
bool readObject(Cursor& in, TGeoCell& cell, unsigned index, ObjectTotals& used) {
    const KV71CellHeader& h = *cell.header;
    if (!in.has(4)) return false;
    KV71ObjectRecord& o = cell.objects[index];
    const std::uint8_t* start = in.p;
    o.classCode = in.u8();
    o.flags = in.u8();
    const std::uint16_t length = in.u16();
    // length 4 is a record with nothing after its head; the length must also stay inside the body.
    if (length < 4 || !Cursor{start, in.end}.has(length)) return false;
    // The record is read on its own: nothing of the next one is taken.
    Cursor r{in.p, start + length};
    in.p = start + length;

    if (o.classCode >= GetObjNum()) return false;
    // The low nibble is the geometry kind; an unknown kind is stored as no geometry while the high
    // nibble of flags is kept.
    std::uint8_t kind = o.flags & 0x0F;
    if (kind != KV71PointGeometry && kind != KV71LineGeometry && kind != KV71AreaGeometry &&
        kind != KV71SoundingGeometry)
        kind = KV71NoGeometry;
    o.flags = static_cast<std::uint8_t>((o.flags & 0xF0) | kind);

    if (kind == KV71PointGeometry || kind == KV71SoundingGeometry) {
        if (!r.has(2)) return false;
        const std::uint16_t i = r.u16();
        // A point geometry indexes the point table, a sounding geometry the sounding sets; either
        // way one index.
        if (kind == KV71PointGeometry ? i >= h.pointCount : i >= h.soundingSetCount) {
            traceMessage("Error in 3D pointers");
            return false;
        }
        if (kind == KV71PointGeometry) {
            o.geometry.point = cell.points + i;
        } else {
            o.geometry.soundings = cell.soundings + i;
        }
        o.geometryCount = 1;
    } else if (kind == KV71LineGeometry || kind == KV71AreaGeometry) {
        if (!r.has(2)) return false;
        const std::uint16_t n = r.u16();
        // Edge-reference slots are shared by all line and area objects, taken in file order;
        // used.edgeRefs is the next free slot.
        const std::uint64_t slots = std::uint64_t{h.edgeRefsFirst} + h.edgeRefsSecond;
        if (n > slots - used.edgeRefs || !r.has(std::size_t{n} * 2)) return false;
        KV71EdgeRef* refs = cell.edgeRefs + used.edgeRefs;
        used.edgeRefs += n;
        for (unsigned k = 0; k < n; ++k) {
            const std::uint16_t ref = r.u16();
            const unsigned edge = kind == KV71LineGeometry ? ref & 0x7FFF : ref & 0x1FFF;
            if (edge >= h.edgeCount) return false;
            refs[k].edge = cell.edges + edge;
            refs[k].flags = kind == KV71LineGeometry ? (ref & 0x8000 ? KV71RefReversed : 0)
                                                     : static_cast<std::uint8_t>(ref >> 13);
        }
        o.geometry.edgeRefs = n ? refs : nullptr;
        o.geometryCount = n;
    }

    if (o.flags & KV71HasChildren) {
        if (!r.has(1)) return false;
        const std::uint8_t m = r.u8();
        if (m > h.childRefCount - used.childRefs || !r.has(std::size_t{m} * 2)) return false;
        KV71ObjectRecord** slots = cell.childRefs + used.childRefs;
        used.childRefs += m;
        for (unsigned k = 0; k < m; ++k) {
            const std::uint16_t child = r.u16();
            if (child >= h.objectCount) {
                traceMessage("Error in object pointers");
                return false;
            }
            // When several objects list the same child, the last one read becomes its parent.
            slots[k] = cell.objects + child;
            // The child keeps its own child list; its parent has a field of
            // its own.
            cell.objects[child].parent = &o;
        }
        o.childCount = m;
        o.children = m ? slots : nullptr;
    }

    if (o.flags & KV71HasParent) {
        if (!r.has(2)) return false;
        // The parent reference is only range-checked and then discarded; parents come from child
        // lists.
        if (r.u16() >= h.objectCount) {
            traceMessage("Error in part of pointers");
            return false;
        }
    }

    // A relation flag fails the whole load.
    if (o.flags & KV71HasRelation) {
        traceMessage("Relates to relation not implemented");
        return false;
    }

    if (o.flags & KV71HasAttributes) {
        // Everything left in the record after the count byte is taken as attribute bytes; a count
        // of 0 fails.
        if (!r.has(1)) return false;
        o.attributeCount = r.u8();
        if (o.attributeCount == 0) {
            traceMessage("Error in attribute data");
            return false;
        }
        const std::size_t bytes = static_cast<std::size_t>(r.end - r.p);
        if (bytes > h.attributeBytes - used.attributeBytes) return false;
        o.attributes = cell.attributeData + used.attributeBytes;
        // Fits 16 bits: the record length is a u16 and at least 5 bytes precede the attributes.
        o.attributeSize = static_cast<std::uint16_t>(bytes);
        if (bytes) std::memcpy(o.attributes, r.p, bytes);
        used.attributeBytes += bytes;
        r.p = r.end;
    }
    // The record must be used up exactly; bytes left over without the attribute flag fail the
    // load.
    return r.p == r.end;
}

// True when following child lists from some object comes back to it (a
// later walk over children would never end).
bool childListsCycle(const TGeoCell& cell) {
    // Iterative depth-first walk with three states; meeting an object still on the path is a
    // cycle. Example: object 0 lists 1 and 1 lists 0, so from 1 the child 0 is found in state 1
    // and the answer is true; an object listing itself is caught the same way.
    const unsigned n = cell.header->objectCount;
    std::vector<std::uint8_t> state(n, 0); // 0 unseen, 1 on the path, 2 done
    struct Step {
        unsigned object, next;
    };
    std::vector<Step> path;
    for (unsigned root = 0; root < n; ++root) {
        if (state[root]) continue;
        state[root] = 1;
        path.push_back({root, 0});
        while (!path.empty()) {
            Step& s = path.back();
            const KV71ObjectRecord& o = cell.objects[s.object];
            if (s.next < o.childCount) {
                // Children point into cell.objects, so the pointer difference gives the child's
                // index.
                const unsigned child = static_cast<unsigned>(o.children[s.next++] - cell.objects);
                if (state[child] == 1) return true;
                if (state[child] == 0) {
                    state[child] = 1;
                    path.push_back({child, 0});
                }
            } else {
                state[s.object] = 2;
                path.pop_back();
            }
        }
    }
    return false;
}

// Sorts the objects by display priority (a stable counting sort: file order
// among equals) and builds the priority index.
bool sortByPriority(TGeoCell& cell) {
    const unsigned n = cell.header->objectCount;
    // Counting sort over the 256 priorities. Example: priorities 2, 1, 2 give histogram[1] = 1 and
    // histogram[2] = 2, starts 0 and 1, so sorted is object 1, object 0, object 2.
    std::uint32_t histogram[256] = {};
    for (unsigned i = 0; i < n; ++i) {
        const std::uint8_t p = GetObjDescr(cell.objects[i].classCode)->priority;
        ++histogram[p];
        // readCell starts lowPriority at 65535 and highPriority at 0, so the first object sets
        // both.
        if (p < cell.lowPriority) cell.lowPriority = p;
        if (p > cell.highPriority) cell.highPriority = p;
    }
    std::uint32_t start[256];
    std::uint32_t sum = 0;
    for (unsigned p = 0; p < 256; ++p) {
        start[p] = sum;
        sum += histogram[p];
    }
    for (unsigned i = 0; i < n; ++i)
        cell.sorted[start[GetObjDescr(cell.objects[i].classCode)->priority]++] = cell.objects + i;
    // With no objects lowPriority stays above highPriority and the layer count would wrap, so no
    // index is built.
    if (n == 0) return true;
    const unsigned layers = cell.highPriority - cell.lowPriority + 1u;
    if (!allocTable(cell.priorityIndex, layers)) return false;
    sum = 0;
    // Entry k is the end in sorted of priority lowPriority + k. In the example above, low 1 and
    // high 2 give {1, 3}.
    for (unsigned k = 0; k < layers; ++k) {
        sum += histogram[cell.lowPriority + k];
        cell.priorityIndex[k] = sum;
    }
    return true;
}

// The whole load of a cell that is not cached; the cell file is open.
TGeoCell* readCell(const char* name, long fileSize) {
    std::uint8_t prefix[prefixSize];
    if (!ReadKV71Block(prefix, prefixSize)) return nullptr;
    const std::uint64_t sections =
        std::uint64_t{u16At(prefix)} + u32At(prefix + 2) + u32At(prefix + 6);
    // Prefix sums that disagree with the real file size, or a file too small for prefix and
    // header, mark the cell corrupt.
    if (sections != static_cast<std::uint64_t>(fileSize) || fileSize < prefixSize + headerSize) {
        trace("Cell %s is corrupt", name);
        return nullptr;
    }
    std::uint8_t headerBytes[headerSize];
    if (!ReadKV71Block(headerBytes, headerSize)) return nullptr;
    const KV71CellHeader header = parseHeader(headerBytes);
    // Not negative: the prefix check guaranteed the file holds prefix and header.
    const long bodySize = fileSize - prefixSize - headerSize;
    if (!countsFit(header, static_cast<std::uint64_t>(bodySize)) || !headerFinite(header)) {
        trace("Cell %s is corrupt", name);
        return nullptr;
    }
    std::unique_ptr<std::uint8_t, decltype(&std::free)> body(
        static_cast<std::uint8_t*>(std::malloc(bodySize ? bodySize : 1)), &std::free);
    if (!body || !ReadKV71Block(body.get(), bodySize)) return nullptr;
    // The file is closed as soon as the body is in memory; the rest parses from memory.
    closeCellFile();

    TGeoCell* cell = nullptr;
    if (!allocTable(cell, 1)) return nullptr;
    // From here every failure frees the record with what it holds.
    std::unique_ptr<TGeoCell, void (*)(TGeoCell*)> owned(cell, &FreeKV71CellTables);
    cell->lowPriority = 65535;
    cell->highPriority = 0;
    std::uint16_t level = 0, lon = 0, lat = 0;
    char parsed[sizeof cell->name] = {};
    // The name is cut to the size of cell->name and stays terminated; level, longitude and
    // latitude are parsed from this copy.
    std::strncpy(parsed, name, sizeof parsed - 1);
    if (!ParseKV71CellName(parsed, level, lon, lat)) return nullptr;
    cell->lon = lon;
    cell->lat = static_cast<std::int16_t>(lat);
    cell->level = level;

    if (!allocTable(cell->header, 1)) return nullptr;
    *cell->header = header;
    // 65535 steps span the range from min to max: xMin 0 and xMax 655.35 give 0.01 per unit.
    cell->xScale = (header.xMax - header.xMin) / 65535;
    cell->yScale = (header.yMax - header.yMin) / 65535;
    cell->xMin = header.xMin;
    cell->yMin = header.yMin;
    cell->rect = {snappedAngle(header.west), snappedAngle(header.south), snappedAngle(header.east),
                  snappedAngle(header.north)};

    const std::uint16_t objects = header.objectCount;
    if (!allocTable(cell->objects, objects) || !allocTable(cell->sorted, objects) ||
        !allocTable(cell->points, header.pointCount) ||
        !allocTable(cell->childRefs, header.childRefCount) ||
        !allocTable(cell->edgeRefs, std::uint64_t{header.edgeRefsFirst} + header.edgeRefsSecond) ||
        !allocTable(cell->attributeData, header.attributeBytes) ||
        !allocTable(cell->edges, header.edgeCount) ||
        !allocTable(cell->edgePoints, header.edgePointCount) ||
        !allocTable(cell->soundings, header.soundingSetCount) ||
        !allocTable(cell->soundingPoints, header.soundingPointCount))
        return nullptr;
    std::memcpy(cell->name, parsed, sizeof cell->name);

    Cursor in{body.get(), body.get() + bodySize};
    // Order follows the file, and objects refer to edges, soundings and points, which must be
    // filled first.
    bool ok = readEdges(in, *cell) && readSoundings(in, *cell) && readPoints(in, *cell);
    ObjectTotals used;
    for (unsigned i = 0; ok && i < objects; ++i)
        ok = readObject(in, *cell, i, used);
    // Checked only once all objects are read, since child lists can point forward.
    if (ok && childListsCycle(*cell)) {
        traceMessage("Error in object pointers");
        ok = false;
    }
    if (!ok || !sortByPriority(*cell)) {
        trace("Problems loading %s", name);
        return nullptr;
    }
    // On success ownership passes to the caller; the deleter no longer runs.
    return owned.release();
}

} // namespace

int ReadKV71Block(void* dest, long size) {
    // A zero size succeeds without touching the file.
    if (size == 0) return 1;
    if (size < 0 || !openCell || !dest ||
        std::fread(dest, 1, static_cast<std::size_t>(size), openCell) !=
            static_cast<std::size_t>(size)) {
        char line[64];
        std::snprintf(line, sizeof line, "Cannot read %ld bytes", size);
        traceMessage(line);
        return 0;
    }
    return 1;
}

KV71ObjectRecord* LoadKV71Cell(char* name, std::uint16_t& objectCount) {
    objectCount = 0;
    // The caller's buffer is upper-cased in place; both the cache lookup and the file path use
    // this form.
    if (name)
        for (char* p = name; *p; ++p)
            if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    TGeoCell* cell = FindKV71Cell(name);
    if (!cell) {
        const std::string path = KV71CellPath(name); // throws for an invalid name
        // Any handle left open is closed before the new file takes its place.
        closeCellFile();
        openCell = openChartFile(path.c_str(), "rb");
        const long size = chartFileSize(openCell);
        // An empty file or a failed size query skips reading and leaves cell null.
        if (size > 0) cell = readCell(name, size);
        // Closed again because readCell returns early on prefix, header and body read failures
        // without closing.
        closeCellFile();
        if (!cell) return nullptr;
        AddKV71Cell(cell);
    }
    // The cell, cached or new, becomes current even when it holds no objects, in which case null
    // is answered with objectCount 0.
    SetKV71CurrentCell(cell);
    objectCount = cell->header->objectCount;
    return objectCount ? cell->objects : nullptr;
}

int KV71CurrentCellFlag() {
    const TGeoCell* cell = KV71CurrentCell();
    if (!cell) reportError("No cell is current");
    // Only bit 0 of the header flags is answered.
    return static_cast<int>(cell->header->flags & 1);
}
