#pragma once

#include "kiro/core/pose.h"

namespace kiro {
namespace message {
namespace depth_camera {

/// Mounting and filter parameters of one depth camera, as kept in the robot configuration.
/// A default-constructed record holds the values used when a configuration key is absent.
/// @ingroup api_messages
struct DepthCameraTransformParameters {
    /// The defaults used when the configuration says nothing.
    DepthCameraTransformParameters() = default;
    /// Parameters from their values. Note the argument order differs from the field order.
    /// @param enableUseFilter Selects the flattening with these parameters.
    /// @param enableUseMorphologyFilter Opens the depth image with a 3 x 3 window before flattening.
    /// @param installationPose Camera pose on the robot (robot frame; metres, radians).
    /// @param inversion The camera is mounted upside down.
    /// @param minFilterHeight Lowest height of the points kept, in metres (negative: not given).
    /// @param maxFilterHeight Highest height of the points kept, in metres (negative: not given).
    DepthCameraTransformParameters(bool enableUseFilter, bool enableUseMorphologyFilter,
                                   const kiro::core::Pose& installationPose, bool inversion,
                                   float minFilterHeight, float maxFilterHeight)
        : enableUseFilter(enableUseFilter),
          enableUseMorphologyFilter(enableUseMorphologyFilter),
          installationPose(installationPose),
          minFilterHeight(minFilterHeight),
          maxFilterHeight(maxFilterHeight),
          inversion(inversion) {}

    /// Selects the flattening with these parameters ("enable_use_filter").
    bool enableUseFilter = false;
    /// Opens the depth image with a 3 x 3 window before flattening ("enable_use_morphology_filter").
    bool enableUseMorphologyFilter = true;
    /// Camera pose on the robot: z is the mounting height, pitch the downward tilt
    /// ("installation_pose").
    kiro::core::Pose installationPose;
    /// Lowest height of the points kept, in metres; negative means not given ("min_filter_height").
    float minFilterHeight = -1.0f;
    /// Highest height of the points kept, in metres; negative means not given ("max_filter_height").
    float maxFilterHeight = -1.0f;
    /// The camera is mounted upside down ("inversion").
    bool inversion = false;
};

}  // namespace depth_camera
}  // namespace message
}  // namespace kiro
