#pragma once

#include <cstddef>
#include <cstdint>

#include "kiro/features/location_provider/detail/map_impl.h"
#include "kiro/features/location_provider/point_pdf.h"

namespace kiro {
namespace features {
namespace location_provider {
namespace detail {

/// A list of points with a grid rendered from them on demand (see updateRaster_).
class PointsMapImpl : public MapImpl {
public:
    /// Rendering is bounded before anything is allocated: the grid by
    /// kiro::system::util::maxRenderCells(), and the effort, in cell visits (the grid's cells plus,
    /// for every point, the cells of its bounding square and C_RASTER_ROW_WORK per row of it), by
    /// C_RENDER_WORK_PER_CELL times that. Beyond either the rendering accessors throw
    /// std::runtime_error "points map too large to render: ..." (a tiny resolution, far-apart points
    /// or many huge overlapping circles).
    static const std::uint64_t C_RASTER_ROW_WORK = 64;

    explicit PointsMapImpl(std::int64_t timestamp);
    ~PointsMapImpl() override;

    kiro::core::RectangleF& getMapArea() override;
    Eigen::Vector2f& getMapPosition() override;
    Eigen::Vector2i& getMapDimension() override;
    Eigen::Vector2f& getMapResolution() override { return resolution_; }
    std::int64_t getMapTimestamp() override { return timestamp_; }
    std::vector<std::uint8_t>& getMapData() override;
    void clear() override;
    MapType getMapType() override { return MapTypePoints; }

    /// Point access that marks the raster out of date (the caller may change the point).
    PointPDF& at(std::size_t i);
    /// Point access that leaves the raster alone.
    const PointPDF& at(std::size_t i) const;
    std::size_t size() const { return points_.size(); }
    void resize(std::size_t n);
    void setTimestamp(std::int64_t timestamp) { timestamp_ = timestamp; }
    /// Replaces all points (marks the raster out of date).
    void swapPoints(std::vector<PointPDF>& points);

private:
    void updateRaster_();

    std::vector<PointPDF> points_;
    bool rasterUpToDate_;
    Eigen::Vector2i dimension_;
    Eigen::Vector2f resolution_;
    kiro::core::RectangleF area_;
    std::int64_t timestamp_;
    std::vector<std::uint8_t> raster_;
};

}  // namespace detail
}  // namespace location_provider
}  // namespace features
}  // namespace kiro
