// The rectangle algebra on plain rectangles, for the cover operations and the
// rectangle operators (geo/GeoCover.h has the method and its check). Exact:
// the pieces are cut at the operands' own edges, in binary angles.
//
// Operands: rectangles with lon1..lon2 the span east of lon1 (unsigned
// offset: lon1 > lon2 as signed values crosses the antimeridian) and
// lat1 <= lat2 within +-2^30; west and south edges belong to a rectangle,
// east and north edges do not. Each function writes its pieces into out (no
// more than the room stated) and answers how many it wrote, 0 for an empty
// result.
#pragma once

#include "geo/GeoRect.h"

// a * b into out (room for 2); returns the number of pieces: the part of a
// from a.lon1 to b.lon2 first, then from b.lon1, when b wraps round both ends.
int geoRectIntersection(const GeoRect& a, const GeoRect& b, GeoRect out[2]);
// a + b into out (room for 4): one rectangle, both, or the bands below,
// above, and the common band (one or the two half turns).
int geoRectUnion(const GeoRect& a, const GeoRect& b, GeoRect out[4]);
// a - b into out (room for 4): below, above, then the longitude pieces of the
// common band.
int geoRectDifference(const GeoRect& a, const GeoRect& b, GeoRect out[4]);
