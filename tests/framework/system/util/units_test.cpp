/*
 * Checks the unit helpers: parsing short unit names into Unit values, the exact numerator and
 * denominator that convert each unit to its base unit, UnitFactor arithmetic, and reading
 * value-with-unit text either into a base-unit float or into its number text plus lists of
 * multiplied and divided units. Refused input must leave every output argument as it was. Reading
 * the number must not depend on the process locale.
 */
#include "kiro/system/util/units.h"

#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace kiro::system::util::units;

TEST(Units, ConversionTable) {
    // Each row pairs a unit name with the enum value and the exact factor expected. Rows are in
    // enum order, so the index check below holds.
    struct Row {
        Unit unit;
        const char* name;
        double numerator;
        double denominator;
    };
    const Row rows[] = {
        {UnitMeter, "m", 1, 1},
        {UnitMicrometer, "um", 1, 1000000},
        {UnitMillimeter, "mm", 1, 1000},
        {UnitCentimeter, "cm", 1, 100},
        {UnitDecimeter, "dm", 1, 10},
        {UnitKilometer, "km", 1000, 1},
        {UnitMil, "mil", 254, 10000000},
        {UnitInch, "inch", 254, 10000},
        {UnitFoot, "foot", 3048, 10000},
        {UnitMile, "mile", 1609344, 1000},
        {UnitRadian, "rad", 1, 1},
        {UnitDegree, "degree", 174532925, 10000000000.0},
        {UnitDegree, "deg", 174532925, 10000000000.0},
        {UnitPi, "pi", 314159265359.0, 100000000000.0},
        {UnitKilogram, "kg", 1, 1},
        {UnitMicrogram, "ug", 1, 1000000000},
        {UnitMilligram, "mg", 1, 1000000},
        {UnitGram, "g", 1, 1000},
        {UnitOunce, "oz", 283495231, 10000000000.0},
        {UnitPound, "pound", 45359237, 100000000},
        {UnitSecond, "s", 1, 1},
        {UnitMicrosecond, "us", 1, 1000000},
        {UnitMillisecond, "ms", 1, 1000},
        {UnitMinute, "minute", 60, 1},
        {UnitHour, "hour", 3600, 1},
        {UnitDay, "day", 86400, 1},
        {UnitAmpere, "amp", 1, 1},
        {UnitMicroampere, "ua", 1, 1000000},
        {UnitMilliampere, "ma", 1, 1000},
        {UnitKelvin, "kelvin", 1, 1},
        {UnitCelsius, "celsius", 1, 1},
        {UnitFahrenheit, "fahrenheit", 5, 9},
        {UnitMole, "mol", 1, 1},
        {UnitCandela, "cd", 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Seeded with some value so the assertions compare what parseUnit wrote.
        Unit parsed = UnitCandela;
        ASSERT_TRUE(parseUnit(r.name, parsed));
        EXPECT_EQ(parsed, r.unit);
        const UnitFactor f = getConversion(r.unit);
        EXPECT_EQ(f.numerator, r.numerator);
        EXPECT_EQ(f.denominator, r.denominator);
        // Enum values follow row order, except that "deg" repeats UnitDegree at index 12. From
        // there on one is subtracted: "pi" at index 13 must be 12, and "cd" at index 33 must be
        // 32.
        EXPECT_EQ(static_cast<int>(r.unit), &r - rows - (&r - rows >= 12 ? 1 : 0));
    }
    // A failed parse must not touch the output. Names are case-sensitive, and only the short forms
    // in the table are accepted.
    Unit untouched = UnitGram;
    EXPECT_FALSE(parseUnit("M", untouched));
    EXPECT_FALSE(parseUnit("meter", untouched));
    EXPECT_EQ(untouched, UnitGram);
    try {
        // 33 is one past 32, the value of the last row's UnitCandela, so the lookup must throw.
        getConversion(static_cast<Unit>(33));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "invalid unit");
    }
}

TEST(Units, FactorArithmetic) {
    // a / b multiplies by the inverse of b: 3/4 divided by 5/7 gives 21/20.
    const UnitFactor a(3, 4), b(5, 7);
    EXPECT_EQ((a * b).numerator, 15);
    EXPECT_EQ((a * b).denominator, 28);
    EXPECT_EQ((a / b).numerator, 21);
    EXPECT_EQ((a / b).denominator, 20);
    EXPECT_EQ(a.inverse().numerator, 4);
    EXPECT_DOUBLE_EQ(a.value(), 0.75);
}

TEST(Units, ParsedValuesInBaseUnits) {
    struct Case {
        const char* text;
        float expected;
    };
    // The expected values use only the table factors. Temperatures are scaled without any offset,
    // so 20 celsius stays 20 and 10 fahrenheit becomes 10*5/9. In "3 m/s s" the blank-separated
    // unit repeats the previous operator, giving m/s/s with factor 1. Empty or blank text gives 0.
    const Case cases[] = {
        {"5cm", 0.05f},
        {"90deg", static_cast<float>(90.0 * 174532925 / 10000000000.0)},
        {"3 km/hour", static_cast<float>(3.0 * 1000 / 3600)},
        {"2 kg", 2.0f},
        {"500g", 0.5f},
        {"1 pound", 0.45359237f},
        {"-5 mm", -0.005f},
        {"+.5m", 0.5f},
        {"7", 7.0f},
        {"20celsius", 20.0f},
        {"10 fahrenheit", static_cast<float>(10.0 * 5 / 9)},
        {"3 m/s s", 3.0f},
        {"5 m /s", 5.0f},
        {"2 m/s*s", 2.0f},
        {"1.25 inch", static_cast<float>(1.25 * 254 / 10000)},
        {"", 0.0f},
        {"   ", 0.0f},
        {"4.", 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case yields this value, so an output left unwritten fails the check.
        float out = -1234.0f;
        ASSERT_TRUE(parseValueInBaseUnit(c.text, out));
        EXPECT_FLOAT_EQ(out, c.expected);
    }
}

TEST(Units, RefusedTextsLeaveOutputUnchanged) {
    // "5 m / s" is refused although "5 m /s" is accepted: a blank may come before an operator but
    // not after it. Exponents, a trailing operator, dividing by a temperature unit, and the
    // non-ASCII micro sign are refused too.
    const char* refused[] = {
        "5 meters",       "m5",          "5m2", "1.2.3", "-", "5 m / s", "1e3m", "1 m/celsius",
        "2 m/fahrenheit", "5 \xc2\xb5m", "+-5", "5 m*",  ".", "5 M"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        float out = 42.0f;
        EXPECT_FALSE(parseValueInBaseUnit(text, out));
        EXPECT_EQ(out, 42.0f);
    }
}

TEST(Units, SplittingKeepsNumberTextAndUnitLists) {
    std::string number = "keep";
    std::vector<Unit> mul, div;
    // This form splits the text without converting it: number text, multiplied units and divided
    // units.
    ASSERT_TRUE(parseValueWithUnit("12.5 kg*m/s/s", number, mul, div));
    EXPECT_EQ(number, "12.5");
    EXPECT_EQ(mul, (std::vector<Unit>{UnitKilogram, UnitMeter}));
    EXPECT_EQ(div, (std::vector<Unit>{UnitSecond, UnitSecond}));
    // A unit after a blank keeps the operator before it.
    for (const char* text : {"3 m s", "3 m/s s"}) {
        SCOPED_TRACE(text);
        std::vector<Unit> m1, d1;
        ASSERT_TRUE(parseValueWithUnit(text, number, m1, d1));
        // Index 3 is the character right after "3 m", which tells the two inputs apart.
        const bool divides = text[3] == '/';
        EXPECT_EQ(m1, divides ? std::vector<Unit>{UnitMeter} : (std::vector<Unit>{UnitMeter, UnitSecond}));
        EXPECT_EQ(d1, divides ? (std::vector<Unit>{UnitSecond, UnitSecond}) : std::vector<Unit>{});
    }
    std::string untouched = "keep";
    std::vector<Unit> m2, d2;
    // Blank text succeeds but writes no number text.
    ASSERT_TRUE(parseValueWithUnit("  ", untouched, m2, d2));
    EXPECT_EQ(untouched, "keep");
    // 2 km per minute in base units: 2 * 1000 / 60.
    EXPECT_FLOAT_EQ(convertToBaseUnit(2.0, {UnitKilometer}, {UnitMinute}), static_cast<float>(2000.0 / 60));
}

TEST(Units, NumberTextIgnoresTheProcessLocale) {
    // A locale with a decimal comma must not change how "1.5" reads.
    const char* chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Falls back to a second decimal-comma locale; if neither exists the test is skipped below.
    if (chosen == nullptr) chosen = std::setlocale(LC_ALL, "fr_FR.UTF-8");
    float out = 0;
    const bool ok = parseValueInBaseUnit("1.5 m", out);
    // The locale is restored before the possible skip, so later tests never run under a comma
    // locale.
    std::setlocale(LC_ALL, "C");
    if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(out, 1.5f);
}
