#pragma once

namespace kiro {
namespace core {

/// Degrees to radians, computed in double precision and rounded to float.
/// @param degrees The angle in degrees (any value; no wrapping).
/// @return The angle in radians.
/// @ingroup api_util
float deg2rad(float degrees);

/// Radians to degrees: radians * 180 in float, then divided by pi in double precision.
/// @param radians The angle in radians (any value; no wrapping).
/// @return The angle in degrees.
/// @ingroup api_util
float rad2deg(float radians);

}  // namespace core
}  // namespace kiro
