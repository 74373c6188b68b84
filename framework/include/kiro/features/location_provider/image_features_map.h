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
/// @ingroup api_location
struct ImageFeaturesObservation {
    std::int32_t id = 0;                 ///< database id; written unsigned
    kiro::core::Pose cameraPose;         ///< Camera pose of the observation: metres and radians, map frame.
    std::vector<std::uint8_t> features;  ///< Encoded image features (opaque bytes).
};

namespace detail {
class ImageFeaturesMapImpl;
}

/// The controller's map of visual observations for relocalization. Feature type 1 travels as
/// map kind 50, type 2 as kind 70; the binary form admits 0 to 3.
///
/// Operations other than fromMap/readFrom/writeTo throw std::logic_error when the handle holds
/// no image-features implementation.
/// @ingroup api_location
class ImageFeaturesMap : public Map {
public:
    /// An empty handle.
    ImageFeaturesMap();
    /// Copies the handle; both share one map.
    /// @param other The handle to copy.
    ImageFeaturesMap(const ImageFeaturesMap& other);
    /// Takes the implementation (an empty pointer gives an empty handle).
    /// @param impl The implementation.
    explicit ImageFeaturesMap(boost::shared_ptr<detail::ImageFeaturesMapImpl> impl);
    /// Makes this handle share `other`'s map.
    /// @param other The handle to copy.
    /// @return This handle.
    ImageFeaturesMap& operator=(const ImageFeaturesMap& other);
    /// Drops this handle's reference; the map goes with its last handle.
    ~ImageFeaturesMap() override;

    /// A new map with the given timestamp, feature type 0 and no observations.
    /// @param timestamp Timestamp of the map, as the controller counts it.
    /// @return The new map.
    static ImageFeaturesMap create(std::int64_t timestamp);
    /// Shares `map`'s implementation when it is an image-features map; else an empty handle.
    /// @param map Any map handle.
    /// @return The image-features view, or an empty handle.
    static ImageFeaturesMap fromMap(const Map& map);

    /// The kind of image features: 1 travels as map kind 50 ("dbow"), 2 as kind 70 ("marker").
    /// @return The feature type (0 to 3).
    std::int32_t getFeatureType() const;
    /// Sets the kind of image features.
    /// @param featureType The feature type; 0 to 3 can be written and read back.
    void setFeatureType(std::int32_t featureType);
    /// @return The number of observations.
    std::uint32_t size() const;
    /// New observations have id 0, the zero pose and no features.
    /// @param n The new number of observations.
    void resize(std::uint32_t n);
    /// Observation i; throws std::out_of_range "i < imageFeatures_.size()" when i >= size().
    /// @param i Index (0 to size() - 1).
    /// @return Mutable access to the observation.
    ImageFeaturesObservation& at(std::uint32_t i) const;
    /// Deep copy of timestamp, feature type and observations into this map's own
    /// implementation; afterwards the two maps share nothing.
    /// @param other The map to copy.
    void copyFrom(const ImageFeaturesMap& other);
    /// Empties the observations and the cell data; feature type, timestamp and grid fields stay.
    void clear();

    /// Form: feature type (uint32, 0 to 3), timestamp (uint64), count (uint32), then per
    /// observation id (uint32), x, y, z, yaw, roll, pitch (float64) and the features (uint32
    /// length, bytes). False when the handle holds another implementation (nothing read), the
    /// feature type is 4 or more, or the stream is short or hostile (nothing changed).
    /// @param stream The stream to read from (little-endian).
    /// @return True when the map was read.
    bool readFrom(kiro::system::io::IStream& stream) override;
    /// Writes any feature type. False for an empty or foreign handle or a failed write.
    /// @param stream The stream to write to (little-endian).
    /// @return True when the map was written.
    bool writeTo(kiro::system::io::IStream& stream) override;

private:
    detail::ImageFeaturesMapImpl& features_() const;
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
