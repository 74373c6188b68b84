#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kiro/core/oriented_rectangle.h"
#include "kiro/features/artifact_provider/artifact_usage.h"

namespace kiro {
namespace features {
namespace artifact_provider {

/// A rectangle-area artifact: an oriented rectangle with an id, a usage and free-form metadata.
/// The default area has id 0, a zero rectangle, usage "maintenance area" and no metadata.
struct RectangleArea {
    std::uint32_t id = 0;
    kiro::core::OrientedRectangleF area;
    ArtifactUsage usage = ArtifactUsageMaintenanceArea;
    std::map<std::string, std::string> metadata;
};

}  // namespace artifact_provider
}  // namespace features
}  // namespace kiro
