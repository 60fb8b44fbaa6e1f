#!/usr/bin/python3
"""Writes data/sample/nmea/bergen_departure.nmea: a recorded-style NMEA log of
a vessel leaving Bergen harbour (Vaagen) on the sample chart and running out
past Nordnes into Byfjorden, one second per GGA + VTG + RMC group, with an
echo sounder's DBT every other second, a wind instrument's MWV every second,
a few corrupted sentences and a 20-second loss of the GPS signal.

Usage: make_sample_track.py [CHARTPROBE]

The log is fitted to the sample chart (data/sample/kv71) through the chart
engine: CHARTPROBE (default build/release/bin/chartprobe, built with the
project) tells, for every fix, the distance to land, the depth area and the
nearest sounding at each scale level. Every fix lies on water at the levels
from 1:200,000 (C) to 1:7,500 (G) and at least MIN_CLEARANCE metres from land
at the levels drawn at 1:30,000 and finer (E, F, G); the script stops with a
message, writing nothing, when one does not. The depth under a fix is the
nearest sounding's with a little noise, kept inside the range of the depth
area under the fix at those three levels.

Synthetic, for demonstration and tests; not for navigation. Deterministic:
the same file comes out every run.
"""
import datetime
import math
import os
import random
import subprocess
import sys

START = datetime.datetime(2026, 6, 12, 8, 0, 0)
DURATION = 600           # seconds
LOSS = range(300, 320)   # seconds without a GPS fix
# Route (latitude, longitude): lying in Vaagen, out past its starboard-hand
# buoy, west through the harbour mouth, past its port-hand buoy north-west
# past the point of Nordnes and up Byfjorden, some 45 m off either buoy. The
# bends are the route's turning points.
ROUTE = [(60.3975, 5.3163), (60.3999, 5.3112), (60.4000, 5.3086), (60.4016, 5.3025),
         (60.4250, 5.2720), (60.4450, 5.2500), (60.4650, 5.2350)]
METRES_PER_DEGREE = 111120.0
VARIATION = 1.0          # degrees east
MIN_CLEARANCE = 20.0     # metres from land at 1:30,000 and finer
FINE_LEVELS = (5, 6, 7)  # engine levels E, F, G: chart levels 1:30,000, 1:15,000, 1:7,500
WATER_LEVELS = (3, 4)    # C and D: on water
LEVEL_LETTERS = "ZABCDEFG"

rng = random.Random(1969)


def checksum(body):
    x = 0
    for ch in body:
        x ^= ord(ch)
    return "%02X" % x


def sentence(body):
    return "$%s*%s\r\n" % (body, checksum(body))


def speed_at(t):
    """Knots: lying still, harbour speed, then fjord speed."""
    if t < 15:
        return 0.0
    if t < 75:
        return 6.0 * (t - 15) / 60.0
    if t < 180:
        return 6.0
    if t < 240:
        return 6.0 + 8.0 * (t - 180) / 60.0
    return 14.0


def leg_lengths():
    out = []
    for (a, b), (c, d) in zip(ROUTE, ROUTE[1:]):
        dn = (c - a) * METRES_PER_DEGREE
        de = (d - b) * METRES_PER_DEGREE * math.cos(math.radians(a))
        out.append(math.hypot(dn, de))
    return out


def position_at(distance):
    """Latitude, longitude and course (degrees true) after distance metres."""
    legs = leg_lengths()
    for i, length in enumerate(legs):
        (a, b), (c, d) = ROUTE[i], ROUTE[i + 1]
        if distance <= length or i == len(legs) - 1:
            f = min(distance / length, 1.0)
            dn = (c - a) * METRES_PER_DEGREE
            de = (d - b) * METRES_PER_DEGREE * math.cos(math.radians(a))
            course = math.degrees(math.atan2(de, dn)) % 360
            return a + (c - a) * f, b + (d - b) * f, course
        distance -= length
    raise AssertionError


def ddmm(value, width):
    value = abs(value)
    degrees = int(value)
    minutes = (value - degrees) * 60
    return "%0*d%07.4f" % (width, degrees, minutes)


def from_ddmm(text):
    value = float(text)
    return int(value / 100) + (value % 100) / 60


def probe(program, root, positions):
    """What the chart says at each (lat, lon): a list of {level: fields}, the
    fields (covered, land metres, depth min, depth max, sounding depth,
    sounding metres), None where there is none."""
    text = "".join("%.7f %.7f\n" % p for p in positions)
    out = subprocess.run([program, "--chart", os.path.join(root, "data", "sample", "kv71"),
                          "--dict", os.path.join(root, "data", "dict")],
                         input=text, capture_output=True, text=True, check=True).stdout
    lines = out.splitlines()
    if len(lines) != 8 * len(positions):
        raise SystemExit("chartprobe answered %d lines for %d positions" %
                         (len(lines), len(positions)))
    result = []
    for i in range(len(positions)):
        levels = {}
        for line in lines[8 * i:8 * i + 8]:
            f = line.split()
            levels[int(f[0])] = tuple(None if v == "-" else float(v) for v in f[1:])
        result.append(levels)
    return result


def depth_range(chart):
    """The depths that the depth areas under a position allow at every fine
    level (shallow, deep), or None where the levels do not agree on one."""
    lo, hi = 0.0, math.inf
    for level in FINE_LEVELS:
        covered, _, dmin, dmax, _, _ = chart[level]
        if covered and dmin is not None:
            lo, hi = max(lo, dmin), min(hi, dmax)
    return (lo, hi) if lo <= hi and hi < math.inf else None


def check_fix(t, lat, lon, chart):
    for level in FINE_LEVELS + WATER_LEVELS:
        covered, land = chart[level][0], chart[level][1]
        need = MIN_CLEARANCE if level in FINE_LEVELS else 0.001
        if covered and land < need:
            raise SystemExit("the fix of second %d (%.6f N %.6f E) lies %.1f m from land at "
                             "level %s (%.0f m needed): change ROUTE" %
                             (t, lat, lon, land, LEVEL_LETTERS[level], need))


def echo_depth(chart):
    """The echo sounder's depth: the nearest sounding's at the finest level
    that has one, with a little noise, inside the depth areas' range."""
    allowed = depth_range(chart)
    if allowed is None:
        raise SystemExit("the depth areas under a fix do not agree on a depth")
    lo = max(math.ceil(allowed[0] * 10) / 10, 0.5)
    hi = math.floor(allowed[1] * 10) / 10
    near = next((chart[level][4] for level in reversed(FINE_LEVELS)
                 if chart[level][4] is not None), (lo + hi) / 2)
    # A sounding outside the range gives the depth just inside it, so that
    # the noise still shows.
    margin = min(0.2, (hi - lo) / 4)
    near = min(max(near, lo + margin), hi - margin)
    return min(max(near + rng.gauss(0, 0.15), lo), hi)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "build", "release", "bin", "chartprobe")
    if not os.access(program, os.X_OK):
        raise SystemExit("no chart probe at %s: build the target chartprobe, or name it" %
                         program)
    out_dir = os.path.join(root, "data", "sample", "nmea")
    os.makedirs(out_dir, exist_ok=True)

    # The way sailed and the fixes, a receiver's scatter of about a metre on
    # each; during the signal loss the position is only the sounder's.
    seconds = []
    distance = 0.0
    for t in range(DURATION):
        knots = speed_at(t)
        distance += knots * 1852 / 3600
        lat, lon, course = position_at(distance)
        lat += rng.gauss(0, 0.8) / METRES_PER_DEGREE
        lon += rng.gauss(0, 0.8) / (METRES_PER_DEGREE * math.cos(math.radians(lat)))
        # As the sentences carry it, to 0.0001'.
        lat, lon = from_ddmm(ddmm(lat, 2)), from_ddmm(ddmm(lon, 3))
        cog = (course + rng.gauss(0, 0.8)) % 360 if knots > 0 else 0.0
        seconds.append((t, knots, lat, lon, course, cog))
    charts = probe(program, root, [(s[2], s[3]) for s in seconds])
    for (t, _, lat, lon, _, _), chart in zip(seconds, charts):
        check_fix(t, lat, lon, chart)

    lines = []
    for (t, knots, lat, lon, course, cog), chart in zip(seconds, charts):
        now = START + datetime.timedelta(seconds=t)
        hms = now.strftime("%H%M%S") + ".00"
        dmy = now.strftime("%d%m%y")
        if t in LOSS:
            lines.append(sentence("GPGGA,%s,,,,,0,00,,,M,,M,," % hms))
            lines.append(sentence("GPVTG,,T,,M,,N,,K,N"))
            lines.append(sentence("GPRMC,%s,V,,,,,,,%s,,,N" % (hms, dmy)))
        else:
            lat_text, lon_text = ddmm(lat, 2), ddmm(lon, 3)
            ns = "N" if lat >= 0 else "S"
            ew = "E" if lon >= 0 else "W"
            sats = 9 + int(2 * math.sin(t / 97.0))
            lines.append(sentence("GPGGA,%s,%s,%s,%s,%s,1,%02d,0.9,%.1f,M,41.2,M,," %
                                  (hms, lat_text, ns, lon_text, ew, sats,
                                   12.0 + rng.gauss(0, 0.3))))
            lines.append(sentence("GPVTG,%05.1f,T,%05.1f,M,%.1f,N,%.1f,K,A" %
                                  (cog, (cog - VARIATION) % 360, knots, knots * 1.852)))
            lines.append(sentence("GPRMC,%s,A,%s,%s,%s,%s,%.1f,%05.1f,%s,%.1f,E,A" %
                                  (hms, lat_text, ns, lon_text, ew, knots, cog, dmy,
                                   VARIATION)))
        if t % 2 == 0:
            depth = echo_depth(chart)
            lines.append(sentence("SDDBT,%.1f,f,%.1f,M,%.1f,F" %
                                  (depth / 0.3048, depth, depth / 1.8288)))
        angle = (315 - course + rng.gauss(0, 4)) % 360 if knots > 0 else 315.0
        lines.append(sentence("WIMWV,%05.1f,R,%.1f,N,A" % (angle, 8.0 + knots * 0.6)))

        # Corrupted sentences, as a real line delivers them now and then.
        if t == 120:
            body = "GPGGA,%s,6123.000,N,00619.000,E,1,09,0.9,12.0,M,41.2,M,," % hms
            lines.append("$%s*%s\r\n" % (body, "00" if checksum(body) != "00" else "01"))
        if t == 200:
            lines.append(sentence("GPRMC,%s,A,6124.0000,N,00520.0000,E,14.0,330.0,%s,1.0,E,A"
                                  % (hms, dmy))[:30])
        if t == 260:
            lines.append("\x00\xff~~garbage~~\r\n")
        if t == 400:
            lines.append("$GPGGA," + "9" * 90 + "\r\n")
        if t == 450:
            lines.append("$GPGGA,%s,6023.000,N,00519.000,E,1,09,0.9,12.0,M,41.2,M,,*7\r\n" % hms)
    path = os.path.join(out_dir, "bergen_departure.nmea")
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="latin-1", newline="") as f:
        f.write("".join(lines))
    os.replace(tmp, path)

    # What the log is at the coarser levels, for the person running it.
    for level in range(0, 8):
        covered = [c for c, s in zip(charts, seconds) if s[0] not in LOSS and c[level][0]]
        on_land = sum(1 for c in covered if c[level][1] == 0)
        nearest = min((c[level][1] for c in covered), default=float("nan"))
        print("level %s: %d fixes in its cells, %d on land, nearest land %.1f m" %
              (LEVEL_LETTERS[level], len(covered), on_land, nearest))


if __name__ == "__main__":
    main()
