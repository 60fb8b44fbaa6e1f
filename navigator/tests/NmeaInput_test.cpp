/*
 * Tests the NMEA input by feeding sentence text to numbered ports with feed and reading the shared
 * navigation record back with NavSnapshot; UpdateNavShared presets fields before a sentence
 * arrives. The fixture resets the input before and after each test, installs a fake clock at a
 * fixed time and allows the clock to be set from GPS, so every clock set shows up in clock.sets().
 * As the expectations show, feed returns 1 when a fix is committed on the port and 0 otherwise,
 * and the first fix on a port only primes. Tables of cases drive most tests, each row starting
 * from a fresh parser.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "NmeaTestSupport.h"
#include "nmea/GpsClock.h"
#include "os/Clock.h"
#include "os/tests/ScopedLocale.h"

namespace {

class NmeaInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetNmeaInput();
        // A fixed now, far from every fix time used here, means any clock set a test triggers
        // appears as a new entry in clock.sets().
        clock.setNow(os::SystemTime{2026, 12, 10, 1, 2, 3, 456});
        SetNavClock(&clock);
        // Tests start with setting the clock from GPS allowed; the clock table turns it off for
        // one row.
        SetClockFromGps(true);
    }
    void TearDown() override {
        // The fake clock is unhooked here, before the fixture's clock member is destroyed, so the
        // input never holds a pointer to a dead clock.
        SetNavClock(nullptr);
        ResetClockFromGps();
        resetNmeaInput();
    }
    // Presets fields of the shared record as the input would find them before a sentence arrives.
    static void set(const std::function<void(NavShared&)>& change) { UpdateNavShared(change); }

    os::FakeClock clock;
};

// ---- values against the independent library's reading -------------------

struct ReferenceRow {
    // The sentence as written in the table, without the line end that checkReferenceTable appends.
    std::string sentence;
    // Only the keys a row lists are compared; a row without "depth" leaves depth unchecked.
    std::map<std::string, double> expected;
};

// Reads tab-separated rows: the sentence, then whitespace-separated key=value pairs; empty lines
// and lines starting with '#' are skipped. A missing file yields no rows, which the size check in
// checkReferenceTable turns into a failure.
std::vector<ReferenceRow> loadReference() {
    std::ifstream in(NMEA_REFERENCE_DIR "/nmea_reference.tsv");
    std::vector<ReferenceRow> rows;
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty() || text[0] == '#') continue;
        std::size_t tab = text.find('\t');
        ReferenceRow row;
        row.sentence = text.substr(0, tab);
        std::istringstream pairs(text.substr(tab + 1));
        // The classic locale keeps '.' as the decimal point, so the values read the same while the
        // comma test has a decimal-comma locale installed.
        pairs.imbue(std::locale::classic());
        std::string pair;
        while (pairs >> pair) {
            std::size_t eq = pair.find('=');
            std::istringstream value(pair.substr(eq + 1));
            value.imbue(std::locale::classic());
            double v = 0;
            // A value that does not parse stays 0.
            value >> v;
            row.expected[pair.substr(0, eq)] = v;
        }
        rows.push_back(row);
    }
    return rows;
}

// Feeds every reference sentence to a fresh parser and compares the shared
// record with the reference values.
void checkReferenceTable(const std::vector<ReferenceRow>& rows) {
    // Guards against a missing or truncated reference table.
    ASSERT_GE(rows.size(), 20u);
    for (const ReferenceRow& row : rows) {
        SCOPED_TRACE(row.sentence);
        // Each row starts from a fresh parser so no state from one sentence carries into the next.
        resetNmeaInput();
        // The type is the three letters after '$' and the two-letter talker: for "$GPGGA"
        // substr(3, 3) is "GGA".
        std::string type = row.sentence.substr(3, 3);
        UpdateNavShared([&](NavShared& s) {
            // The seen flags are preset so each sentence is taken: a seen VTG lets GGA and GLL
            // commit and is left clear for RMC, which a seen VTG turns away; a seen GGA lets a VTG
            // be taken.
            s.vtgSeen = type == "GGA" || type == "GLL";
            s.ggaSeen = type == "VTG";
            s.nav.depth = 99;
        });
        std::string text = row.sentence + "\r\n";
        // Position sentences are fed twice: the first feed primes and returns 0, the same sentence
        // again commits and returns 1.
        bool position = type == "GGA" || type == "GLL" || type == "RMC";
        EXPECT_EQ(feed(0, text), 0); // a first fix only primes
        if (position) {
            EXPECT_EQ(feed(0, text), 1);
        }
        NavShared s = NavSnapshot();
        const std::map<std::string, double>& e = row.expected;
        // A key absent from the row is skipped, so each row checks only what its sentence carries.
        auto near = [&](const char* key, double actual, double tolerance) {
            auto it = e.find(key);
            if (it != e.end()) {
                EXPECT_NEAR(actual, it->second, tolerance) << key;
            }
        };
        near("lat", s.nav.latitude, 1e-6);
        near("lon", s.nav.longitude, 1e-6);
        // A tolerance of 0 demands exact equality for the hour, the date fields, the fix flag and
        // the satellite count.
        near("hour", s.parse.hours, 0);
        near("minute", s.parse.minutes, 0);
        near("second", s.parse.seconds, 1e-3);
        near("day", s.parse.day, 0);
        near("month", s.parse.month, 0);
        near("year", s.parse.year, 0);
        near("fix_valid", s.nav.fixValid, 0);
        near("sats", s.satelliteCount, 0);
        near("sog", s.nav.speedOverGround, 1e-4);
        near("cog", s.nav.courseOverGround, 1e-4);
        near("depth", s.nav.depth, 1e-4);
        near("wind_dir", s.nav.windDirection, 1e-3);
        near("wind_speed", s.nav.windSpeed, 1e-4);
    }
}

TEST_F(NmeaInputTest, ReadsWhatTheReferenceLibraryReads) {
    checkReferenceTable(loadReference());
}

TEST_F(NmeaInputTest, ReadsNumbersTheSameUnderADecimalCommaLocale) {
    // The table is read before the locale changes; loadReference imbues the classic locale on its
    // own streams either way.
    std::vector<ReferenceRow> rows = loadReference();
    const ostest::ScopedLocale comma({"de_DE.UTF-8"});
    // Where the locale is not installed the test is skipped rather than run under the default
    // locale.
    if (!comma) GTEST_SKIP() << "no de_DE.UTF-8 locale installed";
    char probe[16];
    // snprintf follows the C locale, so "1,5" proves the numeric locale really switched.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5"); // the locale really uses a decimal comma
    checkReferenceTable(rows);
}

// ---- sentence assembly ----------------------------------------------------

TEST_F(NmeaInputTest, AssemblesChecksAndDropsSentences) {
    const std::string good = withChecksum("SDDPT,5.0,0.0");
    // The extra field gives this sentence a checksum with a letter among its two digits, which the
    // assertion below requires before those digits are lowered.
    std::string lower = withChecksum("SDDPT,5.1,0.0,100");
    ASSERT_NE(lower.find_first_of("ABCDEF", lower.size() - 2), std::string::npos);
    for (std::size_t i = lower.size() - 2; i < lower.size(); ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
    // longest grows by ",1" until the checked sentence passes 80 characters, then loses one
    // character at a time until it is exactly 80.
    std::string longest = "SDDPT,5.0,0.0";
    while (withChecksum(longest).size() < 80)
        longest += ",1";
    while (withChecksum(longest).size() > 80)
        longest.pop_back();
    ASSERT_EQ(withChecksum(longest).size(), 80u);
    // One character more gives 81.
    std::string tooLong = longest + "1";
    // Empty fields get a "0" each, and those count against the 80 characters.
    std::string emptyFields = longest.substr(0, longest.size() - 6) + ",,,,";
    // On the wire this sentence is 2 shorter than longest, so 78 characters; with a '0' inserted
    // for each of its four empty fields it becomes 82, over the limit.
    ASSERT_LE(withChecksum(emptyFields).size(), 80u);

    // chunk is how many bytes each feed call passes, 1 for byte-by-byte delivery; the sentences
    // are depth sentences so the result is read from depth alone.
    struct Case {
        const char* name;
        std::string input;
        std::size_t chunk;
        float depth; // 99: the sentence changed nothing
    } cases[] = {
        {"checked", good + "\r\n", 80, 5},
        {"without checksum", "$SDDPT,5.0,0.0\r\n", 80, 5},
        {"lower-case checksum", lower + "\r\n", 80, 5.1f},
        {"wrong checksum", "$SDDPT,5.0,0.0*00\r\n", 80, 99},
        {"one checksum digit", good.substr(0, good.size() - 1) + "\r\n", 80, 99},
        {"three checksum characters", good + "0\r\n", 80, 99},
        {"checksum not hexadecimal", "$SDDPT,5.0,0.0*G7\r\n", 80, 99},
        {"other talker", line("IIDPT,5.0,0.0"), 80, 5},
        {"depth without offset", line("SDDPT,6.5"), 80, 6.5f},
        {"unknown type", line("SDXYZ,5.0,0.0"), 80, 99},
        {"recognised but dropped type", line("SDMTW,5.0,C"), 80, 99},
        {"NUL among the type letters", std::string("$SDDP\0,5.0,0.0\r\n", 16), 80, 99},
        {"byte by byte", good + "\r\n", 1, 5},
        {"noise and line feeds around", "x\n\r*\n" + good + "\r\n\n", 7, 5},
        {"a new $ restarts", "$SDDPT,7.0,0.0" + good + "\r\n", 80, 5},
        {"no carriage return yet", good, 80, 99},
        {"80 characters", withChecksum(longest) + "\r\n", 80, 5},
        {"81 characters", withChecksum(tooLong) + "\r\n", 80, 99},
        {"80 with inserted zeros", withChecksum(emptyFields) + "\r\n", 80, 99},
        {"hundreds of empty fields", "$SDDPT" + std::string(300, ',') + "\r\n" + good + "\r\n", 80,
         5},
    };
    // Each case starts from a fresh parser with depth 99. A '$' in mid-sentence discards what came
    // before it, and a sentence of 300 empty fields is dropped without keeping the good sentence
    // after it from being read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetNmeaInput();
        set([](NavShared& s) { s.nav.depth = 99; });
        feed(0, c.input, c.chunk);
        EXPECT_FLOAT_EQ(NavSnapshot().nav.depth, c.depth);
    }
}

// Sentences in the fixed-width forms starting $T, $O and $L are stored with spaces put in at fixed
// places, and nothing in the record changes.
TEST_F(NmeaInputTest, FixedWidthFormsAreReformattedButNotInterpreted) {
    struct Case {
        const char* input;
        const char* stored;
    } cases[] = {
        {"$T12abcdefghijkl", "$ 12 a bcde f ghij k l"},
        {"$O12abcdefghij", "$ 12abc defg hij"},
        {"$L12abcdef", "$ 12abc def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        resetNmeaInput();
        NavShared before = NavSnapshot();
        // Fed without a line end, port 2 keeps the reformatted text in its sentence buffer where
        // it can be inspected.
        feed(2, c.input);
        EXPECT_STREQ(NmeaPort(2)->sentence, c.stored);
        // The line end completes the sentence; memcmp then compares the whole nav block so no
        // field escapes the check.
        feed(2, "\r\n");
        NavShared after = NavSnapshot();
        EXPECT_EQ(std::memcmp(&before.nav, &after.nav, sizeof before.nav), 0);
        EXPECT_EQ(after.parse.hours, 0);
    }
}

TEST_F(NmeaInputTest, EmptyPositionFieldsChangeNothing) {
    set([](NavShared& s) {
        // A seen VTG would let GGA and GLL commit if they were taken, and hours 7 shows whether
        // any time field was parsed.
        s.vtgSeen = 1;
        s.parse.hours = 7;
    });
    // With every field empty none of the three sentences commits, marks itself seen or primes.
    EXPECT_EQ(
        feed(0, line("GPGGA,,,,,,,,,,,,,,") + line("GPRMC,,V,,,,,,,,,") + line("GPGLL,,,,,,,")), 0);
    NavShared s = NavSnapshot();
    EXPECT_EQ(s.parse.hours, 7);
    EXPECT_EQ(s.ggaSeen, 0);
    EXPECT_EQ(s.gllSeen, 0);
    EXPECT_EQ(s.lastRawLatitude, 0);
    // -1 is the satellite count a reset leaves, and an empty GGA does not replace it.
    EXPECT_EQ(s.satelliteCount, -1);
}

// ---- position sources and seen flags ---------------------------------------

TEST_F(NmeaInputTest, PositionSourceDecidesWhichSentencesAreTaken) {
    const std::string gga = line("GPGGA,070000,6024.000,N,00518.000,E,1,08,0.9,5.0,M,41.0,M,,");
    const std::string gll = line("GPGLL,6024.000,N,00518.000,E,070000,A");
    const std::string rmc = line("GPRMC,070000,A,6024.000,N,00518.000,E,7.5,10.0,101226,,");
    const std::string vtg = line("GPVTG,10.0,T,9.0,M,7.5,N,13.9,K");
    // source is the positionSource preset; taken says whether the sentence must be accepted with
    // that source and those seen flags.
    struct Case {
        int source;
        bool ggaSeen, gllSeen, vtgSeen;
        const std::string& sentence;
        bool taken;
    } cases[] = {
        {0, false, false, false, gga, true},  {0, false, false, false, gll, true},
        {0, true, false, false, gll, false},  {0, false, false, false, vtg, false},
        {0, true, false, false, vtg, true},   {0, false, true, false, vtg, true},
        {0, false, false, false, rmc, true},  {0, false, false, true, rmc, false},
        {1, false, false, false, gga, true},  {1, false, false, false, gll, false},
        {1, true, false, false, vtg, true},   {1, false, false, false, rmc, false},
        {2, false, false, false, gga, false}, {2, false, false, false, gll, true},
        {2, false, true, false, vtg, true},   {2, false, false, false, rmc, false},
        {3, false, false, false, gga, false}, {3, false, false, false, gll, false},
        {3, true, false, false, vtg, false},  {3, false, false, false, rmc, true},
        {3, false, false, true, rmc, false},
    };
    // By the rows: source 0 takes GGA, takes GLL only without GGA seen, VTG only with GGA or GLL
    // seen, RMC only without VTG seen; sources 1, 2 and 3 take only GGA, only GLL and only RMC,
    // with VTG following the seen flag of GGA or GLL for 1 and 2 and refused in the one row for 3.
    for (const Case& c : cases) {
        SCOPED_TRACE("source " + std::to_string(c.source) + " " + c.sentence.substr(3, 3) +
                     " seen " + std::to_string(c.ggaSeen) + std::to_string(c.gllSeen) +
                     std::to_string(c.vtgSeen));
        resetNmeaInput();
        set([&](NavShared& s) {
            s.positionSource = c.source;
            s.ggaSeen = c.ggaSeen;
            s.gllSeen = c.gllSeen;
            s.vtgSeen = c.vtgSeen;
        });
        feed(0, c.sentence);
        NavShared s = NavSnapshot();
        // A position sentence taken is marked seen (GGA, GLL) or primes (RMC);
        // its fields are published only by the fix that follows.
        const bool taken = c.sentence == vtg   ? s.nav.speedOverGround == 7.5f
                           : c.sentence == gga ? s.ggaSeen && !c.ggaSeen
                           : c.sentence == gll ? s.gllSeen && !c.gllSeen
                                               : s.lastRawLatitude != 0;
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(s.parse.hours, 0); // nothing committed, nothing published
    }
}

TEST_F(NmeaInputTest, GgaCommitsOnlyAfterVtgAndTheFirstFixPrimes) {
    const std::string ggaA = line("GPGGA,100000,6024.000,N,00518.000,E,1,08,0.9,5.0,M,41.0,M,,");
    const std::string ggaB = line("GPGGA,100001,6024.006,N,00518.000,E,1,08,0.9,5.0,M,41.0,M,,");
    // A lone GGA with no VTG seen returns 0.
    EXPECT_EQ(feed(0, ggaA), 0);
    EXPECT_EQ(NavSnapshot().lastRawLatitude, 0); // no VTG yet: nothing committed
    EXPECT_EQ(feed(0, line("GPVTG,0.0,T,0.0,M,6.0,N,11.1,K")), 0);
    // With VTG now seen the same GGA is taken and, as the first fix, only primes: the raw latitude
    // holds 60 + 24/60 = 60.4 while the shown latitude stays 0 and no port is the output yet.
    EXPECT_EQ(feed(0, ggaA), 0); // primes
    NavShared s = NavSnapshot();
    EXPECT_EQ(s.nav.latitude, 0);
    EXPECT_NEAR(s.lastRawLatitude, 60.4, 1e-9);
    EXPECT_EQ(s.outputPort, -1);
    // The second fix commits and makes port 0 the output; 6024.006 reads as 60 + 24.006/60 =
    // 60.4001.
    EXPECT_EQ(feed(0, ggaB), 1);
    s = NavSnapshot();
    EXPECT_NEAR(s.nav.latitude, 60.4001, 1e-6); // a jump from nothing is taken as it is
    EXPECT_NEAR(s.nav.longitude, 5.3, 1e-6);
    EXPECT_EQ(s.outputPort, 0);
}

TEST_F(NmeaInputTest, SmallMovementsAreSteppedAheadAndJumpsTakenAsTheyAre) {
    auto rmc = [](const char* lat, const char* lon) {
        // A sound RMC, north and east, at the given degrees and minutes.
        return line(std::string("GPRMC,100000,A,") + lat + ",N," + lon + ",E,5.0,0.0,101226,,");
    };
    struct Step {
        const char* lat;
        const char* lon;
        int result;
        double latitude, longitude;
    } steps[] = {
        {"6024.000", "00518.000", 0, 0, 0},                   // primes
        {"6024.000", "00518.000", 1, 60.4, 5.3},              // from nothing: as it is
        {"6024.300", "00518.000", 1, 60.4075, 5.3},           // 0.005 degree: half a step ahead
        {"6024.300", "00518.000", 1, 60.4075, 5.3},           // no movement: unchanged
        {"6025.500", "00518.540", 1, 60.425, 5.309 + 0.0045}, // 0.0175 away: as it is;
                                                              // 0.009: ahead
    };
    // In the third step 6024.300 reads as 60 + 24.3/60 = 60.405, 0.005 beyond the previous fix,
    // and is shown at 60.4075, 0.0025 further on.
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string(st.lat) + " " + st.lon);
        EXPECT_EQ(feed(0, rmc(st.lat, st.lon)), st.result);
        NavShared s = NavSnapshot();
        EXPECT_NEAR(s.nav.latitude, st.latitude, 1e-6);
        EXPECT_NEAR(s.nav.longitude, st.longitude, 1e-6);
    }

    // After the no-fix timeout the next fix primes again.
    ResetFixHistory(1); // not the output port: no effect
    // The fix right after still commits with result 1.
    EXPECT_EQ(feed(0, rmc("6025.600", "00518.540")), 1);
    ResetFixHistory(0);
    EXPECT_EQ(NavSnapshot().lastRawLatitude, 0);
    // With port 0's history cleared the next fix primes again, returning 0 and storing 60 +
    // 25.7/60 as the raw latitude.
    EXPECT_EQ(feed(0, rmc("6025.700", "00518.540")), 0);
    EXPECT_NEAR(NavSnapshot().lastRawLatitude, 60.0 + 25.7 / 60, 1e-6);
}

// Everything a sentence publishes: what the program shows, stores and sends.
void expectSamePublished(const NavShared& a, const NavShared& b) {
    EXPECT_EQ(a.nav.fixValid, b.nav.fixValid);
    EXPECT_EQ(a.nav.latitude, b.nav.latitude);
    EXPECT_EQ(a.nav.longitude, b.nav.longitude);
    EXPECT_EQ(a.nav.courseOverGround, b.nav.courseOverGround);
    EXPECT_EQ(a.nav.speedOverGround, b.nav.speedOverGround);
    EXPECT_EQ(a.nav.headingHold, b.nav.headingHold);
    EXPECT_EQ(a.satelliteCount, b.satelliteCount);
    EXPECT_EQ(a.ggaSeen, b.ggaSeen);
    EXPECT_EQ(a.gllSeen, b.gllSeen);
    EXPECT_EQ(a.vtgSeen, b.vtgSeen);
    EXPECT_EQ(a.outputPort, b.outputPort);
    EXPECT_EQ(a.lastRawLatitude, b.lastRawLatitude);
    EXPECT_EQ(a.lastRawLongitude, b.lastRawLongitude);
    EXPECT_EQ(a.windHeading, b.windHeading);
    const NmeaParseFields &p = a.parse, &q = b.parse;
    EXPECT_EQ(std::tie(p.hours, p.minutes, p.seconds, p.day, p.month, p.year, p.latitudeDegrees,
                       p.latitudeMinutes, p.northSouth, p.longitudeDegrees, p.longitudeMinutes,
                       p.eastWest),
              std::tie(q.hours, q.minutes, q.seconds, q.day, q.month, q.year, q.latitudeDegrees,
                       q.latitudeMinutes, q.northSouth, q.longitudeDegrees, q.longitudeMinutes,
                       q.eastWest));
    const NmeaFix &f = a.fix, &g = b.fix;
    EXPECT_EQ(std::tie(f.hours, f.minutes, f.seconds, f.day, f.month, f.year, f.latitudeDegrees,
                       f.latitudeMinutes, f.northSouth, f.longitudeDegrees, f.longitudeMinutes,
                       f.eastWest),
              std::tie(g.hours, g.minutes, g.seconds, g.day, g.month, g.year, g.latitudeDegrees,
                       g.latitudeMinutes, g.northSouth, g.longitudeDegrees, g.longitudeMinutes,
                       g.eastWest));
    EXPECT_EQ(std::tie(a.date.day, a.date.month, a.date.year, a.date.secondOfDay),
              std::tie(b.date.day, b.date.month, b.date.year, b.date.secondOfDay));
}

// After a sound fix, a position sentence the input refuses changes nothing it
// shows, stores or sends, nor the clock: an RMC receiver and a GGA one.
TEST_F(NmeaInputTest, RefusedSentencesChangeNothing) {
    // Two RMCs: the first primes and the second commits, so each case starts from a sound fix.
    const std::string rmcFix = line("GPRMC,120000,A,6024.000,N,00518.000,E,5.0,10.0,150327,,") +
                               line("GPRMC,120001,A,6024.001,N,00518.000,E,5.0,10.0,150327,,");
    // A GGA marks itself seen, the VTG lets GGA commit, then one GGA primes and the last commits.
    const std::string ggaFix = line("GPGGA,120000,6024.000,N,00518.000,E,1,08,0.9,5.0,M,41.0,M,,") +
                               line("GPVTG,10.0,T,9.0,M,5.0,N,9.3,K") +
                               line("GPGGA,120000,6024.000,N,00518.000,E,1,08,0.9,5.0,M,41.0,M,,") +
                               line("GPGGA,120001,6024.001,N,00518.000,E,1,08,0.9,5.0,M,41.0,M,,");
    auto rmc = [](const std::string& fields) { return line("GPRMC," + fields); };
    auto gga = [](const std::string& fields) { return line("GPGGA," + fields); };
    // fix is fed first and must commit; sentence is fed after it and must commit nothing.
    struct Case {
        const char* name;
        const std::string& fix;
        std::string sentence;
    } cases[] = {
        {"time 99:99:99", rmcFix, rmc("999999,A,6024.002,N,00518.000,E,5.0,10.0,150327,,")},
        {"hour 24", rmcFix, rmc("240000,A,6024.002,N,00518.000,E,5.0,10.0,150327,,")},
        {"latitude minutes 60", rmcFix, rmc("120002,A,6060.000,N,00518.000,E,5.0,10.0,150327,,")},
        {"latitude beyond 90", rmcFix, rmc("120002,A,9100.000,N,00518.000,E,5.0,10.0,150327,,")},
        {"latitude beyond 85", rmcFix, rmc("120002,A,8530.000,N,00518.000,E,5.0,10.0,150327,,")},
        {"latitude of ten digits", rmcFix,
         rmc("120002,A,1000000000.000,N,00518.000,E,5.0,10.0,150327,,")},
        {"negative latitude", rmcFix, rmc("120002,A,-9999.999,N,00518.000,E,5.0,10.0,150327,,")},
        {"longitude minutes 75", rmcFix, rmc("120002,A,6024.002,N,00575.000,E,5.0,10.0,150327,,")},
        {"longitude beyond 180", rmcFix, rmc("120002,A,6024.002,N,18100.000,E,5.0,10.0,150327,,")},
        {"longitude of four digits", rmcFix,
         rmc("120002,A,6024.002,N,0518.000,E,5.0,10.0,150327,,")},
        {"position 0/0", rmcFix, rmc("120002,A,0000.000,N,00000.000,E,0.0,0.0,150327,,")},
        {"no hemisphere letter", rmcFix, rmc("120002,A,6024.002,,00518.000,E,5.0,10.0,150327,,")},
        {"east-west letter X", rmcFix, rmc("120002,A,6024.002,N,00518.000,X,5.0,10.0,150327,,")},
        {"speed not a number", rmcFix, rmc("120002,A,6024.002,N,00518.000,E,nan,10.0,150327,,")},
        {"negative speed", rmcFix, rmc("120002,A,6024.002,N,00518.000,E,-5.0,10.0,150327,,")},
        {"course not a number", rmcFix, rmc("120002,A,6024.002,N,00518.000,E,5.0,nan,150327,,")},
        {"31 February", rmcFix, rmc("120002,A,6024.002,N,00518.000,E,5.0,10.0,310227,,")},
        {"another port's fix", rmcFix, ""},
        {"GGA with 99 satellites at a refused position", ggaFix,
         gga("999999,-9999.999,N,99999.999,W,1,99,0.9,5.0,M,41.0,M,,")},
        {"GGA with 99 satellites at latitude 0", ggaFix,
         gga("120002,0000.000,N,00518.000,E,1,99,0.9,5.0,M,41.0,M,,")},
        {"GGA time 99:99:99", ggaFix, gga("999999,6024.002,N,00518.000,E,1,99,0.9,5.0,M,41.0,M,,")},
        {"VTG speed not a number", ggaFix, line("GPVTG,nan,T,,M,nan,N,nan,K")},
        {"VTG negative speed", ggaFix, line("GPVTG,10.0,T,9.0,M,-5.0,N,-9.3,K")},
        {"ZDA hour 25", ggaFix, line("GPZDA,250000.00,15,03,2027,00,00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetNmeaInput();
        ASSERT_EQ(feed(0, c.fix), 1);
        const NavShared before = NavSnapshot();
        ASSERT_EQ(before.outputPort, 0);
        // Only sets made after this point count.
        const std::size_t clockSets = clock.sets().size();
        clock.setNow(os::SystemTime{2020, 1, 1, 0, 0, 0, 0}); // far off: a set would show
        // The empty sentence stands for another port: port 1 gets a full RMC fix and a far-off
        // GGA, but port 0 stays the output, so feed returns 0 and port 0's record is unchanged.
        if (c.sentence.empty()) {
            EXPECT_EQ(feed(1, rmcFix + line("GPGGA,120002,6124.000,N,00618.000,E,1,99,0.9,5.0,M,"
                                            "41.0,M,,")),
                      0);
        } else {
            // A refused sentence returns 0 and must leave the published record and the clock as
            // they were.
            EXPECT_EQ(feed(0, c.sentence), 0);
        }
        expectSamePublished(NavSnapshot(), before);
        EXPECT_EQ(clock.sets().size(), clockSets);
    }
}

// A course outside 0 to 360 in an otherwise sound RMC is taken, as 0.
TEST_F(NmeaInputTest, ACourseOutsideTheCircleInASoundRmcIsTakenAsZero) {
    EXPECT_EQ(feed(0, line("GPRMC,120000,A,6024.000,N,00518.000,E,5.0,10.0,150327,,") +
                          line("GPRMC,120001,A,6024.001,N,00518.000,E,6.0,-5.0,150327,,")),
              1);
    const NavShared s = NavSnapshot();
    EXPECT_EQ(s.nav.courseOverGround, 0);
    EXPECT_EQ(s.nav.speedOverGround, 6.0f);
    // Seconds 1 shows the second RMC is the fix that was taken.
    EXPECT_EQ(s.fix.seconds, 1);
}

TEST_F(NmeaInputTest, OnlyTheOutputPortCommits) {
    const std::string a = line("GPRMC,100000,A,6024.000,N,00518.000,E,5.0,0.0,101226,,");
    const std::string b = line("GPRMC,100001,A,6024.001,N,00518.000,E,5.0,0.0,101226,,");
    const std::string far = line("GPRMC,100002,A,6124.000,N,00618.000,E,5.0,0.0,101226,,");
    // Port 3's two RMCs prime and commit, making port 3 the output.
    EXPECT_EQ(feed(3, a + b), 1);
    EXPECT_EQ(NavSnapshot().outputPort, 3);
    // Port 4's far fixes commit nothing, and even an explicit CommitFix for port 4 returns 0, so
    // the shown latitude stays port 3's 60 + 24.001/60.
    EXPECT_EQ(feed(4, far + far), 0);
    EXPECT_EQ(CommitFix(4), 0);
    NavShared s = NavSnapshot();
    EXPECT_NEAR(s.nav.latitude, 60.0 + 24.001 / 60, 1e-6);
    EXPECT_EQ(s.outputPort, 3);
}

// A sentence that lacks the number it is read for keeps what the sound
// sentence before it gave: a VTG whose course is no number (not a course of
// 0, nor a step of the heading hold), an MWV whose angle is no number (the
// last wind is not turned by the heading a second time), a ZDA without its
// date or with only part of it (the held date keeps its own time of day, so
// the first fix after midnight still gets the new day; see the clock table).
TEST_F(NmeaInputTest, ASentenceWithoutTheNumberItIsReadForKeepsWhatIsShown) {
    // A seen GGA lets the VTG of the first case be taken.
    const std::string ggaSeen = line("GPGGA,120000,6024.000,N,00518.000,E,1,08,0.9,5.0,M,41.0,M,,");
    struct Case {
        const char* name;
        std::string sound, garbled;
    } cases[] = {
        {"VTG course x", ggaSeen + line("GPVTG,10.0,T,9.0,M,5.0,N,9.3,K"),
         line("GPVTG,x,T,9.0,M,6.0,N,11.1,K")},
        {"MWV relative angle x", line("WIMWV,030.0,R,4.0,M,A"), line("WIMWV,x,R,10.0,N,A")},
        {"MWV true angle x", line("WIMWV,030.0,T,4.0,M,A"), line("WIMWV,x,T,10.0,N,A")},
        {"ZDA without its date", line("GPZDA,235959.50,31,12,2002,00,00"), line("GPZDA,000000.50")},
        {"ZDA with its day only", line("GPZDA,235959.50,31,12,2002,00,00"),
         line("GPZDA,000000.50,01")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetNmeaInput();
        set([](NavShared& s) {
            // A nonzero heading hold and wind heading make a wrongly taken VTG or MWV show as a
            // change.
            s.nav.headingHold = 3;
            s.windHeading = 90;
        });
        feed(0, c.sound);
        const NavShared before = NavSnapshot();
        feed(0, c.garbled);
        const NavShared after = NavSnapshot();
        EXPECT_EQ(after.nav.courseOverGround, before.nav.courseOverGround);
        EXPECT_EQ(after.nav.speedOverGround, before.nav.speedOverGround);
        EXPECT_EQ(after.nav.headingHold, before.nav.headingHold);
        EXPECT_EQ(after.nav.windDirection, before.nav.windDirection);
        EXPECT_EQ(after.nav.windSpeed, before.nav.windSpeed);
        EXPECT_EQ(std::tie(after.parse.windAngle, after.parse.windSpeed),
                  std::tie(before.parse.windAngle, before.parse.windSpeed));
        EXPECT_EQ(
            std::tie(after.date.day, after.date.month, after.date.year, after.date.secondOfDay),
            std::tie(before.date.day, before.date.month, before.date.year,
                     before.date.secondOfDay));
    }
}

// ---- the PC clock ------------------------------------------------------------

// The clock is set from a committed, valid fix with a date (RMC's, or ZDA's),
// at most once per run, only more than 2 s off, never while a time service
// keeps it and never with the platform file's SetFromGps=0; each set is
// written to standard error.
TEST_F(NmeaInputTest, TheClockFollowsOnlyACommittedValidDatedFixWhenNothingKeepsIt) {
    // Two RMCs dated 23 March 1994: the first primes and the second commits at 12:35:20.25.
    const std::string rmcs = line("GPRMC,123519,A,6024.000,N,00518.000,E,5.0,0.0,230394,,") +
                             line("GPRMC,123520.25,A,6024.001,N,00518.000,E,5.0,0.0,230394,,");
    const std::string vtg = line("GPVTG,0,T,0,M,0,N,0,K");
    // GGA carries no date: a GGA, the VTG, a priming GGA and a committing GGA at 20:15:32.
    const std::string ggas = line("GPGGA,201531,6024.000,N,00518.000,E,1,08,,,,,,,") + vtg +
                             line("GPGGA,201531,6024.000,N,00518.000,E,1,08,,,,,,,") +
                             line("GPGGA,201532,6024.001,N,00518.000,E,1,08,,,,,,,");
    const os::SystemTime far{2026, 12, 10, 1, 2, 3, 456};
    // With now at 12:35:18.250 against the fix's 12:35:20.250 the gap is exactly 2 s and nothing
    // is set; at 12:35:22.350 it is 2.1 s and the clock is set. ZDA's 23:59:59.50 on 31 December
    // 2002 followed by a GGA at 00:00:01 sets 1 January 2003. Year 69 reads as 2069 and year 70 as
    // 1970.
    struct Case {
        const char* name;
        std::string input;
        os::SystemTime now;
        bool fromGps = true, synchronised = false;
        // The time set; year 0: none.
        os::SystemTime set{0, 0, 0, 0, 0, 0, 0};
    } cases[] = {
        {"RMC: its date and time, fraction kept",
         rmcs,
         far,
         true,
         false,
         {1994, 3, 23, 12, 35, 20, 250}},
        {"SetFromGps=0", rmcs, far, false},
        {"a time service keeps the clock", rmcs, far, true, true},
        {"2 s off", rmcs, os::SystemTime{1994, 3, 23, 12, 35, 18, 250}},
        {"2.1 s off",
         rmcs,
         os::SystemTime{1994, 3, 23, 12, 35, 22, 350},
         true,
         false,
         {1994, 3, 23, 12, 35, 20, 250}},
        {"only the first fix (it primes)",
         line("GPRMC,123519,A,6024.000,N,00518.000,E,5.0,0.0,230394,,"), far},
        {"status V",
         line("GPRMC,123519,V,6024.000,N,00518.000,E,5.0,0.0,230394,,") +
             line("GPRMC,123520,V,6024.001,N,00518.000,E,5.0,0.0,230394,,"),
         far},
        {"RMC without a date",
         line("GPRMC,123519,A,6024.000,N,00518.000,E,5.0,0.0,,,") +
             line("GPRMC,123520,A,6024.001,N,00518.000,E,5.0,0.0,,,"),
         far},
        {"GGA without a date", ggas, far},
        {"GGA quality 0",
         line("GPZDA,201530.00,04,07,2002,00,00") +
             line("GPGGA,201531,6024.000,N,00518.000,E,0,00,,,,,,,") + vtg +
             line("GPGGA,201531,6024.000,N,00518.000,E,0,00,,,,,,,") +
             line("GPGGA,201532,6024.001,N,00518.000,E,0,00,,,,,,,"),
         far},
        {"GGA with the date of ZDA",
         line("GPZDA,201530.00,04,07,2002,00,00") + ggas,
         far,
         true,
         false,
         {2002, 7, 4, 20, 15, 32, 0}},
        // VTG seen: RMC gives no position, but its date is held.
        {"GGA with the date of an RMC not taken",
         line("GPGGA,201531,6024.000,N,00518.000,E,1,08,,,,,,,") + vtg +
             line("GPRMC,201531,A,6024.000,N,00518.000,E,5.0,0.0,040702,,") +
             line("GPGGA,201531,6024.000,N,00518.000,E,1,08,,,,,,,") +
             line("GPGGA,201532,6024.001,N,00518.000,E,1,08,,,,,,,"),
         far,
         true,
         false,
         {2002, 7, 4, 20, 15, 32, 0}},
        {"GGA just after midnight, ZDA's date just before",
         line("GPZDA,235959.50,31,12,2002,00,00") +
             line("GPGGA,000000,6024.000,N,00518.000,E,1,08,,,,,,,") + vtg +
             line("GPGGA,000000,6024.000,N,00518.000,E,1,08,,,,,,,") +
             line("GPGGA,000001,6024.001,N,00518.000,E,1,08,,,,,,,"),
         far,
         true,
         false,
         {2003, 1, 1, 0, 0, 1, 0}},
        // A ZDA without its date in between leaves the held date as it was.
        {"GGA just after midnight, a ZDA without its date before it",
         line("GPZDA,235959.50,31,12,2002,00,00") + line("GPZDA,000000.50") +
             line("GPGGA,000000,6024.000,N,00518.000,E,1,08,,,,,,,") + vtg +
             line("GPGGA,000000,6024.000,N,00518.000,E,1,08,,,,,,,") +
             line("GPGGA,000001,6024.001,N,00518.000,E,1,08,,,,,,,"),
         far,
         true,
         false,
         {2003, 1, 1, 0, 0, 1, 0}},
        {"year 69",
         line("GPRMC,123519,A,6024.000,N,00518.000,E,5.0,0.0,010169,,") +
             line("GPRMC,123520,A,6024.001,N,00518.000,E,5.0,0.0,010169,,"),
         far,
         true,
         false,
         {2069, 1, 1, 12, 35, 20, 0}},
        {"year 70",
         line("GPRMC,123519,A,6024.000,N,00518.000,E,5.0,0.0,010170,,") +
             line("GPRMC,123520,A,6024.001,N,00518.000,E,5.0,0.0,010170,,"),
         far,
         true,
         false,
         {1970, 1, 1, 12, 35, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetNmeaInput();
        // Each row gets its own fake clock so one row's sets are not counted in the next; the
        // fixture's clock is put back after the loop.
        os::FakeClock fake;
        fake.setNow(c.now);
        fake.setSynchronised(c.synchronised);
        SetNavClock(&fake);
        SetClockFromGps(c.fromGps);
        ::testing::internal::CaptureStderr();
        feed(0, c.input);
        const std::string log = ::testing::internal::GetCapturedStderr();
        const std::vector<os::SystemTime> sets = fake.sets();
        // Year 0 in the expected time means no set at all: no entry and no log line.
        if (c.set.year == 0) {
            EXPECT_TRUE(sets.empty());
            EXPECT_EQ(log, "");
            continue;
        }
        ASSERT_EQ(sets.size(), 1u);
        const os::SystemTime& t = sets[0];
        EXPECT_EQ(std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds),
                  std::tie(c.set.year, c.set.month, c.set.day, c.set.hour, c.set.minute,
                           c.set.second, c.set.milliseconds));
        // The expected line gives the new time and the clock's time before the set, both in UTC
        // with milliseconds.
        char expected[160];
        std::snprintf(expected, sizeof expected,
                      "clock: set from the GPS fix to %04d-%02d-%02d %02d:%02d:%02d.%03d UTC (was "
                      "%04d-%02d-%02d %02d:%02d:%02d.%03d UTC)\n",
                      t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds,
                      c.now.year, c.now.month, c.now.day, c.now.hour, c.now.minute, c.now.second,
                      c.now.milliseconds);
        EXPECT_EQ(log, expected);
        // dateSet records in the shared record that the set happened.
        EXPECT_EQ(NavSnapshot().dateSet, 1);
    }
    SetNavClock(&clock);
}

// Once per run: after a set (or a refused try) later fixes leave the clock,
// however far it drifts or the GPS jumps.
TEST_F(NmeaInputTest, TheClockIsSetAtMostOncePerRun) {
    feed(0, line("GPRMC,123519,A,6024.000,N,00518.000,E,5.0,0.0,230394,,") +
                line("GPRMC,123520,A,6024.001,N,00518.000,E,5.0,0.0,230394,,"));
    ASSERT_EQ(clock.sets().size(), 1u);
    // The clock moves years away and the next RMC carries a new date, yet no second set follows.
    clock.setNow(os::SystemTime{2030, 1, 1, 0, 0, 0, 0});
    feed(0, line("GPRMC,123521,A,6024.002,N,00518.000,E,5.0,0.0,240394,,"));
    EXPECT_EQ(clock.sets().size(), 1u);
}

// ---- wind and courses --------------------------------------------------------

TEST_F(NmeaInputTest, RelativeWindIsCorrectedForTheVesselsMotion) {
    // Traced from the rows: at rest with heading 90 a relative 30 becomes 120, a true 30 becomes
    // 30 + 90 - 180 = -60, wrapped to 300, and heading 350 with relative 20 gives 370, wrapped to
    // 10. Abeam at 10 knots while making 10 knots gives 10 × √2 = 14.14 knots from 135, shown as
    // 7.27462 metres per second.
    struct Case {
        float heading, knots; // the vessel
        const char* sentence;
        float direction, speed;
    } cases[] = {
        {90, 0, "WIMWV,030.0,R,4.0,M,A", 120, 4},                     // at rest, turned east
        {90, 0, "WIMWV,030.0,T,4.0,M,A", 300, 4},                     // true: angle + heading - 180
        {0, 10, "WIMWV,090.0,R,10.0,N,A", 135, 7.27462},              // abeam while moving north
        {0, 10, "IIVWR,090.0,R,10.0,N,5.144,M,18.5,K", 135, 7.27462}, // the same from VWR
        {350, 0, "WIMWV,020.0,R,1.0,M,A", 10, 1},                     // over north
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        resetNmeaInput();
        set([&](NavShared& s) {
            // windHeading is the heading the wind is turned by, and speedOverGround the motion
            // taken out of a relative wind.
            s.windHeading = c.heading;
            s.nav.speedOverGround = c.knots;
        });
        feed(0, line(c.sentence));
        NavShared s = NavSnapshot();
        EXPECT_NEAR(s.nav.windDirection, c.direction, 1e-3);
        EXPECT_NEAR(s.nav.windSpeed, c.speed, 1e-4);
    }
}

// Depths outside 0 to 11,000 m and wind speeds outside 0 to 250 knots (in the
// sentence's unit) are garbled readings: they change nothing. Values up to the
// limits are taken.
TEST_F(NmeaInputTest, InstrumentValuesOutsidePhysicalLimitsChangeNothing) {
    // A sentinel no row expects as a real reading.
    constexpr float kept = -1; // the value before the sentence stays
    struct Case {
        const char* sentence;
        float depth, windSpeed; // metres, metres per second
    } cases[] = {
        {"SDDBT,32808398950000.0,f,10000000000000.0,M,5468066491600.0,F", kept, kept},
        {"SDDBT,0.0,f,11000.0,M,0.0,F", 11000, kept},
        {"SDDBT,0.0,f,11000.5,M,0.0,F", kept, kept},
        {"SDDBT,0.0,f,-2.0,M,0.0,F", kept, kept},
        {"SDDBS,36090.0,f,0.0,M,0.0,F", kept, kept}, // 11,000.2 m
        {"SDDBS,36080.0,f,0.0,M,0.0,F", 10997.184f, kept},
        {"SDDBS,0.0,f,0.0,M,6015.0,F", kept, kept}, // 11,000.2 m
        {"SDDPT,10999.0,0.5", 10999.5f, kept},
        {"SDDPT,10999.0,2.0", kept, kept},
        {"SDDPT,11001.0,-2.0", kept, kept},
        {"SDDPT,-1.0,0.0", kept, kept},
        {"SDDPT,0.5,-1.0", 0, kept}, // above the keel: 0, as ever
        {"WIMWV,030.0,T,999999.0,N,A", kept, kept},
        {"WIMWV,030.0,T,250.0,N,A", kept, 128.6f},
        {"WIMWV,030.0,T,251.0,N,A", kept, kept},
        {"WIMWV,030.0,T,463.0,K,A", kept, 128.6214f},
        {"WIMWV,030.0,T,464.0,K,A", kept, kept},
        {"WIMWV,030.0,T,128.6,M,A", kept, 128.6f},
        {"WIMWV,030.0,T,128.7,M,A", kept, kept},
        {"WIMWV,030.0,T,-3.0,M,A", kept, kept},
        {"IIVWR,090.0,R,0.0,N,128.7,M,0.0,K", kept, kept},
        {"IIVWR,090.0,R,0.0,N,-1.0,M,0.0,K", kept, kept},
    };
    // Traced from the rows: 36080 feet is 36080 × 0.3048 = 10997.184 m and is taken, while 36090
    // feet and 6015 fathoms are both 11000.2 m and refused. DPT adds its offset: 10999 + 0.5 is
    // taken, 10999 + 2 is refused, and 11001 - 2 is refused as well, so the depth field is limited
    // on its own and not only the sum. 250 knots is 128.6 m/s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        resetNmeaInput();
        set([](NavShared& s) {
            s.nav.depth = 12.5f;
            s.nav.windSpeed = 7;
            s.nav.windDirection = 45;
        });
        feed(0, line(c.sentence));
        const NavShared s = NavSnapshot();
        EXPECT_NEAR(s.nav.depth, c.depth == kept ? 12.5f : c.depth, 1e-3);
        EXPECT_NEAR(s.nav.windSpeed, c.windSpeed == kept ? 7 : c.windSpeed, 1e-3);
        // Wind direction is checked only when the speed was refused, since a taken MWV turns it.
        if (c.windSpeed == kept) {
            EXPECT_EQ(s.nav.windDirection, 45);
        }
    }
}

TEST_F(NmeaInputTest, MagneticCoursesTurnTrue) {
    struct Case {
        float course;
        bool alreadyTrue;
        int variation;
        float expected;
    } cases[] = {
        {10, false, 1, 11}, {359.5f, false, 1, 0.5f}, {0.5f, false, -1, 359.5f},
        {10, true, 1, 10},  {370, true, 0, 10},       {-5, true, 0, 355},
    };
    for (const Case& c : cases) {
        set([&](NavShared& s) { s.magneticVariation = c.variation; });
        EXPECT_FLOAT_EQ(MagneticToTrue(c.course, c.alreadyTrue), c.expected)
            << c.course << " " << c.alreadyTrue << " " << c.variation;
    }
}

TEST_F(NmeaInputTest, CoursesOutsideTheCircleBecomeZeroAndHeadingHoldRunsDown) {
    set([](NavShared& s) {
        // A seen GGA lets the VTGs be taken.
        s.ggaSeen = 1;
        s.nav.headingHold = 2;
    });
    // Course 400 lies outside the circle and reads as 0, and the heading hold drops from 2 to 1.
    feed(0, line("GPVTG,400.0,T,0.0,M,6.0,N,11.1,K"));
    NavShared s = NavSnapshot();
    EXPECT_EQ(s.nav.courseOverGround, 0);
    EXPECT_EQ(s.nav.headingHold, 1);
    // Sound VTGs keep running the hold down, reaching 0 after these two.
    feed(0, line("GPVTG,0.0,T,0.0,M,6.0,N,11.1,K") + line("GPVTG,0.0,T,0.0,M,6.0,N,11.1,K"));
    EXPECT_EQ(NavSnapshot().nav.headingHold, 0);
}

} // namespace
