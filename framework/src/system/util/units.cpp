/*
 * Turns text such as "2.5 mm/s" into a number scaled to base units. parseValueWithUnit splits the
 * text into a number string and two lists of units, one multiplied and one divided, using a
 * byte-by-byte state machine. parseUnit resolves each name through kNames, and getConversion reads
 * that unit's factor from kFactors by the enum's numeric value, so kFactors must follow the Unit
 * enum order. parseValueInBaseUnit runs these steps in order and narrows the result to float.
 */
#include "kiro/system/util/units.h"

#include <cstring>
#include <stdexcept>

#include "kiro/system/util/string_utils.h"

namespace kiro {
namespace system {
namespace util {
namespace units {

namespace {

// Several names may share one unit, as "degree" and "deg" do.
struct UnitEntry {
    const char* name;
    Unit unit;
};

// Lookup scans this table in order and compares names exactly, with case, so "MM" or "Kg" match
// nothing.
const UnitEntry kNames[] = {
    {"m", UnitMeter},         {"um", UnitMicrometer},
    {"mm", UnitMillimeter},   {"cm", UnitCentimeter},
    {"dm", UnitDecimeter},    {"km", UnitKilometer},
    {"mil", UnitMil},         {"inch", UnitInch},
    {"foot", UnitFoot},       {"mile", UnitMile},
    {"rad", UnitRadian},      {"degree", UnitDegree},
    {"deg", UnitDegree},      {"pi", UnitPi},
    {"kg", UnitKilogram},     {"ug", UnitMicrogram},
    {"mg", UnitMilligram},    {"g", UnitGram},
    {"oz", UnitOunce},        {"pound", UnitPound},
    {"s", UnitSecond},        {"us", UnitMicrosecond},
    {"ms", UnitMillisecond},  {"minute", UnitMinute},
    {"hour", UnitHour},       {"day", UnitDay},
    {"amp", UnitAmpere},      {"ua", UnitMicroampere},
    {"ma", UnitMilliampere},  {"kelvin", UnitKelvin},
    {"celsius", UnitCelsius}, {"fahrenheit", UnitFahrenheit},
    {"mol", UnitMole},        {"cd", UnitCandela},
};

// Indexed by Unit.
const UnitFactor kFactors[] = {
    {1, 1},                            // m
    {1, 1000000},                      // um
    {1, 1000},                         // mm
    {1, 100},                          // cm
    {1, 10},                           // dm
    {1000, 1},                         // km
    {254, 10000000},                   // mil
    {254, 10000},                      // inch
    {3048, 10000},                     // foot
    {1609344, 1000},                   // mile
    {1, 1},                            // rad
    {174532925, 10000000000.0},        // degree
    {314159265359.0, 100000000000.0},  // pi
    {1, 1},                            // kg
    {1, 1000000000},                   // ug
    {1, 1000000},                      // mg
    {1, 1000},                         // g
    {283495231, 10000000000.0},        // oz
    {45359237, 100000000},             // pound
    {1, 1},                            // s
    {1, 1000000},                      // us
    {1, 1000},                         // ms
    {60, 1},                           // minute
    {3600, 1},                         // hour
    {86400, 1},                        // day
    {1, 1},                            // amp
    {1, 1000000},                      // ua
    {1, 1000},                         // ma
    {1, 1},                            // kelvin
    {1, 1},                            // celsius
    {5, 9},                            // fahrenheit
    {1, 1},                            // mol
    {1, 1},                            // cd
};

// Byte classes of the "C" locale, independent of the process locale; bytes above 127 are none.
bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isSpace(unsigned char c) {
    // The range '\t' to '\r' covers tab, newline, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// An unknown or empty name fails the whole parse. The unit goes to the divide list when the last
// operator seen was '/'.
bool appendUnit(const std::string& name, bool multiply, std::vector<Unit>& multiple,
                std::vector<Unit>& divide) {
    Unit unit;
    if (!parseUnit(name, unit)) return false;
    (multiply ? multiple : divide).push_back(unit);
    return true;
}

}  // namespace

UnitFactor getConversion(Unit unit) {
    const auto index = static_cast<unsigned>(unit);
    // A Unit value past the end of kFactors throws instead of reading outside the array.
    if (index >= sizeof(kFactors) / sizeof(kFactors[0])) throw std::invalid_argument("invalid unit");
    return kFactors[index];
}

// On no match, out is left unchanged.
bool parseUnit(const std::string& name, Unit& out) {
    for (const UnitEntry& entry : kNames) {
        if (name == entry.name) {
            out = entry.unit;
            return true;
        }
    }
    return false;
}

bool parseValueWithUnit(const std::string& text, std::string& numberStr, std::vector<Unit>& multiple_units,
                        std::vector<Unit>& divide_units) {
    // The states are: 0, before the number; 1, sign or integer digits; 2, after the decimal point;
    // 3, between unit tokens; 4, inside a unit name.
    int state = 0;
    std::size_t start = 0;
    // This stays false after a '/' until a '*' appears, so in "3 m/s kg" both s and kg are
    // divided.
    bool multiply = true;
    std::size_t i = 0;
    // Trace of "2.5 mm/s". The number ends at the space and numberStr becomes "2.5". "mm" ends at
    // '/' and is multiplied. The '/' is read again in state 3, which turns multiply off, and "s"
    // is divided at the end of the text.
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (state) {
            case 0:
                if (isDigit(c) || c == '-' || c == '+') {
                    start = i;
                    state = 1;
                } else if (c == '.') {
                    start = i;
                    state = 2;
                } else if (!isSpace(c)) {
                    return false;
                }
                ++i;
                break;
            case 1:
                if (c == '.') {
                    state = 2;
                    ++i;
                    break;
                }
                if (isDigit(c)) {
                    ++i;
                    break;
                }
                // In "5m" the number ends at 'm', which state 3 then takes as the start of a unit
                // name.
                numberStr = text.substr(start, i - start);
                state = 3;  // this byte again, in state 3
                break;
            case 2:
                if (isDigit(c)) {
                    ++i;
                } else {
                    numberStr = text.substr(start, i - start);
                    state = 3;  // this byte again, in state 3
                }
                break;
            case 3:
                if (isLetter(c)) {
                    start = i;
                    state = 4;
                } else if (c == '/' || c == '*') {
                    start = i + 1;
                    multiply = c == '*';
                    state = 4;
                } else if (!isSpace(c)) {
                    return false;
                }
                ++i;
                break;
            default:  // 4: unit name
                if (isSpace(c) || c == '/' || c == '*') {
                    if (!appendUnit(text.substr(start, i - start), multiply, multiple_units, divide_units))
                        return false;
                    state = 3;
                    if (isSpace(c)) ++i;  // '/' and '*' are examined again in state 3
                } else if (isDigit(c)) {
                    // A digit inside a unit name fails the parse, so "m2" is refused.
                    return false;
                } else {
                    ++i;
                }
                break;
        }
    }
    // A trailing operator, as in "5/", leaves start at the end of the text. The empty name then
    // fails the lookup.
    if (state == 4) {
        if (!appendUnit(text.substr(start), multiply, multiple_units, divide_units)) return false;
    } else if (state == 1 || state == 2) {
        // A bare sign such as "-" is stored here as the number string and is left for parseNumber
        // to judge. Empty or all-space text returns true and leaves numberStr untouched.
        numberStr = text.substr(start);
    }
    return true;
}

float convertToBaseUnit(double value, const std::vector<Unit>& multiple_units,
                        const std::vector<Unit>& divide_units) {
    // The input value starts as a ratio over 1. Each multiplied unit's factor is then applied, and
    // each divided unit's factor is divided out. For 2.5 mm/s that is 2.5 times mm's {1,1000},
    // then divided by s's {1,1}.
    UnitFactor factor(value, 1);
    for (Unit unit : multiple_units) factor = factor * getConversion(unit);
    for (Unit unit : divide_units) factor = factor / getConversion(unit);
    return static_cast<float>(factor.value());
}

bool parseValueInBaseUnit(const std::string& text, float& out) {
    std::string numberStr;
    std::vector<Unit> multiple;
    std::vector<Unit> divide;
    // If any step fails, out keeps its previous value.
    if (!parseValueWithUnit(text, numberStr, multiple, divide)) return false;
    double number = 0.0;
    if (!parseNumber(numberStr, number)) return false;  // locale-independent
    for (Unit unit : divide) {
        // Celsius or Fahrenheit in a denominator, as in "5 m/celsius", is refused.
        if (unit == UnitCelsius || unit == UnitFahrenheit) return false;
    }
    out = convertToBaseUnit(number, multiple, divide);
    return true;
}

}  // namespace units
}  // namespace util
}  // namespace system
}  // namespace kiro
