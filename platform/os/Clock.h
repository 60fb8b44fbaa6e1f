// The system clock: reading the UTC time, setting it (the navigation
// program sets the PC clock from a GPS fix) and asking whether a time service
// keeps it. Tests use FakeClock and never touch the system time.
#pragma once

#include <ctime>
#include <mutex>
#include <vector>

namespace os {

// A UTC time broken into calendar fields.
struct SystemTime {
    int year = 1970;      // full year, e.g. 2026
    int month = 1;        // 1 to 12
    int day = 1;          // 1 to 31
    int hour = 0;         // 0 to 23
    int minute = 0;       // 0 to 59
    int second = 0;       // 0 to 60 (60 only in a leap second; set as 59)
    int milliseconds = 0; // 0 to 999
};

// True when every field lies in its range and the day exists in its month.
bool isValidSystemTime(const SystemTime& t);

// Seconds since 1970-01-01 00:00 UTC of t (milliseconds dropped, a leap
// second counted as 59); fields out of range carry over as timegm carries them.
std::time_t toTimeT(const SystemTime& t);

// The UTC calendar fields of a time in seconds since 1970 with its
// milliseconds (0 to 999; others are brought into that range, carrying into
// the seconds).
SystemTime fromTimeT(std::time_t seconds, int milliseconds = 0);

// t moved by a number of milliseconds (either sign), through toTimeT and
// fromTimeT.
SystemTime addMilliseconds(const SystemTime& t, long long milliseconds);

// b - a in milliseconds.
long long millisecondsBetween(const SystemTime& a, const SystemTime& b);

class Clock {
  public:
    virtual ~Clock() = default;
    // The current UTC time.
    virtual SystemTime now() = 0;
    // Sets the system time to t (UTC). Returns false when t is not a valid
    // time or the clock could not be set.
    virtual bool set(const SystemTime& t) = 0;
    // Whether a time service keeps the clock synchronised (then nothing else
    // should set it).
    virtual bool synchronised() = 0;
};

// The process's real clock. set() changes the system time only where the
// process is allowed to (root or CAP_SYS_TIME); otherwise it changes nothing,
// writes one line to the standard error stream the first time and returns
// false. synchronised() asks the kernel (adjtimex, read only): true while its
// status has STA_UNSYNC clear, which a time service (NTP, chrony,
// systemd-timesyncd) keeps so; false also when the kernel cannot be asked.
class RealClock : public Clock {
  public:
    SystemTime now() override;
    bool set(const SystemTime& t) override;
    bool synchronised() override;

  private:
    std::mutex mutex_;
    bool refusedReported_ = false;
};

// The process-wide real clock.
RealClock& realClock();

// A clock for tests: now() returns the time last given to it (by setNow(),
// advance() or a successful set()), and every set() is recorded. It reports
// itself synchronised as told (not, by default). Thread-safe.
class FakeClock : public Clock {
  public:
    SystemTime now() override;
    bool set(const SystemTime& t) override;
    bool synchronised() override;

    void setNow(const SystemTime& t);
    // Moves the time on by a number of milliseconds.
    void advance(long long milliseconds);
    void setSynchronised(bool on);
    std::vector<SystemTime> sets() const;

  private:
    mutable std::mutex mutex_;
    SystemTime now_;
    bool synchronised_ = false;
    std::vector<SystemTime> sets_;
};

} // namespace os
