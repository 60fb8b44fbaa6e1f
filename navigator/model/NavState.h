// The own vessel's state as the NMEA input leaves it, shared between the
// serial reader threads, the chart window and the NMEA output.
#pragma once

#include <cstdint>
#include <functional>

// The navigation state proper. Angles in degrees, speeds as noted.
struct NavState {
    std::uint8_t fixCount = 0;   // raised by a reader for every buffer that committed a fix (wraps)
    std::uint8_t fixValid = 0;   // GGA quality number, or 1 for status "A" and 0 for "V"
    double longitude = 0;        // degrees, east positive, -180 to 180
    double latitude = 0;         // degrees, north positive, -85 to 85 once committed
    float courseOverGround = 0;  // degrees true, 0 to 360
    float speedOverGround = 0;   // knots
    std::int8_t headingHold = 0; // while above 0, heading is used in place of the course
    float heading = 0;           // degrees
    float depth = 0;             // metres below the transducer (plus the sounder's offset), >= 0
    float windDirection = 0;     // degrees, 0 to 360
    float windSpeed = 0;         // metres per second
};

// The fields of the last accepted sentences, as read from them. A position
// sentence publishes its time, position and letters (RMC also its date) only
// when its fix is committed; ZDA its time and date when they are valid; the
// wind sentences their angle and speed.
struct NmeaParseFields {
    int hours = 0, minutes = 0;
    float seconds = 0;      // its integer part is used
    int day = 0, month = 0; // day 0: no date received
    int year = 0;           // two digits from RMC, four from ZDA
    long latitudeDegrees = 0;
    float latitudeMinutes = 0;
    char northSouth = 'N'; // 'N' or 'S'
    long longitudeDegrees = 0;
    float longitudeMinutes = 0;
    char eastWest = 'X'; // 'E' or 'W' once a fix was committed
    float windAngle = 0; // degrees
    float windSpeed = 0; // metres per second, as the wind instrument gave it
};

// The last committed fix as its sentence gave it: what RMC repeats and what
// the PC clock is set from.
struct NmeaFix {
    int hours = 0, minutes = 0;
    float seconds = 0; // with its fraction
    long latitudeDegrees = 0;
    float latitudeMinutes = 0;
    char northSouth = 'N'; // 'N' or 'S'
    long longitudeDegrees = 0;
    float longitudeMinutes = 0;
    char eastWest = 'E'; // 'E' or 'W'
    // The UTC date of the fix: its own (RMC) or the one last received (RMC or
    // ZDA) carried to the fix's time. Full year; day 0: no date is known.
    int day = 0, month = 0, year = 0;
};

// The UTC date last received (RMC or ZDA) with the time of day it belongs
// to; every committed fix carries it on to its own time, so that a fix just
// after midnight gets the new day. Full year; day 0: none received.
struct NmeaDate {
    int day = 0, month = 0, year = 0;
    double secondOfDay = 0;
};

// Position sources: which sentences carry the position.
enum NmeaPositionSource : std::int32_t {
    NmeaSourceAuto = 0, // GGA or GLL with VTG, else RMC
    NmeaSourceGgaVtg = 1,
    NmeaSourceGllVtg = 2,
    NmeaSourceRmc = 3,
};

// Everything the NMEA input shares, published as one consistent record.
struct NavShared {
    NavState nav;
    std::int8_t satelliteCount = -1; // -1: unknown (the chart window's start value)
    std::uint8_t ggaSeen = 0, gllSeen = 0, vtgSeen = 0; // cleared by the no-fix timeout
    std::uint8_t newFix = 0, fixSinceTimeout = 0;       // set by a reader on a committed fix
    std::int32_t outputPort = -1;                       // port 0 to 5 of the first committed fix
    std::uint8_t dateSet = 0; // the PC clock was set (or tried) from the GPS: once per run
    double lastRawLongitude = 0, lastRawLatitude = 0; // last fix as received; latitude 0: none
    float windHeading = 0; // heading the relative wind is turned by, degrees
    NmeaParseFields parse;
    NmeaFix fix;                        // the last committed fix
    NmeaDate date;                      // the date last received
    std::int32_t magneticVariation = 1; // whole degrees, east positive
    std::int32_t positionSource = NmeaSourceAuto;
};

// A copy of the shared record, taken under its lock.
NavShared NavSnapshot();

// Runs change on the shared record under its lock (re-entrant). Whatever the
// callable does is seen by others as one step.
void UpdateNavShared(const std::function<void(NavShared&)>& change);
