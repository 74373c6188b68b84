#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kiro/core/oriented_rectangle.h"
#include "kiro/core/point.h"
#include "kiro/features/artifact_provider/artifact_usage.h"

namespace kiro {
namespace features {
namespace artifact_provider {

/// A rectangle-area artifact: an oriented rectangle with an id, a usage and free-form metadata.
/// The fields stay public, so an area can also be built field by field from the default.
/// @ingroup api_artifacts
struct RectangleArea {
    /// Id 0, a zero rectangle, usage "maintenance area" (not 0, "virtual wall"), no metadata.
    RectangleArea() = default;
    /// The given usage, rectangle and id; no metadata.
    /// @param areaUsage What the area is for.
    /// @param rectangle The area, in metres (map frame).
    /// @param areaId The controller's id of the area (0 for a new one).
    RectangleArea(ArtifactUsage areaUsage, const kiro::core::OrientedRectangleF& rectangle,
                  std::uint32_t areaId)
        : id(areaId), area(rectangle), usage(areaUsage) {}
    /// A new area (id 0, not yet stored on the controller) around the segment from `start` to `end`,
    /// `halfWidth` to each side (metres); no metadata.
    /// @param areaUsage What the area is for.
    /// @param start One end of the centre line, in metres (map frame).
    /// @param end The other end of the centre line, in metres (map frame).
    /// @param halfWidth Distance from the centre line to each long side, in metres.
    RectangleArea(ArtifactUsage areaUsage, const kiro::core::Point& start, const kiro::core::Point& end,
                  float halfWidth)
        : area(Eigen::Vector2f(start.x(), start.y()), Eigen::Vector2f(end.x(), end.y()), halfWidth),
          usage(areaUsage) {}

    std::uint32_t id = 0;  ///< The controller's id of the area (0 for an area not yet stored).
    /// The rectangle: a segment and a half width to each side, in metres, map frame.
    kiro::core::OrientedRectangleF area;
    ArtifactUsage usage = ArtifactUsageMaintenanceArea;  ///< What the area is for.
    /// Free-form key/value pairs stored with the area, sent and read as their bytes (GBK or any other).
    std::map<std::string, std::string> metadata;
};

}  // namespace artifact_provider
}  // namespace features
}  // namespace kiro
