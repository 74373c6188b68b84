#pragma once

// Physical units in configuration text ("5cm", "90deg", "0.3 m/s") and their conversion to base
// units (metre, radian, kilogram, second, ampere, kelvin, mole, candela). Temperatures convert by
// scale only (no offset). Number text is read independently of the process locale.

#include <string>
#include <vector>

namespace kiro {
namespace system {
namespace util {
namespace units {

enum Unit {
    UnitMeter = 0,
    UnitMicrometer = 1,
    UnitMillimeter = 2,
    UnitCentimeter = 3,
    UnitDecimeter = 4,
    UnitKilometer = 5,
    UnitMil = 6,
    UnitInch = 7,
    UnitFoot = 8,
    UnitMile = 9,
    UnitRadian = 10,
    UnitDegree = 11,
    UnitPi = 12,
    UnitKilogram = 13,
    UnitMicrogram = 14,
    UnitMilligram = 15,
    UnitGram = 16,
    UnitOunce = 17,
    UnitPound = 18,
    UnitSecond = 19,
    UnitMicrosecond = 20,
    UnitMillisecond = 21,
    UnitMinute = 22,
    UnitHour = 23,
    UnitDay = 24,
    UnitAmpere = 25,
    UnitMicroampere = 26,
    UnitMilliampere = 27,
    UnitKelvin = 28,
    UnitCelsius = 29,
    UnitFahrenheit = 30,
    UnitMole = 31,
    UnitCandela = 32,
};

/// A rational factor numerator / denominator (no reduction, no invariant on the denominator).
struct UnitFactor {
    double numerator = 1.0;
    double denominator = 1.0;

    UnitFactor() = default;
    UnitFactor(double num, double den) : numerator(num), denominator(den) {}

    UnitFactor operator*(const UnitFactor& other) const {
        return UnitFactor(numerator * other.numerator, denominator * other.denominator);
    }
    UnitFactor operator/(const UnitFactor& other) const { return *this * other.inverse(); }
    UnitFactor inverse() const { return UnitFactor(denominator, numerator); }
    double value() const { return numerator / denominator; }
};

/// Base units in one `unit`. Throws std::invalid_argument "invalid unit" outside 0..32.
UnitFactor getConversion(Unit unit);

/// True and sets `out` when `name` is an accepted unit name (exact, case-sensitive).
bool parseUnit(const std::string& name, Unit& out);

/// Splits "<number> <unit>[*|/<unit>]..." into the number text and the units it multiplies and
/// divides by (appended to the vectors). False when the text has another form or a unit name is
/// unknown. `numberStr` is assigned only when the text holds a number.
bool parseValueWithUnit(const std::string& text, std::string& numberStr, std::vector<Unit>& multiple_units,
                        std::vector<Unit>& divide_units);

/// `value` times every factor of `multiple_units`, divided by every factor of `divide_units`.
float convertToBaseUnit(double value, const std::vector<Unit>& multiple_units,
                        const std::vector<Unit>& divide_units);

/// Parses the text and converts it to the base unit. False, leaving `out` unchanged, when the text
/// cannot be read or divides by a temperature. Empty or blank text reads as 0.
bool parseValueInBaseUnit(const std::string& text, float& out);

}  // namespace units
}  // namespace util
}  // namespace system
}  // namespace kiro
