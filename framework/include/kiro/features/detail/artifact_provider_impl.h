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
class ArtifactProviderImpl : public kiro::core::detail::FeatureImpl {
public:
    ~ArtifactProviderImpl() override;
    /// "kiro.features.location_provider"
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// Empty.
    std::vector<std::string> getDependencies() override;

    /*  6 */ virtual std::vector<artifact_provider::RectangleArea> getRectangleAreas(
        artifact_provider::ArtifactUsage usage) = 0;
    /*  7 */ virtual bool addRectangleArea(artifact_provider::ArtifactUsage usage,
                                           const artifact_provider::RectangleArea& area) = 0;
    /*  8 */ virtual bool addRectangleAreas(artifact_provider::ArtifactUsage usage,
                                            const std::vector<artifact_provider::RectangleArea>& areas) = 0;
    /*  9 */ virtual bool removeRectangleAreaByIds(artifact_provider::ArtifactUsage usage,
                                                   const std::vector<std::uint32_t>& ids) = 0;
    /* 10 */ virtual bool clearRectangleAreas(artifact_provider::ArtifactUsage usage) = 0;
    /* 11 */ virtual std::vector<kiro::core::Line> getLines(artifact_provider::ArtifactUsage usage) = 0;
    /* 12 */ virtual bool addLine(artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) = 0;
    /* 13 */ virtual bool addLines(artifact_provider::ArtifactUsage usage,
                                   const std::vector<kiro::core::Line>& lines) = 0;
    /* 14 */ virtual bool removeLineById(artifact_provider::ArtifactUsage usage, std::uint32_t id) = 0;
    /* 15 */ virtual bool clearLines(artifact_provider::ArtifactUsage usage) = 0;
    /* 16 */ virtual bool moveLine(artifact_provider::ArtifactUsage usage, const kiro::core::Line& line) = 0;
    /* 17 */ virtual bool moveLines(artifact_provider::ArtifactUsage usage,
                                    const std::vector<kiro::core::Line>& lines) = 0;
    /* 18 */ virtual std::vector<kiro::core::RectangleF> getMapDiscrepancyMonitorAreas() = 0;
    /* 19 */ virtual bool addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area) = 0;
    /* 20 */ virtual bool addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) = 0;
    /* 21 */ virtual bool removeMapDiscrepancyMonitorAreas(
        const std::vector<kiro::core::RectangleF>& areas) = 0;
    /* 22 */ virtual bool clearMapDiscrepancyMonitorAreas() = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
