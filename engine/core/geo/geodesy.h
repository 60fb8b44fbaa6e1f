// The inverse and direct geodetic problems of navigation on the system
// ellipsoid (WGS-84): distance and initial course between two positions, and
// the position reached by sailing a distance on a course.
//
// Methods and sources:
//   IPC  Andoyer-Lambert: the spherical central angle (haversine) with a
//        first-order flattening correction, W. D. Lambert, "The distance
//        between two widely separated points on the surface of the earth",
//        J. Washington Acad. Sci. 32 (1942) 125-130. The correction's factor
//        is fixed (0.0004118389762534062, an eighth of a flattening of about
//        1/303.5, not WGS-84's 1/298.257).
//   DPC  mid-latitude sailing with the meridian and parallel degree lengths
//        of the ellipsoid (radians per nautical mile, a mean term plus a term
//        in cos 2 lat), the sailings of N. Bowditch, "The American Practical
//        Navigator" (NGA Pub. 9), chapter "Dead Reckoning".
// Accuracy, checked by tests/geodesy_test.cpp against GeographicLib
// (GeodSolve, RhumbSolve; tests/reference/geodesy_reference.py):
//   IPC  distance within 1.1e-4 of the geodesic distance (relative) from 0.1
//        to 5000 nautical miles; the worst is a short meridian arc at the
//        equator (1.057e-4), east-west lines at 60 degrees give 4.9e-5. The
//        course is the spherical initial course, within 1e-6 degrees of
//        GeodSolve's on a sphere of radius a.
//   DPC  within 0.02 % of the distance (plus two binary units) of the rhumb
//        line's end, for distances to 100 nautical miles and latitudes to 70
//        degrees (the worst, 0.0187 %, at 70 degrees and 100 nm).
//
// Units: positions are binary angles (GeoPoint: 2^32 units to the turn,
// latitude within +-2^30); distances are nautical miles (1852 m); courses are
// radians clockwise from true north.
#pragma once

#include "geo/GeoPoint.h"

// Distance and initial course from p1 to p2 (see above for method and
// accuracy). Returns 0.
//   p1, p2    any positions; longitudes wrap, so pairs across the
//             antimeridian need nothing special. A latitude of exactly +-2^30
//             is a pole.
//   distance  out: nautical miles, >= 0. Pairs within about 6 cm (a central
//             angle below 1e-8 rad) give the spherical distance, near 0.
//             Near-antipodal pairs (central angle within 1e-15 of pi) give a
//             finite but inexact distance (within 30 nm of 10800).
//   course    out: radians in [0, 2 pi). Below a central angle of 1e-8 rad the
//             course is 0; from a pole it is pi (north pole) or 0 (south pole).
int IPC(const GeoPoint& p1, const GeoPoint& p2, long double& distance, long double& course);
// The same, narrowed from the long double results.
int IPC(const GeoPoint& p1, const GeoPoint& p2, double& distance, double& course);
int IPC(const GeoPoint& p1, const GeoPoint& p2, float& distance, float& course);

// Position reached from `from` by sailing `distance` on `course` (see above
// for method and accuracy). The result is written to `to`; returns 0.
//   from      any position; a start on a pole sails along the meridian of its
//             longitude.
//   distance  nautical miles, >= 0. Meant for the distances of dead
//             reckoning (up to a few hundred nm); beyond that the result is a
//             rhumb-line estimate of falling accuracy.
//   course    radians clockwise from true north, any value; taken in double
//             (beyond about 10^15 radians it is no longer the same angle).
//   to        out: the latitude reached is clamped to the poles; the longitude
//             is brought into [-pi, pi] (crossing the antimeridian eastward
//             gives a longitude just above -180 degrees). Sailing onto a pole
//             leaves the longitude as it was.
// The trigonometric values are taken in double, the rest in long double: the
// binary angles are those of an all long double computation (but at a tie,
// one unit).
int DPC(const GeoPoint& from, GeoPoint& to, long double distance, long double course);
// The same, returning the position reached.
GeoPoint DPC(const GeoPoint& from, long double distance, long double course);

extern "C" {
// Flat forms for callers that bind by name. IPC calls the double form, DPC the
// first form above. Return 0, or -1 (nothing written) when a pointer is null.
int IPC(const GeoPoint* p1, const GeoPoint* p2, double* distance, double* course);
int DPC(const GeoPoint* from, GeoPoint* to, double distance, double course);
}
