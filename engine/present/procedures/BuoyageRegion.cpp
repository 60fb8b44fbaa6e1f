/*
 * Finds the buoyage region under a window point. It converts the point to the map plane, takes a
 * rectangle one unit either side of it and converts that to geographic bounds. It then runs a
 * database query limited to the coverage object code at a scale from RegionQueryScale, and answers
 * the buoyage-region byte of the first coverage object that yields one.
 */
#include "procedures/BuoyageRegion.h"

#include "context/TMapContext.h"
#include "gdb/GdbObject.h"
#include "gdb/TGdbFormula.h"
#include "gdb/TGdbQuery.h"
#include "procedures/AttributeReads.h"
#include "proj/Map.h"

// Multiplies the map scale by two to the power of the exponent, clamped to 32 bits. For example,
// 50000 with exponent 2 gives 200000, and with exponent -3 it gives 6250.
unsigned long RegionQueryScale(std::uint32_t mapScale, int exponent) {
    constexpr std::uint64_t largest = 0xFFFFFFFFu;
    if (exponent >= 0) {
        // Shifting by the type's width or more is undefined: saturate first.
        if (exponent >= 32) return mapScale ? largest : 0;
        const std::uint64_t scaled = static_cast<std::uint64_t>(mapScale) << exponent;
        return scaled > largest ? largest : scaled;
    }
    // A right shift of 32 or more would be undefined, and every 32-bit scale would shift to zero
    // anyway.
    if (exponent <= -32) return 0;
    return mapScale >> -exponent;
}

// Answers 0 when the context, its map or the database is null, or when the query fails to open.
unsigned BuoyageRegionAt(TMapContext* context, TGeoDb* database, Point at) {
    if (!context || !context->map || !database) return 0;
    Map* map = context->map;

    static const std::uint32_t coverage[] = {kCoverageCode};
    const TGdbFormula formula{.maskA = 0xFFFFFFFFu,
                              .maskB = 0xFFFFFFFFu,
                              .firstLayer = 2,
                              .lastLayer = 1,
                              .ascending = 1,
                              .includeCount = 1,
                              .include = coverage};
    TGdbQuery query(*database);
    query.setFormula(&formula);

    Point plane = at;
    // Without a window the point is used as it stands, as a map-plane point.
    if (map->win) map->win->Win2Map(&plane, &plane, 1);
    const Rect around{plane.x - 1, plane.y - 1, plane.x + 1, plane.y + 1};
    // The whole world, unless the map converts the rectangle.
    GeoRect rect{static_cast<std::int32_t>(0x80000001u), static_cast<std::int32_t>(0xC0000000u),
                 0x7FFFFFFF, 0x40000000};
    map->Map2Geo(&around, &rect, 1);

    unsigned region = 0;
    if (query.open(rect, RegionQueryScale(map->scale, context->scaleExponent), nullptr)) {
        // The loop stops at the first object whose label is the coverage code and whose attribute
        // read succeeds.
        while (GdbObject* o = query.next())
            if (o->GetLabel() == static_cast<int>(kCoverageCode) &&
                AttrByte(o, kBuoyageRegionAttr, region))
                break;
    }
    // Closed on every path, including when open failed.
    query.close();
    return region;
}
