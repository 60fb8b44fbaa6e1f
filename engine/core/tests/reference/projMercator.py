"""What the Mercator reference scripts share: binary angles (2^32 units to
the turn) to and from degrees, and PROJ's command-line tools (proj-bin) run
over lines of input."""
import subprocess

TURN = 2**32


def nrm(degrees):
    return int(round(degrees * TURN / 360.0))


def wrap(u):
    u %= TURN
    return u - TURN if u >= TURN // 2 else u


def deg(units):
    return repr(units * 360.0 / TURN)


def run(cmd, lines):
    """The output of cmd given the lines, split into words, empty lines left out."""
    out = subprocess.run(cmd, input="\n".join(lines) + "\n", capture_output=True,
                         text=True, check=True).stdout.split("\n")
    return [l.split() for l in out if l.strip()]


def merc(lon0, lat0):
    """PROJ's ellipsoidal Mercator (WGS-84) true to scale at lat0, about lon0 (binary angles)."""
    return ["+proj=merc", "+ellps=WGS84", "+lat_ts=" + deg(lat0), "+lon_0=" + deg(lon0)]


def proj_version():
    return subprocess.run(["proj"], capture_output=True, text=True).stderr.split()[1].strip(",")
