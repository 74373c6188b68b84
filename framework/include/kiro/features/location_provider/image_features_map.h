#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include "kiro/core/pose.h"
#include "kiro/features/location_provider/map.h"

namespace kiro {
namespace features {
namespace location_provider {

/// One camera observation: the pose it was taken from and its encoded image features (opaque).
struct ImageFeaturesObservation {
    std::int32_t id = 0;  ///< database id; written unsigned
    kiro::core::Pose cameraPose;
    std::vector<std::uint8_t> features;
};

namespace detail {
class ImageFeaturesMapImpl;
}

/// The controller's map of visual observations for relocalization. Feature type 1 travels as
/// map kind 50, type 2 as kind 70; the binary form admits 0 to 3.
///
/// Operations other than fromMap/readFrom/writeTo throw std::logic_error when the handle holds
/// no image-features implementation.
class ImageFeaturesMap : public Map {
public:
    ImageFeaturesMap();
    ImageFeaturesMap(const ImageFeaturesMap& other);
    explicit ImageFeaturesMap(boost::shared_ptr<detail::ImageFeaturesMapImpl> impl);
    ImageFeaturesMap& operator=(const ImageFeaturesMap& other);
    ~ImageFeaturesMap() override;

    /// A new map with the given timestamp, feature type 0 and no observations.
    static ImageFeaturesMap create(std::int64_t timestamp);
    /// Shares `map`'s implementation when it is an image-features map; else an empty handle.
    static ImageFeaturesMap fromMap(const Map& map);

    std::int32_t getFeatureType() const;
    void setFeatureType(std::int32_t featureType);
    std::uint32_t size() const;
    /// New observations have id 0, the zero pose and no features.
    void resize(std::uint32_t n);
    /// Observation i; throws std::out_of_range "i < imageFeatures_.size()" when i >= size().
    ImageFeaturesObservation& at(std::uint32_t i) const;
    /// Deep copy of timestamp, feature type and observations into this map's own
    /// implementation; afterwards the two maps share nothing.
    void copyFrom(const ImageFeaturesMap& other);
    /// Empties the observations and the cell data; feature type, timestamp and grid fields stay.
    void clear();

    /// Form: feature type (uint32, 0 to 3), timestamp (uint64), count (uint32), then per
    /// observation id (uint32), x, y, z, yaw, roll, pitch (float64) and the features (uint32
    /// length, bytes). False when the handle holds another implementation (nothing read), the
    /// feature type is 4 or more, or the stream is short or hostile (nothing changed).
    bool readFrom(kiro::system::io::IStream& stream) override;
    /// Writes any feature type. False for an empty or foreign handle or a failed write.
    bool writeTo(kiro::system::io::IStream& stream) override;

private:
    detail::ImageFeaturesMapImpl& features_() const;
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
