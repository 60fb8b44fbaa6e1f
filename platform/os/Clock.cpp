/*
 * Converts UTC times between calendar fields and seconds since 1970 through timegm and gmtime_r,
 * and builds the two clocks on that. RealClock reads and sets CLOCK_REALTIME and asks adjtimex
 * about synchronisation. FakeClock keeps its time, its synchronised flag and every requested set
 * under one mutex. addMilliseconds and millisecondsBetween both pass through toTimeT, so
 * milliseconds are carried separately and a leap second counts as second 59.
 */
#include "os/Clock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <sys/timex.h>

namespace os {

namespace {

// 2024 and 2000 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, because it indexes kDays. isValidSystemTime checks the month before it
    // calls this.
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

} // namespace

bool isValidSystemTime(const SystemTime& t) {
    if (t.year < 1970 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
    if (t.day < 1 || t.day > daysInMonth(t.year, t.month)) return false;
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 60 && t.milliseconds >= 0 && t.milliseconds <= 999;
}

SystemTime fromTimeT(std::time_t seconds, int milliseconds) {
    // The milliseconds are folded into the seconds so that 0 to 999 remain. For -1500 ms, seconds
    // drop by 1 and -500 is left; the fix-up below makes that 500 and drops one more second, a net
    // -1.5 s.
    seconds += milliseconds / 1000;
    milliseconds %= 1000;
    if (milliseconds < 0) {
        milliseconds += 1000;
        --seconds;
    }
    std::tm tm{};
    ::gmtime_r(&seconds, &tm);
    SystemTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.milliseconds = milliseconds;
    return t;
}

SystemTime addMilliseconds(const SystemTime& t, long long milliseconds) {
    // Both times go to whole milliseconds before the shift is added, so a shift can cross any
    // number of seconds, days or months.
    const long long total =
        static_cast<long long>(toTimeT(t)) * 1000 + t.milliseconds + milliseconds;
    // C++ division truncates toward zero, so -1 ms gives seconds 0 and rest -1. The fix-up turns
    // that into second -1 and 999 ms.
    long long seconds = total / 1000, rest = total % 1000;
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    return fromTimeT(static_cast<std::time_t>(seconds), static_cast<int>(rest));
}

long long millisecondsBetween(const SystemTime& a, const SystemTime& b) {
    // A second of 60 counts as 59 in toTimeT, so a time inside a leap second measures the same as
    // one in second 59.
    return (static_cast<long long>(toTimeT(b)) - toTimeT(a)) * 1000 + b.milliseconds -
           a.milliseconds;
}

SystemTime RealClock::now() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    // Nanoseconds are truncated, not rounded, to milliseconds, which keeps them within 0 to 999.
    return fromTimeT(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

std::time_t toTimeT(const SystemTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    // A leap second of 60 is clamped here, so timegm does not carry it into the next minute.
    tm.tm_sec = t.second > 59 ? 59 : t.second;
    return ::timegm(&tm);
}

bool RealClock::set(const SystemTime& t) {
    if (!isValidSystemTime(t)) return false;
    timespec ts{};
    ts.tv_sec = toTimeT(t);
    ts.tv_nsec = static_cast<long>(t.milliseconds) * 1000000L;
    if (::clock_settime(CLOCK_REALTIME, &ts) == 0) return true;
    // errno is saved first, because taking the lock and printing may change it.
    int err = errno;
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the first refusal in this clock's life is printed; later refusals return false
    // silently.
    if (!refusedReported_) {
        refusedReported_ = true;
        std::fprintf(stderr, "clock: the system time is not set from the GPS (%s)\n",
                     std::strerror(err));
    }
    return false;
}

bool RealClock::synchronised() {
    // Modes 0 only reads; any process may ask.
    timex tx{};
    // A failed call reads as not synchronised.
    if (::adjtimex(&tx) == -1) return false;
    return (tx.status & STA_UNSYNC) == 0;
}

RealClock& realClock() {
    // Never destroyed: reader threads may still use it while the process ends.
    static auto* clock = new RealClock;
    return *clock;
}

SystemTime FakeClock::now() {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

bool FakeClock::set(const SystemTime& t) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Every call is recorded, including invalid times that are then refused and leave now_
    // unchanged.
    sets_.push_back(t);
    if (!isValidSystemTime(t)) return false;
    now_ = t;
    return true;
}

bool FakeClock::synchronised() {
    std::lock_guard<std::mutex> lock(mutex_);
    return synchronised_;
}

void FakeClock::setNow(const SystemTime& t) {
    std::lock_guard<std::mutex> lock(mutex_);
    now_ = t;
}

void FakeClock::advance(long long milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Goes through the same carrying as addMilliseconds, so advancing past midnight or month end
    // rolls the date.
    now_ = addMilliseconds(now_, milliseconds);
}

void FakeClock::setSynchronised(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    synchronised_ = on;
}

std::vector<SystemTime> FakeClock::sets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sets_;
}

} // namespace os
