#pragma once

#include <cstdint>

namespace kiro {
namespace features {
namespace artifact_provider {

/// What an artifact (line or rectangle area) is for; stored as a 32-bit number.
enum ArtifactUsage : std::int32_t {
    ArtifactUsageVirtualWall = 0,
    ArtifactUsageVirtualTrack = 1,
    ArtifactUsageScheduleArea = 2,
    ArtifactUsageMaintenanceArea = 3,
    ArtifactUsageForbiddenArea = 4,
};

}  // namespace artifact_provider
}  // namespace features
}  // namespace kiro
