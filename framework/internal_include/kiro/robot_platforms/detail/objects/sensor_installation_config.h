#pragma once

#include "kiro/core/pose.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {

/// Installation record of a depth-camera sensor in the robot configuration.
struct SensorInstallationConfig {
    SensorInstallationConfig() {}
    /// Note the argument order: inversion comes before the two heights.
    SensorInstallationConfig(bool enableUseFilter, bool enableUseMorphologyFilter,
                             const kiro::core::Pose& installationPose, bool inversionFlag,
                             float minFilterHeight, float maxFilterHeight)
        : enable_use_filter(enableUseFilter),
          enable_use_morphology_filter(enableUseMorphologyFilter),
          installation_pose(installationPose),
          min_filter_height(minFilterHeight),
          max_filter_height(maxFilterHeight),
          inversion(inversionFlag) {}

    bool enable_use_filter = false;
    bool enable_use_morphology_filter = false;
    kiro::core::Pose installation_pose;
    float min_filter_height = 0.0f;
    float max_filter_height = 0.0f;
    bool inversion = false;
};

}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
