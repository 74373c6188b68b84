#pragma once

#include <cstdint>

namespace kiro {
namespace features {
namespace artifact_provider {

/// What an artifact (line or rectangle area) is for; selects the controller's list the artifact
/// calls read and change. On the core platform it travels as its word ("virtual_wall", "virtual_track",
/// "schedule_area", "maintenance_area", "forbidden_area"); on the agent platform it picks the request's
/// path, and forbidden areas have none there. Any other value is refused with std::invalid_argument before
/// sending.
/// @ingroup api_artifacts
enum ArtifactUsage : std::int32_t {
    ArtifactUsageVirtualWall = 0,      ///< a line the robot must not cross
    ArtifactUsageVirtualTrack = 1,     ///< a line the robot follows (also filters the operational map)
    ArtifactUsageScheduleArea = 2,     ///< an area for scheduled work
    ArtifactUsageMaintenanceArea = 3,  ///< an area for maintenance (the default of RectangleArea)
    ArtifactUsageForbiddenArea = 4,    ///< an area the robot must not enter
};

}  // namespace artifact_provider
}  // namespace features
}  // namespace kiro
