/*
 * Checks the calendar helpers on SystemTime: which field values are valid, conversion to and from
 * seconds since 1970 with the fields read as UTC, millisecond arithmetic across days and years,
 * the real clock against std::time, and a fake clock that records what it is asked to set.
 */
#include "os/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using os::SystemTime;

SystemTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    SystemTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.milliseconds = ms;
    return t;
}

// The leap rule is the Gregorian one: 2024 and 2000 have 29 February, while 2025 and 2100 do not;
// second 61, millisecond 1000 and any year before 1970 are refused.
TEST(ClockTest, ValidTimes) {
    struct Case {
        SystemTime t;
        bool valid;
    } cases[] = {
        {at(2026, 12, 10, 0, 0, 0), true},       {at(2024, 2, 29, 23, 59, 59, 999), true},
        {at(2025, 2, 29, 12, 0, 0), false},      {at(2100, 2, 29, 12, 0, 0), false},
        {at(2000, 2, 29, 12, 0, 0), true},       {at(2026, 4, 31, 12, 0, 0), false},
        {at(2026, 13, 1, 12, 0, 0), false},      {at(2026, 0, 1, 12, 0, 0), false},
        {at(2026, 1, 0, 12, 0, 0), false},       {at(2026, 1, 1, 24, 0, 0), false},
        {at(2026, 1, 1, 12, 60, 0), false},      {at(2026, 1, 1, 12, 0, 61), false},
        {at(2026, 1, 1, 12, 0, 0, 1000), false}, {at(1969, 12, 31, 12, 0, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::isValidSystemTime(c.t), c.valid)
            << c.t.year << "-" << c.t.month << "-" << c.t.day << " " << c.t.hour << ":"
            << c.t.minute << ":" << c.t.second << "." << c.t.milliseconds;
}

TEST(ClockTest, SecondsSince1970OfAUtcTime) {
    EXPECT_EQ(os::toTimeT(at(1970, 1, 1, 0, 0, 0)), 0);
    // 2024-01-01 is 1704067200; adding 172 days (31+29+31+30+31+20) gives 14860800 more, and ten
    // hours give 36000, for 1718964000. The 999 milliseconds are dropped.
    EXPECT_EQ(os::toTimeT(at(2024, 6, 21, 10, 0, 0, 999)), 1718964000);
    // toTimeT does not refuse these fields: second 60 gives the same count as second 59, and 30
    // February gives the same count as 1 March.
    EXPECT_EQ(os::toTimeT(at(2016, 12, 31, 23, 59, 60)), os::toTimeT(at(2016, 12, 31, 23, 59, 59)));
    EXPECT_EQ(os::toTimeT(at(2024, 2, 30, 0, 0, 0)), os::toTimeT(at(2024, 3, 1, 0, 0, 0)));
}

TEST(ClockTest, MillisecondArithmeticCarriesAcrossDaysAndYears) {
    struct Case {
        SystemTime from;
        long long ms;
        SystemTime to;
    } cases[] = {
        {at(2026, 12, 31, 23, 59, 59, 950), 100, at(2027, 1, 1, 0, 0, 0, 50)},
        {at(2027, 1, 1, 0, 0, 0, 50), -100, at(2026, 12, 31, 23, 59, 59, 950)},
        {at(2024, 2, 28, 12, 0, 0), 86400000, at(2024, 2, 29, 12, 0, 0)},
        {at(2027, 3, 28, 12, 0, 0), 0, at(2027, 3, 28, 12, 0, 0)},
    };
    // toTimeT drops milliseconds, so seconds and milliseconds are compared apart; 950 ms plus 100
    // is 50 ms into the next year, and millisecondsBetween must give back exactly 100.
    for (const Case& c : cases) {
        const SystemTime t = os::addMilliseconds(c.from, c.ms);
        EXPECT_EQ(os::toTimeT(t), os::toTimeT(c.to)) << c.ms;
        EXPECT_EQ(t.milliseconds, c.to.milliseconds) << c.ms;
        EXPECT_EQ(os::millisecondsBetween(c.from, t), c.ms);
    }
    // The millisecond argument may pass a whole second: 1999 carries one second, leaving second 1
    // and 999 ms.
    const SystemTime t = os::fromTimeT(1718964000, 1999);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.milliseconds, 999);
}

TEST(ClockTest, RealClockReadsUtc) {
    std::time_t before = std::time(nullptr);
    SystemTime t = os::realClock().now();
    std::time_t after = std::time(nullptr);
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // timegm reads the fields as UTC and ignores milliseconds, so a UTC reading must fall between
    // the two std::time calls.
    std::time_t read = ::timegm(&tm);
    EXPECT_GE(read, before);
    EXPECT_LE(read, after);
    EXPECT_TRUE(os::isValidSystemTime(t));
}

TEST(ClockTest, FakeClockRecordsSetsAndRefusesBadTimes) {
    os::FakeClock clock;
    clock.setNow(at(2026, 12, 10, 1, 2, 3, 456));
    EXPECT_EQ(clock.now().milliseconds, 456);
    EXPECT_TRUE(clock.set(at(2026, 12, 11, 4, 5, 6)));
    EXPECT_EQ(clock.now().day, 11);
    // set gives false for 30 February and leaves now() unchanged, yet sets() still records the
    // attempt: two entries, the second in month 2.
    EXPECT_FALSE(clock.set(at(2026, 2, 30, 4, 5, 6)));
    EXPECT_EQ(clock.now().day, 11);
    ASSERT_EQ(clock.sets().size(), 2u);
    EXPECT_EQ(clock.sets()[1].month, 2);

    // 86400500 ms is one day and 500 ms: day 11 becomes 12 and milliseconds 0 become 500.
    clock.advance(86400500);
    EXPECT_EQ(clock.now().day, 12);
    EXPECT_EQ(clock.now().milliseconds, 500);
    EXPECT_EQ(clock.sets().size(), 2u); // advancing is not setting
    EXPECT_FALSE(clock.synchronised());
    clock.setSynchronised(true);
    EXPECT_TRUE(clock.synchronised());
}

} // namespace
