#pragma once

namespace kiro {
namespace core {

/// Degrees to radians, computed in double precision and rounded to float.
float deg2rad(float degrees);

/// Radians to degrees: radians * 180 in float, then divided by pi in double precision.
float rad2deg(float radians);

}  // namespace core
}  // namespace kiro
