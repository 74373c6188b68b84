#pragma once
// Data records of the path finder: the eyeshot map, the costmap and the trajectories.
// Plain copyable values (the eyeshot map is a shared map handle).

#include <vector>

#include "kiro/core/location.h"
#include "kiro/core/pose.h"
#include "kiro/core/rectangle.h"
#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/robot_platforms/objects/detail/sparse_grid_map_2d.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {

struct EyeshotMapData {
    kiro::features::location_provider::BitmapMap eyeshotMap;  ///< empty handle by default
    kiro::core::Pose mapPose;
};

struct CostmapData {
    CostmapData() : costmap(0.05f, 0) {}
    kiro::robot_platforms::objects::detail::SparseGridMap2D<unsigned char> costmap;
    kiro::core::Pose pose;
    kiro::core::RectangleI validBoundary;
};

struct TrajectoryData {
    std::vector<kiro::core::Location> trajectories;
    std::vector<kiro::core::Location> bestTrajectory;
};

}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
