/*
 * Tests depth-unit helpers: conversions at 0.3048 m per foot and 1.829 m per fathom, splitting a
 * value into a signed whole and part, and readers that turn chart fathom fractions into metres.
 * Fractions a reader does not know are either passed to the trace hook, which record appends to
 * traced, or thrown as a const char* message; the tests install and remove the hook around these
 * calls.
 */
#include "util/depthUnits.h"
#include "util/reportError.h"
#include "os/tests/ScopedLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <string>

namespace {

// Positive metres come back on half-fathom steps: 10 m is 5.47 fathoms but 5.5 is expected, and 1
// m is 0.547 but 0.5 is expected, while -1 m is expected unrounded; perGravity(19.6) = 2 fits a
// division by 9.8.
TEST(DepthUnits, ConversionsUseTheChartFactors) {
    EXPECT_DOUBLE_EQ(fathomsToMetres(10), 18.29);
    EXPECT_DOUBLE_EQ(feetToMetres(10), 3.048);
    EXPECT_NEAR(metresToFeet(feetToMetres(123.4)), 123.4, 1e-12);
    EXPECT_DOUBLE_EQ(perGravity(19.6), 2.0);
    const struct {
        double metres, fathoms;
    } cases[] = {
        {18.29, 10.0}, {1.0, 0.5}, {10.0, 5.5}, {0.0, 0.0}, {-1.0, -1.0 / 1.829},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(metresToFathoms(c.metres), c.fathoms) << c.metres;
}

// Values round to the nearest tenth, with both parts carrying the sign: 2.96 becomes 3 and 0
// tenths, and -0.25 becomes 0 whole and -3 tenths, so only the tenths show the sign. 1e12 clamps
// to INT_MAX, and NaN gives zeros and is not negative; the 99 presets show that every output is
// written.
TEST(DepthUnits, SplitsCarryTheSignAndNeverShowTenTenths) {
    const struct {
        double v;
        int whole, tenths, negative;
    } tenths[] = {
        {2.34, 2, 3, 0},   {2.35, 2, 4, 0}, {2.96, 3, 0, 0},       {-2.96, -3, 0, 1},
        {-0.25, 0, -3, 1}, {0.0, 0, 0, 0},  {1e12, INT_MAX, 0, 0}, {NAN, 0, 0, 0},
    };
    for (const auto& c : tenths) {
        int w = 99, t = 99;
        EXPECT_EQ(splitTenths(c.v, &w, &t), c.negative) << c.v;
        EXPECT_EQ(w, c.whole) << c.v;
        EXPECT_EQ(t, c.tenths) << c.v;
    }
    // 0.99 feet is 11.88 inches, which rounds to 12 and carries to 1 foot 0; a fathom splits into
    // six feet, so 5.5 is 5 fathoms 3 feet.
    const struct {
        double v;
        int units, parts, negative;
    } feetInches[] = {
        {1.5, 1, 6, 0}, {0.99, 1, 0, 0}, {2.0, 2, 0, 0}, {-1.0, -1, 0, 1}, {-1.5, -1, -6, 1},
    };
    for (const auto& c : feetInches) {
        int feet = 99, inches = 99;
        EXPECT_EQ(splitFeetInches(c.v, &feet, &inches), c.negative) << c.v;
        EXPECT_EQ(feet, c.units) << c.v;
        EXPECT_EQ(inches, c.parts) << c.v;
    }
    const struct {
        double v;
        int units, parts, negative;
    } fathomsFeet[] = {
        {5.5, 5, 3, 0}, {0.5, 0, 3, 0}, {1.0, 1, 0, 0}, {-1.0, -1, 0, 1}, {-2.5, -2, -3, 1},
    };
    for (const auto& c : fathomsFeet) {
        int fathoms = 99, feet = 99;
        EXPECT_EQ(splitFathomsFeet(c.v, &fathoms, &feet), c.negative) << c.v;
        EXPECT_EQ(fathoms, c.units) << c.v;
        EXPECT_EQ(feet, c.parts) << c.v;
    }
}

// traced keeps every hooked text, so comparing it whole catches both missing and extra messages.
std::string traced;
void record(const char* text) {
    traced += text;
}

// fathomFractionToMetres reads .5 as 3 feet, and traces 2.25 while taking it as plain fathoms.
// fathomFeetToMetres reads the tenths digit as feet, so 5.3 is 5 fathoms 3 feet; it still reads
// 4.1 passed through float as 1 foot, and traces 7 feet while dropping them.
TEST(DepthUnits, FathomReadersDecodeChartFractions) {
    setTraceMessageHook(&record);
    const struct {
        double (*read)(double);
        double v, metres;
        const char* trace;
    } cases[] = {
        {fathomFractionToMetres, 2.5, 2 * 1.829 + 3 * 0.3048, ""},
        {fathomFractionToMetres, 7.0, 7 * 1.829, ""},
        {fathomFractionToMetres, -0.5, -3 * 0.3048, ""},
        {fathomFractionToMetres, 2.25, 2.25 * 1.829, "Unknow fathhom value 2.250000.\n"},
        {fathomFeetToMetres, 5.3, 5 * 1.829 + 3 * 0.3048, ""},
        {fathomFeetToMetres, static_cast<float>(4.1), 4 * 1.829 + 0.3048, ""},
        {fathomFeetToMetres, -1.2, -(1.829 + 2 * 0.3048), ""},
        {fathomFeetToMetres, 5.7, 5 * 1.829, "Unknow feet/fath value 5.700000.\n"},
    };
    for (const auto& c : cases) {
        traced.clear();
        EXPECT_NEAR(c.read(c.v), c.metres, 1e-9) << c.v;
        EXPECT_EQ(traced, c.trace) << c.v;
    }
    traced.clear();
    EXPECT_NEAR(fathomsAndFeetToMetres(3, 4), 3 * 1.829 + 4 * 0.3048, 1e-9);
    EXPECT_EQ(traced, "");
    EXPECT_NEAR(fathomsAndFeetToMetres(3, 6), 3 * 1.829, 1e-9);
    EXPECT_EQ(traced, "Unknow feet value 6.000000.\n");
    setTraceMessageHook(nullptr);

    // With the hook already removed, the two-digit fraction 5.25 is thrown rather than traced.
    try {
        fathomFeetToMetres(5.25);
        FAIL() << "an off-step fraction was accepted";
    } catch (const char* text) {
        EXPECT_STREQ(text, "ERROR: Unknow Decimal fathom value found 5.250000.\n");
    }
}

// The value in the texts does not follow the process locale.
TEST(DepthUnits, FathomReaderTextsIgnoreADecimalCommaLocale) {
    const ostest::ScopedLocale comma({"nb_NO.UTF-8", "de_DE.UTF-8"});
    ASSERT_TRUE(comma) << "no decimal-comma locale installed (package locales-all)";

    setTraceMessageHook(&record);
    traced.clear();
    fathomFractionToMetres(2.25);
    EXPECT_EQ(traced, "Unknow fathhom value 2.250000.\n");
    setTraceMessageHook(nullptr);
    try {
        fathomFeetToMetres(-5.25);
        ADD_FAILURE() << "an off-step fraction was accepted";
    } catch (const char* text) {
        EXPECT_STREQ(text, "ERROR: Unknow Decimal fathom value found -5.250000.\n");
    }
}

} // namespace
