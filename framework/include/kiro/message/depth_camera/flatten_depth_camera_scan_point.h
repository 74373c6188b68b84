#pragma once

#include <type_traits>

namespace kiro {
namespace message {
namespace depth_camera {

/// One point of a depth image flattened onto the floor plane. Published as raw bytes (16 per
/// point, in field order), so the layout is fixed.
/// @ingroup api_messages
struct FlattenDepthCameraScanPoint {
    /// Ground distance in metres; 0 for a direction that received no depth.
    float dist = 0.0f;
    /// Direction in radians, positive to the left.
    float angle = 0.0f;
    /// Height of the point above the floor, in metres.
    float height = 0.0f;
    /// Distance below which the camera cannot see an obstacle of that height, in metres.
    float safeDistance = 0.0f;
};

/// The older two-field form of a flattened point (8 bytes per point).
/// @ingroup api_messages
struct LegacyFlattenDepthCameraScanPoint {
    /// Ground distance, in metres.
    float dist = 0.0f;
    /// Direction, in radians, positive to the left.
    float angle = 0.0f;
};

static_assert(sizeof(FlattenDepthCameraScanPoint) == 16 &&
                  std::is_trivially_copyable<FlattenDepthCameraScanPoint>::value,
              "flattened points are published bytewise");
static_assert(sizeof(LegacyFlattenDepthCameraScanPoint) == 8 &&
                  std::is_trivially_copyable<LegacyFlattenDepthCameraScanPoint>::value,
              "legacy flattened points are published bytewise");

}  // namespace depth_camera
}  // namespace message
}  // namespace kiro
