#include "nmea/NmeaInput.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "nmea/GpsClock.h"
#include "model/NavLock.h"
#include "os/Clock.h"
#include "os/ScopedCNumbers.h"

namespace {

NmeaPortState gPorts[kNmeaPortCount];
std::atomic<os::Clock*> gClock{nullptr};

os::Clock& navClock() {
    os::Clock* c = gClock.load();
    return c ? *c : os::realClock();
}

// Sentence types, six characters each with the talker as "??"; the id of an
// entry is its index + 1.
constexpr char kSentenceTable[] =
    "$??GGA$??GLL$??VTG$??RMC$??TTM$??HDT$??DPT$??DBS$??DBT$??MTW$??RSD$??OSD$??VHW$??ZDA$??"
    "MWV$??VWR";
constexpr int kSentenceTypes = 16;

enum SentenceId {
    IdGga = 1,
    IdGll = 2,
    IdVtg = 3,
    IdRmc = 4,
    IdDpt = 7,
    IdDbs = 8,
    IdDbt = 9,
    IdZda = 14,
    IdMwv = 15,
    IdVwr = 16,
    IdFormL = 94,
    IdFormO = 95,
    IdFormT = 99,
};

bool isAccepted(int id) {
    switch (id) {
    case IdGga:
    case IdGll:
    case IdVtg:
    case IdRmc:
    case IdDpt:
    case IdDbs:
    case IdDbt:
    case IdZda:
    case IdMwv:
    case IdVwr:
        return true;
    default:
        return false;
    }
}

// Positions before which a blank is inserted in the fixed-width forms.
constexpr int kFormT[] = {4, 6, 11, 13, 18, 20, 26, 28, 34, 39, 43};
constexpr int kFormO[] = {7, 12, 19, 25, 27, 34, 36, 43};
constexpr int kFormL[] = {7};

template <std::size_t N> bool listed(const int (&list)[N], int position) {
    for (int p : list)
        if (p == position) return true;
    return false;
}

bool needsBlank(char form, int position) {
    switch (form) {
    case 'T':
        return listed(kFormT, position);
    case 'O':
        return listed(kFormO, position);
    case 'L':
        return listed(kFormL, position);
    default:
        return false;
    }
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Stores one character of the sentence; a sentence that would grow past its
// limit is abandoned.
bool store(NmeaPortState& p, char c) {
    if (p.position < 0 || p.position >= kNmeaSentenceMax) {
        p.inSentence = 0;
        return false;
    }
    p.sentence[p.position++] = c;
    p.sentence[p.position] = 0;
    return true;
}

bool finite(float v) {
    return std::isfinite(v);
}

float foldCourse(float course) {
    return course >= 0 && course <= 360 ? course : 0;
}

// Physical limits of the instrument values: the deepest ocean is about
// 11,000 m, and no wind on earth reaches 250 knots. A reading outside them
// is a garbled sentence and changes nothing.
constexpr float kMaxDepthMetres = 11000;
constexpr float kMaxWindKnots = 250;

bool depthInLimits(float metres) {
    return metres >= 0 && metres <= kMaxDepthMetres;
}

// The wind speed limit in the unit of a wind sentence: knots (N), km/h (K),
// or metres per second (M, and any other unit, whose value is taken as it is).
bool windSpeedInLimits(float speed, char unit) {
    const float limit = unit == 'N'   ? kMaxWindKnots
                        : unit == 'K' ? kMaxWindKnots * 1.852f
                                      : kMaxWindKnots * 0.5144f;
    return speed >= 0 && speed <= limit;
}

void lowerHeadingHold(NavState& nav) {
    if (nav.headingHold > 0) --nav.headingHold;
}

// One blank-separated field of a rewritten sentence (0 is "$??GGA"), without
// a checksum that follows it; empty when the sentence has fewer fields.
std::string_view fieldOf(const char* text, int index) {
    std::string_view rest(text);
    for (int i = 0;; ++i) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return {};
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (i == index) return rest.substr(0, std::min(end, rest.find('*')));
        rest.remove_prefix(end);
    }
}

// `digits` digits, then optionally "." and more digits: the NMEA forms
// hhmmss.ss, ddmm.mmm, dddmm.mmm and ddmmyy.
bool numberOfShape(std::string_view f, std::size_t digits) {
    if (f.size() < digits) return false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (i == digits && f[i] == '.') continue;
        if (!isDigit(f[i])) return false;
    }
    return true;
}

bool validTimeOfDay(const NmeaParseFields& f) {
    return f.hours >= 0 && f.hours <= 23 && f.minutes >= 0 && f.minutes <= 59 &&
           finite(f.seconds) && f.seconds >= 0 && f.seconds < 61;
}

// The position's own range: latitude not 0 and at most 85 degrees, longitude
// at most 180, minutes from 0 to below 60, whole degrees not negative.
bool positionInRange(const NmeaParseFields& f) {
    if (!finite(f.latitudeMinutes) || !finite(f.longitudeMinutes) || f.latitudeMinutes < 0 ||
        f.latitudeMinutes >= 60 || f.longitudeMinutes < 0 || f.longitudeMinutes >= 60 ||
        f.latitudeDegrees < 0 || f.longitudeDegrees < 0 || f.longitudeDegrees > 180)
        return false;
    const double longitude = static_cast<double>(f.longitudeDegrees) + f.longitudeMinutes / 60.0;
    const double latitude = static_cast<double>(f.latitudeDegrees) + f.latitudeMinutes / 60.0;
    return latitude != 0 && latitude <= 85 && longitude <= 180;
}

// What every position sentence must be before its fix can be committed: the
// time, latitude and longitude fields in their NMEA forms (so that no digit
// of a field is read into the next number), letters N or S and E or W, a time
// of day that exists and a position in range. Field numbers as in fieldOf;
// the longitude follows two fields after the latitude.
bool soundPosition(const char* text, int timeField, int latitudeField, const NmeaParseFields& f) {
    return numberOfShape(fieldOf(text, timeField), 6) &&
           numberOfShape(fieldOf(text, latitudeField), 4) &&
           numberOfShape(fieldOf(text, latitudeField + 2), 5) &&
           (f.northSouth == 'N' || f.northSouth == 'S') &&
           (f.eastWest == 'E' || f.eastWest == 'W') && validTimeOfDay(f) && positionInRange(f);
}

// A year as sent (two digits from RMC, below 70 in this century) as a full year.
int fullYear(int year) {
    return year < 70 ? year + 2000 : year < 100 ? year + 1900 : year;
}

bool validDate(int day, int month, int year) {
    os::SystemTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    return os::isValidSystemTime(t);
}

// A date field "ddmmyy" of a day that exists (two-digit year as sent); false
// for any other text, "000000" included.
bool dateOfField(std::string_view f, int& day, int& month, int& year) {
    if (f.size() != 6 || !numberOfShape(f, 6)) return false;
    day = (f[0] - '0') * 10 + (f[1] - '0');
    month = (f[2] - '0') * 10 + (f[3] - '0');
    year = (f[4] - '0') * 10 + (f[5] - '0');
    return validDate(day, month, fullYear(year));
}

double secondOfDay(const NmeaParseFields& f) {
    return f.hours * 3600.0 + f.minutes * 60.0 + f.seconds;
}

// The held date carried to a time of day: a time more than 12 hours before
// the held one lies in the next day, one more than 12 hours after it in the
// day before.
NmeaDate carriedDate(const NmeaDate& held, double second) {
    constexpr double kHalfDay = 43200;
    long long days = 0;
    if (second - held.secondOfDay < -kHalfDay) days = 1;
    if (second - held.secondOfDay > kHalfDay) days = -1;
    os::SystemTime t;
    t.year = held.year;
    t.month = held.month;
    t.day = held.day;
    t = os::addMilliseconds(t, days * 86400000);
    return NmeaDate{t.day, t.month, t.year, second};
}

// A position sentence as read, published only when its fix is committed.
struct PositionReading {
    NmeaParseFields f;                    // time, position, letters; RMC's date
    bool ownDate = false;                 // RMC brought a date
    std::optional<int> quality;           // GGA: fix valid
    std::optional<int> satellites;        // GGA: the satellite count
    bool satellitesZeroUnlessGga = false; // GLL and RMC: satellites 0 while no GGA is seen
    char status = 0;                      // GLL, RMC: "A" or "V" gives fix valid
    bool motion = false;                  // RMC: speed and course below
    float speed = 0, course = 0;
};

// A fix from another port than the output port is not taken.
bool otherPort(const NavShared& s, int port) {
    return s.outputPort >= 0 && s.outputPort != port;
}

// One axis of the committed position: a jump is taken as it is, a small
// movement is stepped ahead by half of it.
double stepAhead(double committed, double fresh, double lastRaw) {
    if (std::fabs(committed - fresh) > 0.01) return fresh;
    if (fresh != lastRaw) return fresh + (fresh - lastRaw) * 0.5;
    return committed;
}

enum class Commit { Refused, Primed, Moved };

// Commits the position of f: refused from another port or out of range
// (nothing changes), primed by the first fix (only the last raw fix is
// kept), else the position moves and the port becomes the output port.
Commit commitPosition(NavShared& s, int port, const NmeaParseFields& f) {
    if (otherPort(s, port) || !positionInRange(f)) return Commit::Refused;
    double longitude = static_cast<double>(f.longitudeDegrees) + f.longitudeMinutes / 60.0;
    double latitude = static_cast<double>(f.latitudeDegrees) + f.latitudeMinutes / 60.0;
    if (f.eastWest == 'W') longitude = -longitude;
    if (f.northSouth == 'S') latitude = -latitude;

    Commit result = Commit::Primed;
    if (s.lastRawLatitude != 0) {
        double lon = stepAhead(s.nav.longitude, longitude, s.lastRawLongitude);
        double lat = stepAhead(s.nav.latitude, latitude, s.lastRawLatitude);
        if (std::fabs(std::trunc(lon)) > 180 || std::fabs(std::trunc(lat)) > 90)
            return Commit::Refused;
        s.nav.longitude = lon;
        s.nav.latitude = lat;
        s.windHeading = s.nav.headingHold > 0 ? s.nav.heading : s.nav.courseOverGround;
        if (s.outputPort < 0) s.outputPort = port;
        result = Commit::Moved;
    }
    s.lastRawLongitude = longitude;
    s.lastRawLatitude = latitude;
    return result;
}

// The committed fix's time as a clock time; false when it has no date.
bool fixTime(const NmeaFix& fix, os::SystemTime& t) {
    if (fix.day == 0) return false;
    const double whole = std::floor(fix.seconds);
    t.year = fix.year;
    t.month = fix.month;
    t.day = fix.day;
    t.hour = fix.hours;
    t.minute = fix.minutes;
    t.second = static_cast<int>(whole);
    t.milliseconds = std::min(999, static_cast<int>((fix.seconds - whole) * 1000));
    return os::isValidSystemTime(t);
}

// The time, position and letters of a reading into the parse fields or the
// fix record.
template <class Record> void copyTimeAndPosition(const NmeaParseFields& n, Record& to) {
    to.hours = n.hours;
    to.minutes = n.minutes;
    to.seconds = n.seconds;
    to.latitudeDegrees = n.latitudeDegrees;
    to.latitudeMinutes = n.latitudeMinutes;
    to.northSouth = n.northSouth;
    to.longitudeDegrees = n.longitudeDegrees;
    to.longitudeMinutes = n.longitudeMinutes;
    to.eastWest = n.eastWest;
}

// Publishes a committed fix: the parse fields, the fix record with its date,
// what the sentence says of validity, satellites, speed and course; then the
// PC clock, once per run, from a valid fix with a date.
void publishFix(NavShared& s, const PositionReading& r) {
    const NmeaParseFields& n = r.f;
    NmeaParseFields& f = s.parse;
    NmeaFix& fix = s.fix;
    copyTimeAndPosition(n, f);
    copyTimeAndPosition(n, fix);
    const double second = secondOfDay(n);
    if (r.ownDate) {
        f.day = n.day;
        f.month = n.month;
        f.year = n.year;
        s.date = NmeaDate{n.day, n.month, fullYear(n.year), second};
    } else if (s.date.day != 0) {
        s.date = carriedDate(s.date, second);
    }
    fix.day = s.date.day;
    fix.month = s.date.month;
    fix.year = s.date.year;

    NavState& nav = s.nav;
    if (r.quality) nav.fixValid = static_cast<std::uint8_t>(*r.quality);
    if (r.status == 'A' || r.status == 'V') nav.fixValid = r.status == 'A' ? 1 : 0;
    if (r.satellites) s.satelliteCount = static_cast<std::int8_t>(*r.satellites);
    if (r.satellitesZeroUnlessGga && !s.ggaSeen) s.satelliteCount = 0;
    if (r.motion) {
        nav.speedOverGround = r.speed;
        nav.courseOverGround = foldCourse(r.course);
        lowerHeadingHold(nav);
    }

    os::SystemTime t;
    if (nav.fixValid != 0 && !s.dateSet && fixTime(fix, t)) {
        const GpsClockStep step = SetClockFromFix(navClock(), t);
        if (step == GpsClockStep::Set || step == GpsClockStep::Failed) s.dateSet = 1;
    }
}

// Commits the reading's fix and publishes it. Returns 1 when own ship moved.
int commitReading(NavShared& s, int port, const PositionReading& r) {
    if (commitPosition(s, port, r.f) != Commit::Moved) return 0;
    publishFix(s, r);
    return 1;
}

float magneticToTrueLocked(const NavShared& s, float course, bool alreadyTrue) {
    if (!alreadyTrue) course += static_cast<float>(s.magneticVariation);
    if (course > 360) course -= 360;
    if (course < 0) course += 360;
    return course;
}

void computeWindLocked(NavShared& s, bool relative) {
    NmeaParseFields& f = s.parse;
    f.windAngle += s.windHeading;
    if (f.windAngle > 360) f.windAngle -= 360;
    s.nav.windDirection = f.windAngle - 180;
    s.nav.windSpeed = f.windSpeed;
    if (relative) {
        constexpr double kRad = 3.14159265358979323846 / 180.0;
        double vs = s.nav.speedOverGround * 0.5144;
        double h = s.windHeading * kRad;
        double a = f.windAngle * kRad;
        double x = f.windSpeed * std::cos(a) - vs * std::cos(h);
        double y = f.windSpeed * std::sin(a) - vs * std::sin(h);
        if (x * x + y * y > 0) s.nav.windSpeed = static_cast<float>(std::sqrt(x * x + y * y));
        if (x != 0 || y != 0)
            s.nav.windDirection = static_cast<float>(std::atan2(y, x) * 57.29577951308232);
    }
    if (s.nav.windDirection < 0) s.nav.windDirection += 360;
}

// The sentences below are read from their checked text, rewritten: blanks
// for commas, "0" in empty fields, field 0 the "$??XXX" that %*6s skips.
// Each sscanf's count of numbers read is checked: a sentence whose numbers
// end too early is refused, and fields a sentence may leave out keep the
// values they had. Each returns 1 when it committed a fix.

// The letter a %1s conversion read; 0 when it read none.
char letterOf(const char (&field)[2]) {
    return field[0];
}

// GGA: time, position with letters, quality and satellites (when read).
int interpretGga(NavShared& s, int port, const char* text) {
    const std::int32_t source = s.positionSource;
    if (source != NmeaSourceAuto && source != NmeaSourceGgaVtg) return 0;
    PositionReading r;
    r.f = s.parse;
    NmeaParseFields& n = r.f;
    char ns[2] = {0, 0}, ew[2] = {0, 0};
    int quality = -1, satellites = -1;
    const int got =
        std::sscanf(text, "%*6s%2d%2d%f%2ld%f%1s%3ld%f%1s%d%d", &n.hours, &n.minutes, &n.seconds,
                    &n.latitudeDegrees, &n.latitudeMinutes, ns, &n.longitudeDegrees,
                    &n.longitudeMinutes, ew, &quality, &satellites);
    n.northSouth = letterOf(ns);
    n.eastWest = letterOf(ew);
    if (got < 9 || !soundPosition(text, 1, 2, n) || otherPort(s, port)) return 0;
    if (got >= 10 && quality >= 0) r.quality = quality;
    if (got >= 11 && satellites >= 0) r.satellites = satellites;
    const int result = s.vtgSeen ? commitReading(s, port, r) : 0;
    s.ggaSeen = 1;
    return result;
}

// GLL: position with letters, time and status (when read); not while GGA is
// seen.
int interpretGll(NavShared& s, int port, const char* text) {
    const std::int32_t source = s.positionSource;
    if ((source != NmeaSourceAuto && source != NmeaSourceGllVtg) || s.ggaSeen) return 0;
    PositionReading r;
    r.f = s.parse;
    NmeaParseFields& n = r.f;
    char ns[2] = {0, 0}, ew[2] = {0, 0}, status[2] = {0, 0};
    const int got = std::sscanf(text, "%*6s%2ld%f%1s%3ld%f%1s%2d%2d%f%1s", &n.latitudeDegrees,
                                &n.latitudeMinutes, ns, &n.longitudeDegrees, &n.longitudeMinutes,
                                ew, &n.hours, &n.minutes, &n.seconds, status);
    n.northSouth = letterOf(ns);
    n.eastWest = letterOf(ew);
    if (got < 9 || !soundPosition(text, 5, 1, n) || otherPort(s, port)) return 0;
    r.status = letterOf(status);
    r.satellitesZeroUnlessGga = true;
    const int result = s.vtgSeen ? commitReading(s, port, r) : 0;
    s.gllSeen = 1;
    return result;
}

// VTG: the true course (else the magnetic one turned true), and the speed in
// knots (when read; else the speed stays); once GGA or GLL is seen.
int interpretVtg(NavShared& s, const char* text) {
    NavState& nav = s.nav;
    if (s.positionSource == NmeaSourceRmc || !(s.ggaSeen || s.gllSeen)) return 0;
    float trueCourse = 0, magneticCourse = 0, speed = nav.speedOverGround;
    const int got = std::sscanf(text, "%*6s%f%*1s%f%*1s%f", &trueCourse, &magneticCourse, &speed);
    // A first field that is no number is no course (empty fields read "0").
    if (got < 1) return 0;
    if (!finite(trueCourse) || !finite(magneticCourse) || !finite(speed) || speed < 0) return 0;
    nav.speedOverGround = speed;
    float course = 0;
    if (trueCourse > 0)
        course = trueCourse;
    else if (magneticCourse > 0)
        course = magneticToTrueLocked(s, magneticCourse, false);
    nav.courseOverGround = foldCourse(course);
    lowerHeadingHold(nav);
    s.vtgSeen = 1;
    return 0;
}

// RMC: time, status, position with letters, speed, course and its date (field
// 9). Taken for the position only while no VTG is seen (GGA or GLL give it
// then); its date is held either way.
int interpretRmc(NavShared& s, int port, const char* text) {
    const std::int32_t source = s.positionSource;
    PositionReading r;
    r.f = s.parse;
    NmeaParseFields& n = r.f;
    n.day = n.month = n.year = 0;
    char status[2] = {0, 0}, ns[2] = {0, 0}, ew[2] = {0, 0};
    float speed = NAN, course = NAN;
    const int got = std::sscanf(text, "%*6s%2d%2d%f%1s%2ld%f%1s%3ld%f%1s%f%f", &n.hours, &n.minutes,
                                &n.seconds, status, &n.latitudeDegrees, &n.latitudeMinutes, ns,
                                &n.longitudeDegrees, &n.longitudeMinutes, ew, &speed, &course);
    n.northSouth = letterOf(ns);
    n.eastWest = letterOf(ew);
    // The date field: empty (read as "0") or all zeros is no date; any
    // other must be a day that exists.
    const std::string_view date = fieldOf(text, 9);
    int day = 0, month = 0, year = 0;
    r.ownDate = dateOfField(date, day, month, year);
    const bool dateSound = r.ownDate || date.empty() || date == "0" || date == "000000";
    if ((source != NmeaSourceAuto && source != NmeaSourceRmc) || s.vtgSeen) {
        // Not taken for the position (GGA or GLL give it), but its date is
        // the receiver's: held as ZDA's is, for the fixes that follow.
        if (got >= 3 && r.ownDate && numberOfShape(fieldOf(text, 1), 6) && validTimeOfDay(n))
            s.date = NmeaDate{day, month, fullYear(year), secondOfDay(n)};
        return 0;
    }
    if (got < 12 || !soundPosition(text, 1, 3, n) || !dateSound || !finite(speed) || speed < 0 ||
        !finite(course) || otherPort(s, port))
        return 0;
    n.day = day;
    n.month = month;
    n.year = year;
    r.status = letterOf(status);
    r.satellitesZeroUnlessGga = true;
    r.motion = true;
    r.speed = speed;
    r.course = course;
    return commitReading(s, port, r);
}

// DPT: the depth below the transducer plus the sounder's offset (when read).
int interpretDpt(NavShared& s, const char* text) {
    NavState& nav = s.nav;
    float depth = 0, offset = 0;
    if (std::sscanf(text, "%*6s%f%f", &depth, &offset) < 1) return 0;
    if (!finite(depth) || !finite(offset) || !depthInLimits(depth)) return 0;
    depth += offset;
    if (depth > kMaxDepthMetres) return 0;
    nav.depth = depth < 0 ? 0 : depth;
    return 0;
}

// DBS and DBT: the depth in metres, else in feet, else in fathoms, whichever
// is read and not 0 first.
int interpretDepthBelow(NavShared& s, const char* text) {
    NavState& nav = s.nav;
    float feet = 0, metres = 0, fathoms = 0;
    if (std::sscanf(text, "%*6s%f%*1s%f%*1s%f", &feet, &metres, &fathoms) < 1) return 0;
    if (!finite(feet) || !finite(metres) || !finite(fathoms)) return 0;
    float depth = nav.depth;
    if (metres != 0)
        depth = metres;
    else if (feet != 0)
        depth = feet * 0.3048f;
    else if (fathoms != 0)
        depth = fathoms * 1.8288f;
    if (depthInLimits(depth)) nav.depth = depth;
    return 0;
}

// ZDA: the time of day, and the date when this sentence gives one that
// exists (the last parse fields' date never stands in for a missing one).
int interpretZda(NavShared& s, const char* text) {
    NmeaParseFields& f = s.parse;
    NmeaParseFields n = f;
    const int got = std::sscanf(text, "%*6s%2d%2d%f%d%d%d", &n.hours, &n.minutes, &n.seconds,
                                &n.day, &n.month, &n.year);
    if (got < 3 || !numberOfShape(fieldOf(text, 1), 6) || !validTimeOfDay(n)) return 0;
    f.hours = n.hours;
    f.minutes = n.minutes;
    f.seconds = n.seconds;
    if (got >= 6 && validDate(n.day, n.month, n.year)) {
        f.day = n.day;
        f.month = n.month;
        f.year = n.year;
        s.date = NmeaDate{n.day, n.month, n.year, secondOfDay(n)};
    }
    return 0;
}

// MWV: the wind angle, relative ("R") or true, and its speed in the
// sentence's unit (when read; else the last speed stays).
int interpretMwv(NavShared& s, const char* text) {
    NmeaParseFields& f = s.parse;
    float angle = 0, speed = f.windSpeed;
    char reference[2] = {0, 0}, unit[2] = {0, 0};
    const int got = std::sscanf(text, "%*6s%f%1s%f%1s", &angle, reference, &speed, unit);
    if (got < 1) return 0; // no angle: no wind
    if (!finite(angle) || !finite(speed) || !windSpeedInLimits(speed, letterOf(unit))) return 0;
    if (letterOf(unit) == 'N')
        speed *= 0.5144f;
    else if (letterOf(unit) == 'K')
        speed *= 0.2778f;
    f.windAngle = angle;
    f.windSpeed = speed;
    computeWindLocked(s, letterOf(reference) == 'R');
    return 0;
}

// VWR: the relative wind angle off the bow, left or right, and its speed in
// metres per second (when read; else the last speed stays).
int interpretVwr(NavShared& s, const char* text) {
    NmeaParseFields& f = s.parse;
    float angle = 0, speed = f.windSpeed;
    char side[2] = {0, 0};
    const int got = std::sscanf(text, "%*6s%f%1s%*f%*1s%f", &angle, side, &speed);
    if (got < 1 || !finite(angle) || !finite(speed) || !windSpeedInLimits(speed, 'M')) return 0;
    f.windAngle = letterOf(side) == 'R' ? angle : 360 - angle;
    f.windSpeed = speed;
    computeWindLocked(s, true);
    return 0;
}

// Interprets one checked sentence of an accepted type. Returns 1 when it
// committed a fix.
int interpret(NavShared& s, int port, int id, const char* text) {
    switch (id) {
    case IdGga:
        return interpretGga(s, port, text);
    case IdGll:
        return interpretGll(s, port, text);
    case IdVtg:
        return interpretVtg(s, text);
    case IdRmc:
        return interpretRmc(s, port, text);
    case IdDpt:
        return interpretDpt(s, text);
    case IdDbs:
    case IdDbt:
        return interpretDepthBelow(s, text);
    case IdZda:
        return interpretZda(s, text);
    case IdMwv:
        return interpretMwv(s, text);
    case IdVwr:
        return interpretVwr(s, text);
    default:
        return 0;
    }
}

// The end of a sentence: its checksum is checked and, when it is sound, the
// sentence is interpreted. Returns 1 when a fix was committed.
int endOfSentence(NmeaPortState& p, int port) {
    p.inSentence = 0;
    if (p.checksumMark > 0) {
        // Exactly two hexadecimal digits follow the "*".
        int mark = p.checksumMark;
        int hi = mark + 3 == p.position ? hexValue(p.sentence[mark + 1]) : -1;
        int lo = mark + 3 == p.position ? hexValue(p.sentence[mark + 2]) : -1;
        if (p.sentence[mark] != '*' || hi < 0 || lo < 0 || hi * 16 + lo != p.checksum)
            p.sentenceId = 0;
    }
    if (p.sentenceId == 0 || p.sentenceId >= IdFormL) return 0;
    if (!isAccepted(p.sentenceId)) return 0;
    std::lock_guard<std::recursive_mutex> hold(NavLock());
    return interpret(NavSharedLocked(), port, p.sentenceId, p.sentence);
}

} // namespace

NmeaPortState* NmeaPort(int port) {
    return port >= 0 && port < kNmeaPortCount ? &gPorts[port] : nullptr;
}

int ParseNmeaBuffer(int port) {
    NmeaPortState* state = NmeaPort(port);
    if (!state) return 0;
    NmeaPortState& p = *state;
    // The numbers of every sentence are read with "C" conventions.
    const os::ScopedCNumbers cNumbers;
    int result = 0;
    std::uint32_t count = p.readCount > kNmeaReadBufferSize ? kNmeaReadBufferSize : p.readCount;
    for (std::uint32_t i = 0; i < count; ++i) {
        char c = p.readBuffer[i];
        if (c == '*') p.checksumMark = p.position;
        if (c == '$') {
            p.inSentence = 1;
            p.position = 0;
            p.sentenceId = 0;
            p.checksum = 0;
            p.checksumMark = 0;
            p.fixedForm = 0;
        } else if (p.checksumMark == 0) {
            p.checksum ^= static_cast<std::uint8_t>(c);
        }
        if (!p.inSentence) continue;

        if (p.position == 4) {
            p.fixedForm = 0;
            if (p.sentence[0] == '$' && isLetter(p.sentence[1]) && isDigit(p.sentence[2]) &&
                isDigit(p.sentence[3])) {
                switch (p.sentence[1]) {
                case 'T':
                    p.fixedForm = 'T';
                    p.sentenceId = IdFormT;
                    break;
                case 'O':
                    p.fixedForm = 'O';
                    p.sentenceId = IdFormO;
                    break;
                case 'L':
                    p.fixedForm = 'L';
                    p.sentenceId = IdFormL;
                    break;
                default:
                    break;
                }
                if (p.fixedForm) p.sentence[1] = ' ';
            }
        }
        if (p.fixedForm && needsBlank(p.fixedForm, p.position) && !store(p, ' ')) continue;
        if (!p.fixedForm && p.position == 6) {
            p.sentence[1] = '?';
            p.sentence[2] = '?';
            p.sentenceId = 0;
            for (int t = 0; t < kSentenceTypes; ++t)
                if (std::memcmp(kSentenceTable + t * 6, p.sentence, 6) == 0) p.sentenceId = t + 1;
            if (!isAccepted(p.sentenceId)) {
                p.inSentence = 0;
                continue;
            }
        }
        if (c == ',') {
            if (p.previous == ',' && !store(p, '0')) continue;
            p.previous = ',';
            c = ' ';
        } else {
            p.previous = c;
        }
        if (c == '\r') {
            result |= endOfSentence(p, port);
            continue;
        }
        store(p, c);
    }
    p.readCount = 0;
    return result;
}

int CommitFix(int port) {
    std::lock_guard<std::recursive_mutex> hold(NavLock());
    NavShared& s = NavSharedLocked();
    PositionReading r;
    r.f = s.parse;
    return commitReading(s, port, r);
}

void ComputeWind(bool relative) {
    std::lock_guard<std::recursive_mutex> hold(NavLock());
    computeWindLocked(NavSharedLocked(), relative);
}

float MagneticToTrue(float course, bool alreadyTrue) {
    std::lock_guard<std::recursive_mutex> hold(NavLock());
    return magneticToTrueLocked(NavSharedLocked(), course, alreadyTrue);
}

void ResetFixHistory(int port) {
    std::lock_guard<std::recursive_mutex> hold(NavLock());
    NavShared& s = NavSharedLocked();
    if (port >= 0 && port == s.outputPort) {
        s.lastRawLongitude = 0;
        s.lastRawLatitude = 0;
    }
}

void SetNavClock(os::Clock* clock) {
    gClock.store(clock);
}

os::Clock& NavClock() {
    return navClock();
}
