#pragma once

#include "kiro/core/pose.h"
#include "kiro/features/location_provider/bitmap_map.h"

namespace kiro {
namespace features {
namespace motion_planner {

/// The map argument of a path search run on the controller: the map the robot sees around it, that
/// map's pose and whether the map was updated. Plain copyable value (the map is a shared handle).
/// @ingroup api_motion
struct RemotePathFinderResource {
    /// The grid map of the robot's surroundings to plan on.
    kiro::features::location_provider::BitmapMap eyeshotMap;
    kiro::core::Pose eyeshotMapPose;  ///< Pose of that map's origin: metres and radians, map frame.
    bool mapIsUpdate = false;         ///< True when the map changed since the last search.
};

}  // namespace motion_planner
}  // namespace features
}  // namespace kiro
