/*
 * Decides whether GPS fixes may set the clock, and sets it when they may. A process-wide atomic
 * choice overrides the platform file until it is reset. SetClockFromFix then tests the clock's
 * synchronised flag and the tolerance before calling set, and writes the old and new time to
 * standard error.
 */
#include "nmea/GpsClock.h"

#include "os/Clock.h"
#include "os/platformFile.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// -1: the platform file decides; 0 off; 1 on.
std::atomic<int> gChoice{-1};

// "2026-06-12 08:03:49.250 UTC"
void formatTime(char (&text)[40], const os::SystemTime& t) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d UTC", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, t.milliseconds);
}

} // namespace

bool ClockFromGps() {
    const int choice = gChoice.load();
    return choice < 0 ? os::platformSettings().setClockFromGps : choice != 0;
}

void SetClockFromGps(bool on) {
    gChoice.store(on ? 1 : 0);
}

void ResetClockFromGps() {
    gChoice.store(-1);
}

GpsClockStep SetClockFromFix(os::Clock& clock, const os::SystemTime& fixTime) {
    if (!ClockFromGps()) return GpsClockStep::Off;
    if (clock.synchronised()) return GpsClockStep::Synchronised;
    const os::SystemTime old = clock.now();
    // The tolerance is two-sided: a clock 1500 ms ahead or behind is Close, while 2001 ms either
    // way is set.
    if (std::llabs(os::millisecondsBetween(old, fixTime)) <= kGpsClockTolerance)
        return GpsClockStep::Close;
    if (!clock.set(fixTime)) return GpsClockStep::Failed;
    char from[40], to[40];
    formatTime(from, old);
    formatTime(to, fixTime);
    std::fprintf(stderr, "clock: set from the GPS fix to %s (was %s)\n", to, from);
    return GpsClockStep::Set;
}
