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
/// operations with usage 0 (virtual wall).
///
/// Copies share one implementation; exceptions of the implementation pass unchanged (30000 ms per
/// controller request); a handle without an artifact provider implementation throws
/// kiro::core::EmptyHandleException.
///
/// Threads: every call blocks the calling thread until the controller's reply (any thread may call,
/// several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
class ArtifactProvider : public kiro::core::Feature {
public:
    ArtifactProvider();
    ArtifactProvider(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    ArtifactProvider(const ArtifactProvider& other);
    explicit ArtifactProvider(boost::shared_ptr<detail::ArtifactProviderImpl> impl);
    ArtifactProvider& operator=(const ArtifactProvider& other);
    ~ArtifactProvider();

    std::vector<artifact_provider::RectangleArea> getRectangleAreas(
        artifact_provider::ArtifactUsage usage) const;
    bool addRectangleArea(artifact_provider::ArtifactUsage usage,
                          const artifact_provider::RectangleArea& area) const;
    bool addRectangleAreas(artifact_provider::ArtifactUsage usage,
                           const std::vector<artifact_provider::RectangleArea>& areas) const;
    bool removeRectangleAreaByIds(artifact_provider::ArtifactUsage usage,
                                  const std::vector<std::uint32_t>& ids) const;
    bool clearRectangleAreas(artifact_provider::ArtifactUsage usage) const;
    std::vector<kiro::core::Line> getLines(artifact_provider::ArtifactUsage usage) const;
    bool addLine(artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const;
    bool addLines(artifact_provider::ArtifactUsage usage, const std::vector<kiro::core::Line>& lines) const;
    bool removeLineById(artifact_provider::ArtifactUsage usage, std::uint32_t id) const;
    bool clearLines(artifact_provider::ArtifactUsage usage) const;
    bool moveLine(artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) const;
    bool moveLines(artifact_provider::ArtifactUsage usage, const std::vector<kiro::core::Line>& lines) const;
    std::vector<kiro::core::RectangleF> getMapDiscrepancyMonitorAreas() const;
    bool addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area) const;
    bool addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) const;
    bool removeMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) const;
    bool clearMapDiscrepancyMonitorAreas() const;

    /// getLines(0).
    std::vector<kiro::core::Line> getWalls() const;
    /// addLine(0, line).
    bool addWall(const kiro::core::Line& line) const;
    /// addLines(0, lines).
    bool addWalls(const std::vector<kiro::core::Line>& lines) const;
    /// removeLineById(0, id).
    bool clearWallById(std::uint32_t id) const;
    /// clearLines(0).
    bool clearWalls() const;
};

}  // namespace features
}  // namespace kiro
