#include "proj/KV71Map.h"

#include "geo/GeoEllipsoid.h"
#include "util/sphere.h"

#include <algorithm>
#include <cmath>

KV71Map::KV71Map(std::uint32_t scale_, const GeoPoint& centre_, int halfW, int halfH, int divX,
                 int divY, Win* win_)
    : Mercator(scale_, centre_, halfW, halfH, divX, divY, win_), centreX(0), centreY(0),
      unitsPerMetreX(0), unitsPerMetreY(0), cosCentreLat(0), unitsPerCellMetreX(0),
      unitsPerCellMetreY(0) {
    projection = 2;
    sphereMercator(static_cast<double>(nrm2rad(centre.lat) * 180 / GeoPi),
                   static_cast<double>(nrm2rad(centre.lon) * 180 / GeoPi), &centreY, &centreX);
    // A window at least one chart millimetre wide and high keeps the factors
    // finite.
    const double mapW = std::max<std::int64_t>(std::int64_t{windowMap.right} - windowMap.left, 1);
    const double mapH = std::max<std::int64_t>(std::int64_t{windowMap.bottom} - windowMap.top, 1);
    unitsPerMetreX =
        (double(windowPlane.right) - windowPlane.left) / (mapW * static_cast<double>(scale)) * 1000;
    unitsPerMetreY =
        (double(windowPlane.bottom) - windowPlane.top) / (mapH * static_cast<double>(scale)) * 1000;
    const long double lat0 = nrm2rad(centre.lat);
    cosCentreLat = std::cos(static_cast<double>(lat0));

    // Cell metres per degree of longitude, as the cell reader turns metres
    // into degrees; binary units per cell metre follow from it.
    double metresPerDegree = 0;
    sphereMercator(0, 1, nullptr, &metresPerDegree);
    const long double nrmPerCellMetre = GeoTurn / 360 / metresPerDegree;
    // d(ellipsoid's isometric latitude) / d(sphere's) at the centre.
    const long double e2 = _pSystemEllipsoid->e2;
    const long double s = std::sin(lat0);
    const long double stretch = (1 - e2) / (1 - e2 * s * s);
    unitsPerCellMetreX = static_cast<double>(kxd * nrmPerCellMetre);
    unitsPerCellMetreY = static_cast<double>(kyd * nrmPerCellMetre * stretch);
}
