/*
 * Declares a grid map that stores one byte per cell behind the MapImpl interface. Its accessors
 * hand out references to the object's own fields, so callers read and change the area, position,
 * dimensions, resolution and cell bytes directly, with no lock and no check between them.
 * setMapData is the setter that takes every field at once.
 */
#pragma once

#include "kiro/features/location_provider/detail/map_impl.h"

namespace kiro {
namespace features {
namespace location_provider {
namespace detail {

/// A grid of one byte per cell. Every field starts zero or empty.
class BitmapMapImpl : public MapImpl {
public:
    BitmapMapImpl();
    ~BitmapMapImpl() override;

    // Writes through these references change the map in place; only the timestamp is returned by
    // value.
    kiro::core::RectangleF& getMapArea() override { return area_; }
    Eigen::Vector2f& getMapPosition() override { return position_; }
    Eigen::Vector2i& getMapDimension() override { return dimension_; }
    Eigen::Vector2f& getMapResolution() override { return resolution_; }
    std::int64_t getMapTimestamp() override { return timestamp_; }
    std::vector<std::uint8_t>& getMapData() override { return data_; }
    void clear() override;
    MapType getMapType() override { return MapTypeBitmap; }

    void setMapData(float positionX, float positionY, std::int32_t dimensionX, std::int32_t dimensionY,
                    float resolution, const std::vector<std::uint8_t>& data, std::int64_t timestamp);

private:
    Eigen::Vector2f position_;
    Eigen::Vector2i dimension_;
    Eigen::Vector2f resolution_;
    kiro::core::RectangleF area_;
    std::int64_t timestamp_;
    std::vector<std::uint8_t> data_;
};

}  // namespace detail
}  // namespace location_provider
}  // namespace features
}  // namespace kiro
