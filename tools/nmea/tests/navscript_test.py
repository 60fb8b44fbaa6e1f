#!/usr/bin/python3
"""The navigation program's roads through navscript: NMEA in, own ship, route
following, NMEA out.

  navscript_test.py NAVSCRIPT SCENARIO CROSS_TRACK_TSV

Scenarios:
  cross_track        RMB's cross-track field against GeographicLib's values
                     (navigator/tests/reference/cross_track_reference.tsv):
                     own ship on legs east-west, north-east, north-south and
                     south-west of 5 to 200 nm at 60 and 70 degrees north
                     reads "0.00"; 1 nm to starboard "1.00,L", to port
                     "1.00,R"; 20 nm off "9.99" with its letter.
  arrival            a three-point route walked through by fixes: each
                     arrival goes out once with its own waypoint, and
                     following ends after the last one's RMB and APB.
  refused_sentences  sentences the input refuses after a sound fix leave RMC
                     repeating that fix with its time and date.
  script_errors      lines navscript cannot read end it with status 2 and a
                     message naming the line.
Exit status 0 when the scenario holds, 1 with the reasons otherwise.
"""
import subprocess
import sys

TURN = 2 ** 32
# Own ship is shown this far east and north of the fix (degrees).
SHOWN_EAST, SHOWN_NORTH = 0.00001, 0.00006

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(navscript, script, args=()):
    p = subprocess.run([navscript, *args], input=script, capture_output=True, text=True,
                       timeout=240)
    return p.returncode, p.stdout.splitlines(), p.stderr


def checksum_ok(sentence):
    body, _, given = sentence[1:].partition("*")
    x = 0
    for c in body:
        x ^= ord(c)
    return given == "%02X" % x


def fields(sentence):
    return sentence[1:].partition("*")[0].split(",")


def degrees(a):
    a = int(a)
    return (a - TURN if a >= 2 ** 31 else a) * 360.0 / TURN


def nmea_angle(value, width):
    """Degrees as NMEA degrees and minutes with a hemisphere letter."""
    whole = int(abs(value))
    minutes = (abs(value) - whole) * 60
    return "%0*d%09.6f" % (width, whole, minutes)


def rmc(time, lat, lon, speed=0.0, course=0.0, date="280327"):
    return "nmea $GPRMC,%s,A,%s,%s,%s,%s,%.1f,%.1f,%s,," % (
        time, nmea_angle(lat, 2), "N" if lat >= 0 else "S", nmea_angle(lon, 3),
        "E" if lon >= 0 else "W", speed, course, date)


def hhmmss(second):
    return "%02d%02d%02d" % (12 + second // 3600, second // 60 % 60, second % 60)


def every_sentence_sound(lines):
    for line in lines:
        check(line.startswith("$GP") and checksum_ok(line), "not a sound sentence: %r" % line)


def cross_track(navscript, table):
    cases = []
    for row in open(table):
        if row.startswith("#"):
            continue
        _, name, fl, fa, tl, ta, sl, sa, error, leg = row.rstrip("\n").split("\t")
        lat = int(name[:2])
        offset = float(error)
        length = float(leg)
        if lat == 75 or "@0.6" not in name:
            continue
        if offset == 0 or abs(offset) == 1 or (abs(offset) == 20 and length > 100):
            cases.append((name, (degrees(fa), degrees(fl)), (degrees(ta), degrees(tl)),
                          (degrees(sa), degrees(sl)), offset))
    check(len(cases) >= 40, "only %d cross-track cases" % len(cases))

    script = ["# cross-track errors against GeographicLib"]
    second = 0
    for k, (name, a, b, ship, _) in enumerate(cases, start=1):
        # Own ship's fix: its display position less the display offsets. Two
        # fixes far off first, so that this one is taken as it is (a small
        # movement would be stepped ahead); the speed names the case in RMB.
        lat, lon = ship[0] - SHOWN_NORTH, ship[1] - SHOWN_EAST
        script.append("# %d %s" % (k, name))
        for far in (0.6, 0.3, 0.0):
            script.append(rmc(hhmmss(second), lat + far, lon + far, speed=k))
            second += 1
        script.append("tick 1")
        script.append("route %.10f %.10f %.10f %.10f" % (a[0], a[1], b[0], b[1]))
        script.append("tick 20")
    status, lines, err = run(navscript, "\n".join(script) + "\n")
    check(status == 0, "navscript ended with %d: %s" % (status, err))
    every_sentence_sound(lines)

    last = {}
    for line in lines:
        f = fields(line)
        if f[0] == "GPRMB":
            last[int(float(f[12]))] = f
    for k, (name, _, _, _, offset) in enumerate(cases, start=1):
        f = last.get(k)
        if f is None:
            failures.append("%s: no RMB" % name)
            continue
        check(f[4:6] == ["1", "2"], "%s: waypoints %s, not 1,2" % (name, ",".join(f[4:6])))
        value, letter = float(f[2]), f[3]
        if offset == 0:
            check(f[2] == "0.00", "%s: on the leg, but %s,%s" % (name, f[2], letter))
        elif abs(offset) == 1:
            check(abs(value - 1) <= 0.01 and letter == ("R" if offset > 0 else "L"),
                  "%s: %s,%s, not 1.00,%s" % (name, f[2], letter, "R" if offset > 0 else "L"))
        else:
            check(f[2] == "9.99" and letter == ("R" if offset > 0 else "L"),
                  "%s: %s,%s, not 9.99,%s" % (name, f[2], letter, "R" if offset > 0 else "L"))
    print("cross-track cases: %d" % len(cases))


def arrival(navscript, _):
    # Route: A (60.40 N, 5.20 E), B 3 nm north, C north-east of B. Own ship
    # starts 0.7 of the way from A to B (nearer B: nothing is inserted).
    a, b, c = (60.40, 5.20), (60.45, 5.20), (60.50, 5.25)
    start = (60.435, 5.20)
    between = (60.475, 5.225)
    second = [0]

    def fix(at, speed=6.0):
        # Each fix twice: after a chart picture the first one only primes.
        out = []
        for _ in range(2):
            out.append(rmc(hhmmss(second[0]), at[0] - SHOWN_NORTH, at[1] - SHOWN_EAST, speed))
            second[0] += 1
        return out

    script = ["# a three-point route walked through by fixes"]
    script += fix(start) + ["tick 1", "route %g %g %g %g %g %g" % (a + b + c), "tick 20"]
    # Arrivals 0.02 nm short of B and C: inside the arrival circle, short of
    # the waypoint's line.
    script += fix((b[0] - 0.0003, b[1])) + ["tick 40"]
    script += fix(between) + ["tick 20"]
    script += fix((c[0] - 0.0003, c[1] - 0.0003)) + ["tick 40"]
    script += ["tick 80"]
    status, lines, err = run(navscript, "\n".join(script) + "\n")
    check(status == 0, "navscript ended with %d: %s" % (status, err))
    every_sentence_sound(lines)

    def squeeze(items):
        out = []
        for item in items:
            if not out or out[-1] != item:
                out.append(item)
        return out

    rmb = [fields(l) for l in lines if l.startswith("$GPRMB")]
    apb = [fields(l) for l in lines if l.startswith("$GPAPB")]
    rmb_seq = squeeze([(f[4], f[5], f[13]) for f in rmb])
    apb_seq = squeeze([(f[10], f[6], f[7]) for f in apb])
    check(rmb_seq == [("1", "2", "V"), ("1", "2", "A"), ("2", "3", "V"), ("2", "3", "A")],
          "RMB waypoints and arrival: %s" % rmb_seq)
    check(apb_seq == [("2", "V", "V"), ("2", "A", "V"), ("3", "V", "V"), ("3", "A", "V")],
          "APB waypoint and letters: %s" % apb_seq)
    arrivals = [f for f in rmb if f[13] == "A"]
    check(len(arrivals) == 2, "%d RMB with an arrival, not one per waypoint" % len(arrivals))
    if len(arrivals) == 2:
        check(arrivals[0][6:10] == ["6027.000", "N", "00512.000", "E"],
              "the first arrival names %s" % arrivals[0][6:10])
        check(arrivals[1][6:10] == ["6030.000", "N", "00515.000", "E"],
              "the last arrival names %s" % arrivals[1][6:10])
    # After the last arrival's RMB and APB: RMC alone.
    last = max(i for i, l in enumerate(lines) if l.startswith(("$GPRMB", "$GPAPB")))
    tail = lines[last + 1:]
    check(len(tail) >= 8 and all(l.startswith("$GPRMC") for l in tail),
          "after the last arrival: %s" % tail[:4])


def refused_sentences(navscript, _):
    sound = ["nmea $GPRMC,120000,A,6023.000,N,00518.000,E,5.0,10.0,150327,,",
             "nmea $GPRMC,120001,A,6023.010,N,00518.000,E,5.0,10.0,150327,,"]
    refused = [
        "nmea $GPRMC,999999,A,6023.020,N,00518.000,E,5.0,10.0,150327,,",
        "nmea $GPRMC,120003,A,6060.000,N,00518.000,E,5.0,10.0,150327,,",
        "nmea $GPRMC,120004,A,9100.000,N,00518.000,E,5.0,10.0,150327,,",
        "nmea $GPRMC,120005,A,1000000000.000,N,00518.000,E,5.0,10.0,150327,,",
        "nmea $GPRMC,120006,A,6023.020,N,18100.000,E,5.0,10.0,150327,,",
        "nmea $GPRMC,120007,A,0000.000,N,00000.000,E,0.0,0.0,150327,,",
        "nmea $GPRMC,120008,A,6023.020,N,00518.000,E,nan,10.0,150327,,",
        "nmea $GPVTG,nan,T,,M,nan,N,nan,K",
        "nmea $GPGGA,999999,-9999.999,N,99999.999,W,1,99,0.9,5.0,M,41.0,M,,",
        "nmea $GPGGA,120009,9999.999,N,00518.000,E,1,99,0.9,5.0,M,41.0,M,,",
    ]
    script = sound + ["tick 8"]
    for r in refused:
        script += [r, "tick 8"]
    status, lines, err = run(navscript, "\n".join(script) + "\n")
    check(status == 0, "navscript ended with %d: %s" % (status, err))
    every_sentence_sound(lines)
    rmcs = [fields(l) for l in lines if l.startswith("$GPRMC")]
    check(len(rmcs) >= len(refused), "only %d RMC sent" % len(rmcs))
    expected = ["GPRMC", "120001", "A", "6023.010", "N", "00518.000", "E", "5.0", "10.0",
                "150327"]
    for f in rmcs:
        check(f[:10] == expected, "RMC after refused sentences: %s" % ",".join(f))


def script_errors(navscript, _):
    sound = ("nmea $GPRMC,120000,A,6023.000,N,00518.000,E,5.0,10.0,280327,,\n"
             "nmea $GPRMC,120001,A,6023.010,N,00518.000,E,5.0,10.0,280327,,\n")
    cases = [
        ("route 60.4 5.2 60.5 5.2\n", 1, "a route needs a committed fix"),
        (sound + "\n# a comment\nsteer 10\n", 5, "unknown command"),
        (sound + "tick\n", 3, "not a number"),
        (sound + "tick 0\n", 3, "tick takes one whole number"),
        (sound + "tick 2.5\n", 3, "tick takes one whole number"),
        (sound + "tick 8 9\n", 3, "tick takes one whole number"),
        (sound + "route 60.4 5.2 60.5\n", 3, "at least two points"),
        (sound + "route 60.4 5.2\n", 3, "at least two points"),
        (sound + "route 60.4 5.2 95 5.2\n", 3, "a latitude lies within 90"),
        (sound + "route 60.4 5.2 60.5 east\n", 3, "is not a number"),
        (sound + "nmea GPRMC,1\n", 3, "a sentence starts with"),
        (sound + "nmea\n", 3, "a sentence starts with"),
    ]
    for script, line, text in cases:
        status, lines, err = run(navscript, script)
        check(status == 2 and ("line %d:" % line) in err and text in err,
              "%r: status %d, %r" % (script.splitlines()[-1], status, err.strip()))
    status, _, err = run(navscript, sound + "tick 1\n", ["--speed"])
    check(status == 2 and "unknown argument" in err, "an unknown argument: %d %r" % (status, err))
    # A script of blank lines and comments, and a last line without its end.
    status, lines, err = run(navscript, "\n  \n# nothing\n" + sound + "tick 10")
    check(status == 0 and len(lines) == 1 and lines[0].startswith("$GPRMC,120001,A,"),
          "a plain script: %d %s %r" % (status, lines, err))


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    navscript, scenario, table = sys.argv[1:]
    scenarios = {"cross_track": cross_track, "arrival": arrival,
                 "refused_sentences": refused_sentences, "script_errors": script_errors}
    if scenario not in scenarios:
        print("unknown scenario %s" % scenario)
        return 2
    scenarios[scenario](navscript, table)
    for f in failures:
        print("FAILED: " + f)
    print("%s: %s" % (scenario, "passed" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
