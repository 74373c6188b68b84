#pragma once

#include <string>

#include "kiro/features/artifact_provider/rectangle_area.h"
#include "kiro/features/location_provider/detail/map_impl.h"

namespace kiro {
namespace features {
namespace location_provider {
namespace detail {

/// A named list of rectangle areas; the grid fields only hold what is stored in them.
class RectangleAreaMapImpl : public MapImpl {
public:
    explicit RectangleAreaMapImpl(std::int64_t timestamp);
    ~RectangleAreaMapImpl() override;

    kiro::core::RectangleF& getMapArea() override { return area_; }
    Eigen::Vector2f& getMapPosition() override { return position_; }
    Eigen::Vector2i& getMapDimension() override { return dimension_; }
    Eigen::Vector2f& getMapResolution() override { return resolution_; }
    std::int64_t getMapTimestamp() override { return timestamp_; }
    std::vector<std::uint8_t>& getMapData() override { return data_; }
    /// Empties the areas and the cell data only.
    void clear() override;
    MapType getMapType() override { return MapTypeRectangleArea; }

    std::vector<kiro::features::artifact_provider::RectangleArea>& areas() { return rectAreas_; }
    std::string& id() { return id_; }
    void setTimestamp(std::int64_t timestamp) { timestamp_ = timestamp; }

private:
    std::vector<kiro::features::artifact_provider::RectangleArea> rectAreas_;
    std::int64_t timestamp_;
    Eigen::Vector2f position_;
    Eigen::Vector2i dimension_;
    Eigen::Vector2f resolution_;
    kiro::core::RectangleF area_;
    std::vector<std::uint8_t> data_;
    std::string id_;
};

}  // namespace detail
}  // namespace location_provider
}  // namespace features
}  // namespace kiro
