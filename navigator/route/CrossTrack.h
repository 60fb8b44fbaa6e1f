// The cross-track error of own ship from a leg of the route: the signed
// distance on the WGS-84 ellipsoid from own ship to the rhumb line through
// the leg's two points (the line the chart draws for the leg, straight on its
// Mercator projection), extended beyond both ends.
//
// Method: the three points go onto the ellipsoidal Mercator plane (longitude
// and isometric latitude), where the leg's line is straight and, the
// projection being conformal, angles are the ellipsoid's. The foot of the
// perpendicular from own ship onto that line is the first guess; it is then
// moved along the rhumb line by the along-track part of the geodesic from it
// to own ship (Vincenty's inverse method) until that geodesic meets the line
// at a right angle, which takes two to four steps. The error is that
// geodesic's length. Against GeographicLib (RhumbSolve places the leg,
// GeodSolve own ship perpendicular to it; cross_track_reference.py in
// navigator/tests/reference) it agrees within 0.00001 nautical mile (the
// binary angles' centimetre) for legs of 5 to 200 nautical miles in every
// direction, own ship on the leg and up to 20 nautical miles off, abeam of
// the leg or of the line beyond its ends, at 60 to 78 degrees of latitude.
//
//   double e = CrossTrackError(routePoints[d - 1], routePoints[d], ownShip);
//   // e > 0: own ship left (to port) of the leg, steer right ("R")
#pragma once

#include "geo/GeoPoint.h"

// The signed cross-track error, nautical miles, of `ship` from the leg that
// runs from `from` to `to`: positive when the ship lies to the left of the
// rhumb line looking from `from` to `to` (to port, steer right), negative to
// the right (starboard, steer left), 0 on the line. The line runs the short
// way round (across 180 degrees when that is shorter) and on beyond both
// points. A leg of equal points has no line: 0. Latitudes beyond 89.9 degrees
// are taken as 89.9.
double CrossTrackError(const GeoPoint& from, const GeoPoint& to, const GeoPoint& ship);
