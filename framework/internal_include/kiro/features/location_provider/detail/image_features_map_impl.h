#pragma once

#include "kiro/features/location_provider/detail/map_impl.h"
#include "kiro/features/location_provider/image_features_map.h"

namespace kiro {
namespace features {
namespace location_provider {
namespace detail {

/// A list of camera observations with the map's feature type; no grid is computed.
class ImageFeaturesMapImpl : public MapImpl {
public:
    explicit ImageFeaturesMapImpl(std::int64_t timestamp);
    ~ImageFeaturesMapImpl() override;

    kiro::core::RectangleF& getMapArea() override { return area_; }
    Eigen::Vector2f& getMapPosition() override { return position_; }
    Eigen::Vector2i& getMapDimension() override { return dimension_; }
    Eigen::Vector2f& getMapResolution() override { return resolution_; }
    std::int64_t getMapTimestamp() override { return timestamp_; }
    std::vector<std::uint8_t>& getMapData() override { return data_; }
    /// Empties the observations and the cell data only.
    void clear() override;
    MapType getMapType() override { return MapTypeImageFeatures; }

    std::vector<ImageFeaturesObservation>& observations() { return imageFeatures_; }
    std::int32_t& featureType() { return featureType_; }
    void setTimestamp(std::int64_t timestamp) { timestamp_ = timestamp; }

private:
    std::vector<ImageFeaturesObservation> imageFeatures_;
    std::int64_t timestamp_;
    Eigen::Vector2f position_;
    Eigen::Vector2i dimension_;
    Eigen::Vector2f resolution_;
    kiro::core::RectangleF area_;
    std::vector<std::uint8_t> data_;
    std::int32_t featureType_;
};

}  // namespace detail
}  // namespace location_provider
}  // namespace features
}  // namespace kiro
