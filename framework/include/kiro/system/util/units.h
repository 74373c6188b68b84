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

/// A unit of configuration text; the comment of each value gives its accepted name (exact,
/// case-sensitive).
/// @ingroup api_config
enum Unit {
    /// Metre, "m" (base of length).
    UnitMeter = 0,
    /// "um".
    UnitMicrometer = 1,
    /// "mm".
    UnitMillimeter = 2,
    /// "cm".
    UnitCentimeter = 3,
    /// "dm".
    UnitDecimeter = 4,
    /// "km".
    UnitKilometer = 5,
    /// Thousandth of an inch, "mil".
    UnitMil = 6,
    /// "inch".
    UnitInch = 7,
    /// "foot".
    UnitFoot = 8,
    /// "mile".
    UnitMile = 9,
    /// Radian, "rad" (base of angle).
    UnitRadian = 10,
    /// "deg" or "degree".
    UnitDegree = 11,
    /// Pi radians, "pi".
    UnitPi = 12,
    /// Kilogram, "kg" (base of mass).
    UnitKilogram = 13,
    /// "ug".
    UnitMicrogram = 14,
    /// "mg".
    UnitMilligram = 15,
    /// "g".
    UnitGram = 16,
    /// "oz".
    UnitOunce = 17,
    /// "pound".
    UnitPound = 18,
    /// Second, "s" (base of time).
    UnitSecond = 19,
    /// "us".
    UnitMicrosecond = 20,
    /// "ms".
    UnitMillisecond = 21,
    /// "minute".
    UnitMinute = 22,
    /// "hour".
    UnitHour = 23,
    /// "day".
    UnitDay = 24,
    /// Ampere, "amp" (base of current).
    UnitAmpere = 25,
    /// "ua".
    UnitMicroampere = 26,
    /// "ma".
    UnitMilliampere = 27,
    /// Kelvin, "kelvin" (base of temperature).
    UnitKelvin = 28,
    /// "celsius": scale 1 to kelvin, no offset.
    UnitCelsius = 29,
    /// "fahrenheit": scale 5/9 to kelvin, no offset.
    UnitFahrenheit = 30,
    /// Mole, "mol".
    UnitMole = 31,
    /// Candela, "cd".
    UnitCandela = 32,
};

/// A rational factor numerator / denominator (no reduction, no invariant on the denominator).
/// @ingroup api_config
struct UnitFactor {
    /// The numerator.
    double numerator = 1.0;
    /// The denominator.
    double denominator = 1.0;

    /// The factor 1 / 1.
    UnitFactor() = default;
    /// A factor from its parts.
    /// @param num The numerator.
    /// @param den The denominator.
    UnitFactor(double num, double den) : numerator(num), denominator(den) {}

    /// The product of two factors.
    /// @param other The other factor.
    /// @return numerator * other.numerator / denominator * other.denominator.
    UnitFactor operator*(const UnitFactor& other) const {
        return UnitFactor(numerator * other.numerator, denominator * other.denominator);
    }
    /// The quotient of two factors.
    /// @param other The divisor.
    /// @return this * other.inverse().
    UnitFactor operator/(const UnitFactor& other) const { return *this * other.inverse(); }
    /// The reciprocal.
    /// @return denominator / numerator.
    UnitFactor inverse() const { return UnitFactor(denominator, numerator); }
    /// The factor's value.
    /// @return numerator / denominator (inf or NaN for a zero denominator).
    double value() const { return numerator / denominator; }
};

/// How many base units one `unit` is.
/// @param unit The unit (0 to 32).
/// @return The factor (e.g. 1 / 100 for UnitCentimeter).
/// @throws std::invalid_argument "invalid unit" outside 0..32.
/// @ingroup api_config
UnitFactor getConversion(Unit unit);

/// Looks up a unit name.
/// @param name The name (exact, case-sensitive, e.g. "cm", "deg").
/// @param[out] out The unit; set only on success.
/// @return True when `name` is an accepted unit name.
/// @ingroup api_config
bool parseUnit(const std::string& name, Unit& out);

/// Splits "<number> <unit>[*|/<unit>]..." into the number text and the units it multiplies and
/// divides by. Blanks may stand before a unit name and before '*' or '/' ("0.3 m/s", "5 m /s"), not
/// after '*' or '/' ("5 m / s" is refused). A unit name that follows blanks alone takes the operator
/// of the one before it: "5 m s" multiplies by s, "3 m/s s" divides by s twice.
/// @param text The text, e.g. "0.3 m/s".
/// @param[out] numberStr The number text; assigned only when the text holds a number.
/// @param[in,out] multiple_units The units multiplied by are appended.
/// @param[in,out] divide_units The units divided by are appended.
/// @return False when the text has another form or a unit name is unknown.
/// @ingroup api_config
bool parseValueWithUnit(const std::string& text, std::string& numberStr, std::vector<Unit>& multiple_units,
                        std::vector<Unit>& divide_units);

/// A value in base units.
/// @param value The number.
/// @param multiple_units Units the value is multiplied by.
/// @param divide_units Units the value is divided by.
/// @return `value` times every factor of `multiple_units`, divided by every factor of
/// `divide_units`, as float.
/// @ingroup api_config
float convertToBaseUnit(double value, const std::vector<Unit>& multiple_units,
                        const std::vector<Unit>& divide_units);

/// Parses a configuration value with units and converts it to the base unit ("5cm" gives 0.05,
/// "90deg" about 1.5708). Temperatures scale without offset: "20celsius" gives 20, not 293.15.
/// Empty or blank text reads as 0.
/// @param text The text.
/// @param[out] out The value in base units; unchanged on failure.
/// @return False when the text cannot be read or divides by a temperature.
/// @ingroup api_config
bool parseValueInBaseUnit(const std::string& text, float& out);

}  // namespace units
}  // namespace util
}  // namespace system
}  // namespace kiro
