// Setting the PC clock from GPS fixes, with the guards that keep a machine's
// clock right. The NMEA input sets the clock from a committed fix that is
// valid and carries a date (RMC's own, or the last ZDA's), at most once per
// run, and only where nothing else keeps the clock:
// - never when the platform file's [CLOCK] SetFromGps is 0;
// - never while a time service keeps the clock synchronised (the clock's
//   synchronised(), adjtimex on the real clock);
// - only when the clock is more than 2 s from the fix's time.
// Every set is written to standard error with the old and the new time.
//
//   SetClockFromGps(false);                                // a tool that must not set it
//   GpsClockStep step = SetClockFromFix(NavClock(), fixTime); // Set, Close, ...
//
// Tests and tools install a fake clock (SetNavClock) and choose the setting
// (SetClockFromGps), so the system time is never touched by them.
#pragma once

namespace os {
class Clock;
struct SystemTime;
} // namespace os

// How far the clock may lie from a fix's time before it is set, milliseconds.
inline constexpr long long kGpsClockTolerance = 2000;

// Whether fixes may set the clock: the choice of SetClockFromGps, else the
// platform file's [CLOCK] SetFromGps (read at the first call; 1 without the
// file or the key).
bool ClockFromGps();
void SetClockFromGps(bool on);
// Forgets the choice: the platform file decides again (tests).
void ResetClockFromGps();

// What one look at a fix did.
enum class GpsClockStep {
    Off,          // SetFromGps is 0
    Synchronised, // a time service keeps the clock
    Close,        // the clock is within 2 s of the fix
    Set,          // the clock was set (and the line written)
    Failed,       // the clock refused the set (no right to set the time, a bad time)
};

// Sets `clock` to `fixTime` (UTC, a valid time) under the guards above and
// writes "clock: set from the GPS fix to <new> (was <old>)" to standard
// error when it did. The once-per-run rule is the caller's: Set and Failed
// are tries, the others are not.
GpsClockStep SetClockFromFix(os::Clock& clock, const os::SystemTime& fixTime);
