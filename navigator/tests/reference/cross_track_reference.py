#!/usr/bin/python3
"""Writes cross_track_reference.tsv: reference cross-track errors of own ship
from a route leg, from GeographicLib's RhumbSolve and GeodSolve (package
geographiclib-tools).

A leg is the rhumb line from its first point: RhumbSolve direct gives the
second point at the leg's azimuth and length; both points are rounded to
binary angles (2^32 units to the turn, signed 32 bits) as the route point
table holds them, and RhumbSolve inverse gives the azimuth and length of the
line through the rounded points. The foot on that line lies a fraction of
the leg from its first point (RhumbSolve direct; a fraction outside 0 to 1
lies on the line extended). Own ship's display position is reached from the
foot by GeodSolve direct at the line's azimuth - 90 degrees (to port, error
+d) or + 90 degrees (to starboard, error -d) for d nautical miles: that
geodesic meets the rhumb line at a right angle, so d is own ship's distance
from the line.

Lines, fields separated by tabs:
  xte  name fromLon fromLat toLon toLat shipLon shipLat errorNm legNm
       positions as binary angles; errorNm positive to port (steer right).

Run from anywhere: navigator/tests/reference/cross_track_reference.py (it
takes its binary-angle and GeographicLib helpers from route_reference.py
beside it).
"""
import os

from route_reference import NM, deg, nrm, run

# Leg starts (lat, lon), azimuths, lengths and offsets of the table.
STARTS = {60: (60.0, 4.0), 70: (70.0, 18.0), 75: (75.0, 15.0)}
AZIMUTHS = {"E": 90.0, "NE": 45.0, "N": 0.0, "SW": 225.0, "W": 270.0}
LENGTHS = (5.0, 50.0, 200.0)
OFFSETS = (0.0, 1.0, -1.0, 10.0, -10.0, 20.0, -20.0)
FRACTION = 0.6
# Own ship abeam of the line extended beyond either end.
EXTENDED = [(1.3, 5.0), (1.3, -5.0), (-0.2, 5.0), (-0.2, -5.0)]


def cases():
    for lat in sorted(STARTS):
        for name, azimuth in AZIMUTHS.items():
            for length in LENGTHS:
                rows = [(FRACTION, d) for d in OFFSETS]
                if length == 50.0:
                    rows += EXTENDED
                for fraction, offset in rows:
                    yield lat, name, azimuth, length, fraction, offset


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    table = list(cases())
    # The legs' second points, then the lines through the rounded points.
    legs = sorted({(lat, name, azimuth, length) for lat, name, azimuth, length, _, _ in table})
    ends = run(["RhumbSolve", "-p", "9"],
               ["%.12f %.12f %.12f %.6f" % (STARTS[lat][0], STARTS[lat][1], azimuth, length * NM)
                for lat, _, azimuth, length in legs])
    points = {}
    for leg, end in zip(legs, ends):
        lat = leg[0]
        a = (nrm(STARTS[lat][1]), nrm(STARTS[lat][0]))
        b = (nrm(float(end[1])), nrm(float(end[0])))
        points[leg] = (a, b)
    lines = run(["RhumbSolve", "-i", "-p", "9"],
                ["%.12f %.12f %.12f %.12f" % (deg(a[1]), deg(a[0]), deg(b[1]), deg(b[0]))
                 for a, b in (points[leg] for leg in legs)])
    line = {leg: (float(l[0]), float(l[1])) for leg, l in zip(legs, lines)}

    feet = run(["RhumbSolve", "-p", "9"],
               ["%.12f %.12f %.12f %.6f" % (
                   deg(points[(lat, n, az, ln)][0][1]), deg(points[(lat, n, az, ln)][0][0]),
                   line[(lat, n, az, ln)][0], fraction * line[(lat, n, az, ln)][1])
                for lat, n, az, ln, fraction, _ in table])
    ships = run(["GeodSolve", "-p", "9"],
                ["%s %s %.12f %.6f" % (foot[0], foot[1],
                                       line[(lat, n, az, ln)][0] + (-90.0 if offset >= 0 else 90.0),
                                       abs(offset) * NM)
                 for (lat, n, az, ln, _, offset), foot in zip(table, feet)])

    rows = []
    for (lat, n, az, ln, fraction, offset), ship in zip(table, ships):
        a, b = points[(lat, n, az, ln)]
        name = "%d%s%g@%g%+g" % (lat, n, ln, fraction, offset)
        rows.append("xte\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%.6f\t%.6f" % (
            name, a[0], a[1], b[0], b[1], nrm(float(ship[1])), nrm(float(ship[0])), offset,
            line[(lat, n, az, ln)][1] / NM))

    with open(os.path.join(here, "cross_track_reference.tsv"), "w") as out:
        out.write("# Written by cross_track_reference.py from GeographicLib 2.1 "
                  "(RhumbSolve, GeodSolve); do not edit.\n")
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
