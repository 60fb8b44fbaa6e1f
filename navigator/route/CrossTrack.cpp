#include "route/CrossTrack.h"

#include "geo/GeoEllipsoid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMetresPerNm = 1852;
// Positions nearer the poles than this are taken at it (radians, 89.9 degrees).
constexpr double kHighestLatitude = 89.9 * kPi / 180;
// The foot is moved at most this often, and not once its along-track
// mismatch is below the tolerance (metres).
constexpr int kFootSteps = 10;
constexpr double kFootTolerance = 1e-4;

struct Ellipsoid {
    double a, f, e2, e;
};

const Ellipsoid& wgs84() {
    static const Ellipsoid ellipsoid = [] {
        const GeoEllipsoid& g = *_pSystemEllipsoid;
        return Ellipsoid{g.a, g.f, g.e2, g.e};
    }();
    return ellipsoid;
}

double latitudeOf(std::int32_t angle) {
    return std::clamp(static_cast<double>(nrm2rad(angle)), -kHighestLatitude, kHighestLatitude);
}

// Isometric latitude (the Mercator ordinate over the semi-major axis).
double isometric(double phi) {
    const Ellipsoid& el = wgs84();
    return std::asinh(std::tan(phi)) - el.e * std::atanh(el.e * std::sin(phi));
}

// The latitude of an isometric latitude: Newton's method from the sphere's.
double latitudeOfIsometric(double psi) {
    const Ellipsoid& el = wgs84();
    double phi = std::atan(std::sinh(psi));
    for (int i = 0; i < 8; ++i) {
        const double s = std::sin(phi);
        const double step =
            (isometric(phi) - psi) * (1 - el.e2 * s * s) * std::cos(phi) / (1 - el.e2);
        phi -= step;
        if (std::fabs(step) < 1e-15) break;
    }
    return phi;
}

// Radius of the parallel at phi, metres.
double parallelRadius(double phi) {
    const Ellipsoid& el = wgs84();
    const double s = std::sin(phi);
    return el.a * std::cos(phi) / std::sqrt(1 - el.e2 * s * s);
}

// The longitude of b less that of a, radians in [-pi, pi): the short way.
double longitudeDifference(std::int32_t a, std::int32_t b) {
    const auto d =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a));
    return static_cast<double>(nrm2rad(d));
}

struct Geodesic {
    double metres = 0;
    double azimuth = 0; // at the start, radians clockwise from north
};

// The geodesic from (phi1, 0) to (phi2, dLambda) (radians): Vincenty's
// inverse method, sub-millimetre away from nearly antipodal points (where
// it stops after its iterations with a close value). Equal points: 0, 0.
Geodesic inverseGeodesic(double phi1, double phi2, double dLambda) {
    const Ellipsoid& el = wgs84();
    const double f = el.f, b = el.a * (1 - f);
    const double u1 = std::atan((1 - f) * std::tan(phi1)), u2 = std::atan((1 - f) * std::tan(phi2));
    const double sinU1 = std::sin(u1), cosU1 = std::cos(u1);
    const double sinU2 = std::sin(u2), cosU2 = std::cos(u2);
    double lambda = dLambda, sinSigma = 0, cosSigma = 1, sigma = 0, cos2Alpha = 1, cos2Mid = 0;
    for (int i = 0; i < 100; ++i) {
        const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
        sinSigma = std::hypot(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda);
        if (sinSigma == 0) return {};
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cos2Alpha = 1 - sinAlpha * sinAlpha;
        cos2Mid = cos2Alpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cos2Alpha : 0;
        const double c = f / 16 * cos2Alpha * (4 + f * (4 - 3 * cos2Alpha));
        const double previous = lambda;
        lambda =
            dLambda +
            (1 - c) * f * sinAlpha *
                (sigma + c * sinSigma * (cos2Mid + c * cosSigma * (-1 + 2 * cos2Mid * cos2Mid)));
        if (std::fabs(lambda - previous) < 1e-13) break;
    }
    const double uu = cos2Alpha * (el.a * el.a - b * b) / (b * b);
    const double bigA = 1 + uu / 16384 * (4096 + uu * (-768 + uu * (320 - 175 * uu)));
    const double bigB = uu / 1024 * (256 + uu * (-128 + uu * (74 - 47 * uu)));
    const double dSigma = bigB * sinSigma *
                          (cos2Mid + bigB / 4 *
                                         (cosSigma * (-1 + 2 * cos2Mid * cos2Mid) -
                                          bigB / 6 * cos2Mid * (-3 + 4 * sinSigma * sinSigma) *
                                              (-3 + 4 * cos2Mid * cos2Mid)));
    Geodesic g;
    g.metres = b * bigA * (sigma - dSigma);
    g.azimuth =
        std::atan2(cosU2 * std::sin(lambda), cosU1 * sinU2 - sinU1 * cosU2 * std::cos(lambda));
    return g;
}

} // namespace

double CrossTrackError(const GeoPoint& from, const GeoPoint& to, const GeoPoint& ship) {
    // The Mercator plane, longitude from `from`: x east, y north, radians.
    const double ya = isometric(latitudeOf(from.lat));
    const double ux = longitudeDifference(from.lon, to.lon);
    const double uy = isometric(latitudeOf(to.lat)) - ya;
    const double phiP = latitudeOf(ship.lat);
    const double px = longitudeDifference(from.lon, ship.lon);
    const double py = isometric(phiP) - ya;
    const double length2 = ux * ux + uy * uy;
    if (length2 == 0) return 0;
    const double length = std::sqrt(length2);
    // The leg's azimuth: the projection is conformal, so the plane's angle.
    const double azimuth = std::atan2(ux, uy);
    // Left of the leg is positive.
    const double side = ux * py - uy * px;

    // The foot of the perpendicular on the plane (parameter t along the leg),
    // then moved along the rhumb line by the along-track part of the geodesic
    // from it to own ship until that geodesic meets the line square.
    double t = (px * ux + py * uy) / length2;
    Geodesic g;
    for (int i = 0; i < kFootSteps; ++i) {
        const double phiF = latitudeOfIsometric(ya + t * uy);
        g = inverseGeodesic(phiF, phiP, px - t * ux);
        const double along = g.metres * std::cos(g.azimuth - azimuth);
        if (std::fabs(along) < kFootTolerance) break;
        t += along / parallelRadius(phiF) / length;
    }
    return std::copysign(g.metres / kMetresPerNm, side);
}
