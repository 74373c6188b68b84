#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/core/feature.h"
#include "kiro/core/line.h"
#include "kiro/core/rectangle.h"
#include "kiro/features/artifact_provider/artifact_usage.h"
#include "kiro/features/artifact_provider/rectangle_area.h"

namespace kiro {
namespace features {
namespace detail {
class ArtifactProviderImpl;
}  // namespace detail

/// The artifact provider feature: virtual walls and tracks (lines), rectangle areas (schedule,
/// maintenance, forbidden) and map-discrepancy monitor areas. The wall operations are the line
/// operations with usage 0 (virtual wall). The agent platform has no list of forbidden areas: the calls
/// that take a usage refuse usage 4 there with std::invalid_argument("usage") before sending.
///
/// Copies share one implementation; exceptions of the implementation pass unchanged (30000 ms per
/// controller request); a handle without an artifact provider implementation throws
/// kiro::core::EmptyHandleException.
///
/// Threads: every call blocks the calling thread until the controller's reply (any thread may call,
/// several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
/// @threadsafety Safe to call from several threads at once; copies may live on different threads.
/// @ingroup api_artifacts
class ArtifactProvider : public kiro::core::Feature {
public:
    /// An empty handle: every operation throws kiro::core::EmptyHandleException.
    ArtifactProvider();
    /// Views a feature handle as ArtifactProvider; shares its implementation, whatever its kind (operations
    /// throw kiro::core::EmptyHandleException when it is not an artifact provider).
    /// @param feature The feature handle, e.g. from RobotPlatform::getFeature.
    ArtifactProvider(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    /// Copies the handle; both share one implementation.
    /// @param other The handle to copy.
    ArtifactProvider(const ArtifactProvider& other);
    /// Wraps an implementation (platforms make these; applications get handles from the platform).
    /// @param impl The implementation; an empty pointer gives an empty handle.
    explicit ArtifactProvider(boost::shared_ptr<detail::ArtifactProviderImpl> impl);
    /// Makes this handle share `other`'s implementation.
    /// @param other The handle to copy.
    /// @return This handle.
    ArtifactProvider& operator=(const ArtifactProvider& other);
    /// Releases the handle; the implementation goes with its last holder.
    ~ArtifactProvider();

    /// The controller's rectangle areas of one usage.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @return The areas with their ids, oriented rectangles in metres (map frame) and metadata.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<artifact_provider::RectangleArea> getRectangleAreas(
        artifact_provider::ArtifactUsage usage) const;
    /// Adds one rectangle area to the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param area The area: oriented rectangle (segment and half width in metres, map frame), id and
    ///     metadata.
    /// @return The controller's answer: true when it stored the area.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addRectangleArea(artifact_provider::ArtifactUsage usage,
                          const artifact_provider::RectangleArea& area) const;
    /// Adds rectangle areas to the list of `usage` in one request.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param areas The areas: oriented rectangles (segments and half widths in metres, map frame), ids and
    ///     metadata.
    /// @return The controller's answer: true when it stored the areas.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addRectangleAreas(artifact_provider::ArtifactUsage usage,
                           const std::vector<artifact_provider::RectangleArea>& areas) const;
    /// Removes the rectangle areas with the given ids from the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param ids Ids of the entries to remove, as the controller assigned them (unknown ids are the
    ///     controller's affair).
    /// @return The controller's answer: true when it removed them.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool removeRectangleAreaByIds(artifact_provider::ArtifactUsage usage,
                                  const std::vector<std::uint32_t>& ids) const;
    /// Removes every rectangle area of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @return The controller's answer: true when the list is now empty.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearRectangleAreas(artifact_provider::ArtifactUsage usage) const;
    /// The controller's lines (virtual walls or tracks) of one usage.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @return The lines, end points in metres, map frame.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::core::Line> getLines(artifact_provider::ArtifactUsage usage) const;
    /// Adds one line to the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param line The line: two end points in metres, map frame, and its segment id.
    /// @return The controller's answer: true when it stored the line.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addLine(artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const;
    /// Adds lines to the list of `usage` in one request; the request is sent also for an empty list.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param lines The lines: end points in metres, map frame, each with its segment id (may be empty).
    /// @return The controller's answer: true when it stored the lines.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addLines(artifact_provider::ArtifactUsage usage, const std::vector<kiro::core::Line>& lines) const;
    /// Removes the line with id `id` from the list of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param id Id of the entry, as the controller assigned it.
    /// @return The controller's answer: true when it removed the line.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool removeLineById(artifact_provider::ArtifactUsage usage, std::uint32_t id) const;
    /// Removes every line of `usage`.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @return The controller's answer: true when the list is now empty.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearLines(artifact_provider::ArtifactUsage usage) const;
    /// Moves an existing line (named by its segment id) to the end points given.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param line The line: two end points in metres, map frame, and its segment id.
    /// @return The controller's answer: true when it moved the line.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool moveLine(artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const;
    /// Moves existing lines (each named by its segment id) to the end points given.
    /// @param usage Which list: virtual walls (0), virtual tracks (1), schedule (2), maintenance (3) or
    ///     forbidden (4) areas. The core platform takes all five; the agent platform takes 0 to 3 only.
    /// @param lines The lines: end points in metres, map frame, each with its segment id (may be empty).
    /// @return The controller's answer: true when it moved the lines.
    /// @throws std::invalid_argument before anything is sent when the platform does not take `usage`: on the
    ///     agent platform forbidden areas (4), on both platforms a value outside 0 to 4.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool moveLines(artifact_provider::ArtifactUsage usage, const std::vector<kiro::core::Line>& lines) const;
    /// The areas in which the controller watches for differences between map and sensors.
    /// @return The areas; position and size in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::core::RectangleF> getMapDiscrepancyMonitorAreas() const;
    /// Adds one map-discrepancy monitor area.
    /// @param area The area; position and size in metres, map frame.
    /// @return The controller's answer: true when it stored the area.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area) const;
    /// Adds map-discrepancy monitor areas in one request.
    /// @param areas The areas; positions and sizes in metres, map frame (may be empty).
    /// @return The controller's answer: true when it stored the areas.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) const;
    /// Removes the given map-discrepancy monitor areas (matched by the controller).
    /// @param areas The areas; positions and sizes in metres, map frame (may be empty).
    /// @return The controller's answer: true when it removed them.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool removeMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) const;
    /// Removes every map-discrepancy monitor area.
    /// @return The controller's answer: true when none is left.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearMapDiscrepancyMonitorAreas() const;

    /// The virtual walls (the lines of usage 0).
    /// @return The walls, end points in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<kiro::core::Line> getWalls() const;
    /// Adds one virtual wall.
    /// @param line The wall: two end points in metres, map frame, and its segment id.
    /// @return The controller's answer: true when it stored the wall.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addWall(const kiro::core::Line& line) const;
    /// Adds virtual walls in one request.
    /// @param lines The walls: end points in metres, map frame, each with its segment id.
    /// @return The controller's answer: true when it stored the walls.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool addWalls(const std::vector<kiro::core::Line>& lines) const;
    /// Removes the virtual wall with id `id`.
    /// @param id Id of the entry, as the controller assigned it.
    /// @return The controller's answer: true when it removed the wall.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearWallById(std::uint32_t id) const;
    /// Removes every virtual wall.
    /// @return The controller's answer: true when no wall is left.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearWalls() const;
};

}  // namespace features
}  // namespace kiro
