#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kiro/core/detail/feature_impl.h"
#include "kiro/core/line.h"
#include "kiro/core/rectangle.h"
#include "kiro/features/artifact_provider/artifact_usage.h"
#include "kiro/features/artifact_provider/rectangle_area.h"

namespace kiro {
namespace features {
namespace detail {

/// Implementation interface of the artifact provider: virtual walls and tracks, rectangle areas,
/// map-discrepancy monitor areas. It reports the location provider's feature id (it has none of its own).
/// @ingroup api_artifacts
class ArtifactProviderImpl : public kiro::core::detail::FeatureImpl {
public:
    /// Releases the implementation.
    ~ArtifactProviderImpl() override;
    /// The feature's dotted id.
    /// @return "kiro.features.location_provider".
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// The features this one needs.
    /// @return Empty.
    std::vector<std::string> getDependencies() override;

    /// The controller's rectangle areas of one usage.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @return The areas with their ids, oriented rectangles in metres (map frame) and metadata.
    /*  6 */ virtual std::vector<artifact_provider::RectangleArea> getRectangleAreas(
        artifact_provider::ArtifactUsage usage) = 0;
    /// Adds one rectangle area to the list of `usage`.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param area The area: oriented rectangle (segment and half width in metres, map frame), id and
    ///     metadata.
    /// @return The controller's answer: true when it stored the area.
    /*  7 */ virtual bool addRectangleArea(artifact_provider::ArtifactUsage usage,
                                           const artifact_provider::RectangleArea& area) = 0;
    /// Adds rectangle areas to the list of `usage` in one request.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param areas The areas: oriented rectangles (segments and half widths in metres, map frame), ids and
    ///     metadata.
    /// @return The controller's answer: true when it stored the areas.
    /*  8 */ virtual bool addRectangleAreas(artifact_provider::ArtifactUsage usage,
                                            const std::vector<artifact_provider::RectangleArea>& areas) = 0;
    /// Removes the rectangle areas with the given ids from the list of `usage`.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param ids Ids of the entries to remove, as the controller assigned them (unknown ids are the
    ///     controller's affair).
    /// @return The controller's answer: true when it removed them.
    /*  9 */ virtual bool removeRectangleAreaByIds(artifact_provider::ArtifactUsage usage,
                                                   const std::vector<std::uint32_t>& ids) = 0;
    /// Removes every rectangle area of `usage`.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @return The controller's answer: true when the list is now empty.
    /* 10 */ virtual bool clearRectangleAreas(artifact_provider::ArtifactUsage usage) = 0;
    /// The controller's lines (virtual walls or tracks) of one usage.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @return The lines, end points in metres, map frame.
    /* 11 */ virtual std::vector<kiro::core::Line> getLines(artifact_provider::ArtifactUsage usage) = 0;
    /// Adds one line to the list of `usage`.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param line The line: two end points in metres, map frame, and its segment id.
    /// @return The controller's answer: true when it stored the line.
    /* 12 */ virtual bool addLine(artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) = 0;
    /// Adds lines to the list of `usage` in one request; the request is sent also for an empty list.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param lines The lines: end points in metres, map frame, each with its segment id (may be empty).
    /// @return The controller's answer: true when it stored the lines.
    /* 13 */ virtual bool addLines(artifact_provider::ArtifactUsage usage,
                                   const std::vector<kiro::core::Line>& lines) = 0;
    /// Removes the line with id `id` from the list of `usage`.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param id Id of the entry, as the controller assigned it.
    /// @return The controller's answer: true when it removed the line.
    /* 14 */ virtual bool removeLineById(artifact_provider::ArtifactUsage usage, std::uint32_t id) = 0;
    /// Removes every line of `usage`.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @return The controller's answer: true when the list is now empty.
    /* 15 */ virtual bool clearLines(artifact_provider::ArtifactUsage usage) = 0;
    /// Moves an existing line (named by its segment id) to the end points given.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param line The line: two end points in metres, map frame, and its segment id.
    /// @return The controller's answer: true when it moved the line.
    /* 16 */ virtual bool moveLine(artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) = 0;
    /// Moves existing lines (each named by its segment id) to the end points given.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param lines The lines: end points in metres, map frame, each with its segment id (may be empty).
    /// @return The controller's answer: true when it moved the lines.
    /* 17 */ virtual bool moveLines(artifact_provider::ArtifactUsage usage,
                                    const std::vector<kiro::core::Line>& lines) = 0;
    /// The areas in which the controller watches for differences between map and sensors.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The areas; position and size in metres, map frame.
    /* 18 */ virtual std::vector<kiro::core::RectangleF> getMapDiscrepancyMonitorAreas() = 0;
    /// Adds one map-discrepancy monitor area.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param area The area; position and size in metres, map frame.
    /// @return The controller's answer: true when it stored the area.
    /* 19 */ virtual bool addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area) = 0;
    /// Adds map-discrepancy monitor areas in one request.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param areas The areas; positions and sizes in metres, map frame (may be empty).
    /// @return The controller's answer: true when it stored the areas.
    /* 20 */ virtual bool addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) = 0;
    /// Removes the given map-discrepancy monitor areas (matched by the controller).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param areas The areas; positions and sizes in metres, map frame (may be empty).
    /// @return The controller's answer: true when it removed them.
    /* 21 */ virtual bool removeMapDiscrepancyMonitorAreas(
        const std::vector<kiro::core::RectangleF>& areas) = 0;
    /// Removes every map-discrepancy monitor area.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The controller's answer: true when none is left.
    /* 22 */ virtual bool clearMapDiscrepancyMonitorAreas() = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
