// The Mercator map of the KV71 charts: Mercator plus the factors that place
// cell coordinates (spherical Mercator metres, util/sphere.h) directly into
// the plane.
//
// Cell x is proportional to longitude, so x is placed exactly: the map's own
// plane units per binary unit over the cell metres per binary unit. Cell y is
// the sphere's Mercator northing, the plane's y the ellipsoid's; near the
// centre they differ by the factor (1 - e2) / (1 - e2 sin^2 lat0), the
// ellipsoid's isometric latitude per unit of the sphere's, so y is placed
// with that factor taken at the centre. The linear y departs from the
// map's own Geo2Map (and PROJ's ellipsoidal Mercator) by the change of that
// factor across the view: at 3780 plane units to the chart metre and any
// latitude up to 80 degrees, under 0.013 units 540 units from the centre at
// 1:300,000 and under 0.13 at 1:3,000,000 (it grows with the scale's
// denominator and the square of the distance from the centre).
#pragma once

#include "proj/Mercator.h"

class KV71Map final : public Mercator {
  public:
    // As Mercator::Mercator, then the factors below.
    KV71Map(std::uint32_t scale, const GeoPoint& centre, int halfW, int halfH, int divX, int divY,
            Win* win);
    ~KV71Map() override = default;

    // The centre in spherical Mercator metres (sphereMercator of the centre
    // in degrees).
    double centreX;
    double centreY;
    // Plane units per earth metre in x and y: (window plane width) / (window
    // map width in chart millimetres x scale) x 1000, likewise in y.
    double unitsPerMetreX;
    double unitsPerMetreY;
    // cos(centre latitude).
    double cosCentreLat;
    // Plane units per cell metre (spherical Mercator metre) in x and, at the
    // centre, in y: a cell point (x, y) lies at
    // ((x - centreX) * unitsPerCellMetreX, (y - centreY) * unitsPerCellMetreY).
    double unitsPerCellMetreX;
    double unitsPerCellMetreY;
};
