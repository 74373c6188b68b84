/*
 * Provides a typed handle over a shared image-features implementation. Every accessor goes through
 * features_, so copies of a handle edit one shared observation list. The stream form is a uint32
 * feature type, a uint64 timestamp and a uint32 count, then for each observation an id, six pose
 * doubles and the feature data. readFrom parses everything into locals before it touches the
 * target, so a failed read leaves the map as it was. writeTo emits the same order.
 */
#include "kiro/features/location_provider/image_features_map.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <limits>
#include <stdexcept>

#include "features/location_provider/detail/map_stream_limits.h"
#include "kiro/features/location_provider/detail/image_features_map_impl.h"
#include "kiro/system/io/i_stream_io.h"

namespace kiro {
namespace features {
namespace location_provider {

using kiro::system::io::IStream;

namespace {
// Feature types the form admits: 0 to 3.
const std::uint32_t C_FEATURE_TYPE_LIMIT = 4;
// id, six doubles and the feature length.
const std::uint64_t C_MIN_OBSERVATION_BYTES = 4 + 6 * 8 + 4;
}  // namespace

ImageFeaturesMap::ImageFeaturesMap() {}
ImageFeaturesMap::ImageFeaturesMap(const ImageFeaturesMap& other) = default;
// A null impl is wrapped as it is, so fromMap yields an empty handle when its cast fails.
ImageFeaturesMap::ImageFeaturesMap(boost::shared_ptr<detail::ImageFeaturesMapImpl> impl)
    : Map(boost::shared_ptr<detail::MapImpl>(impl)) {}
ImageFeaturesMap& ImageFeaturesMap::operator=(const ImageFeaturesMap& other) = default;
ImageFeaturesMap::~ImageFeaturesMap() {}

ImageFeaturesMap ImageFeaturesMap::create(std::int64_t timestamp) {
    return ImageFeaturesMap(boost::make_shared<detail::ImageFeaturesMapImpl>(timestamp));
}

ImageFeaturesMap ImageFeaturesMap::fromMap(const Map& map) {
    // A map of another kind casts to null, so the result is an invalid handle rather than an
    // exception; its accessors then throw logic_error from features_.
    return ImageFeaturesMap(boost::dynamic_pointer_cast<detail::ImageFeaturesMapImpl>(map.getImpl()));
}

// Covers both an empty handle and one holding another map kind, so no accessor ever dereferences a
// null or mistyped impl.
detail::ImageFeaturesMapImpl& ImageFeaturesMap::features_() const {
    detail::ImageFeaturesMapImpl* features = dynamic_cast<detail::ImageFeaturesMapImpl*>(impl_.get());
    if (!features) throw std::logic_error("map handle holds no image-features map");
    return *features;
}

std::int32_t ImageFeaturesMap::getFeatureType() const {
    return features_().featureType();
}
void ImageFeaturesMap::setFeatureType(std::int32_t featureType) {
    features_().featureType() = featureType;
}
std::uint32_t ImageFeaturesMap::size() const {
    return static_cast<std::uint32_t>(features_().observations().size());
}
void ImageFeaturesMap::resize(std::uint32_t n) {
    features_().observations().resize(n);
}

// The method is const because constness belongs to the handle, not to the shared impl, so the
// returned reference is writable.
ImageFeaturesObservation& ImageFeaturesMap::at(std::uint32_t i) const {
    std::vector<ImageFeaturesObservation>& observations = features_().observations();
    if (!(i < observations.size())) throw std::out_of_range("i < imageFeatures_.size()");
    return observations[i];
}

// Copies values into this handle's own impl, so the two maps stay independent afterwards. When
// both handles share one impl, nothing needs copying and it returns at once.
void ImageFeaturesMap::copyFrom(const ImageFeaturesMap& other) {
    detail::ImageFeaturesMapImpl& source = other.features_();
    detail::ImageFeaturesMapImpl& target = features_();
    if (&source == &target) return;
    target.setTimestamp(source.getMapTimestamp());
    target.featureType() = source.featureType();
    target.observations() = source.observations();
}

void ImageFeaturesMap::clear() {
    features_().clear();
}

// An empty handle gets a fresh impl only after a successful parse. A handle of another map kind
// fails without reading.
bool ImageFeaturesMap::readFrom(IStream& stream) {
    boost::shared_ptr<detail::ImageFeaturesMapImpl> target;
    if (impl_) {
        target = boost::dynamic_pointer_cast<detail::ImageFeaturesMapImpl>(impl_);
        if (!target) return false;
    }
    try {
        std::uint32_t featureType = 0;
        stream >> featureType;
        // A type of 4 or more fails before the rest of the record is read.
        if (featureType >= C_FEATURE_TYPE_LIMIT) return false;
        std::uint64_t timestamp = 0;
        std::uint32_t count = 0;
        stream >> timestamp >> count;
        // Checks the count against the bytes that remain, at least 56 per observation (4 + 48 +
        // 4). A count the stream cannot hold ends the read in the catch below.
        kiro::system::io::checkedCount(stream, count, C_MIN_OBSERVATION_BYTES);

        std::vector<ImageFeaturesObservation> observations;
        observations.reserve(detail::initialReserve(count));
        for (std::uint32_t i = 0; i < count; ++i) {
            ImageFeaturesObservation observation;
            std::uint32_t id = 0;
            double x = 0, y = 0, z = 0, yaw = 0, roll = 0, pitch = 0;
            // The stream holds yaw, roll, pitch, but Rotation takes yaw, pitch, roll, hence the
            // different order on the next statement.
            stream >> id >> x >> y >> z >> yaw >> roll >> pitch >> observation.features;
            observation.id = static_cast<std::int32_t>(id);
            observation.cameraPose =
                kiro::core::Pose(kiro::core::Location(x, y, z), kiro::core::Rotation(yaw, pitch, roll));
            observations.push_back(std::move(observation));
        }

        // From here the target is changed. Any throw above lands in the catch with the map
        // untouched.
        if (!target) target = boost::make_shared<detail::ImageFeaturesMapImpl>(0);
        target->clear();
        target->featureType() = static_cast<std::int32_t>(featureType);
        target->setTimestamp(static_cast<std::int64_t>(timestamp));
        target->observations().swap(observations);
        impl_ = target;
        return true;
    } catch (...) {
        return false;
    }
}

bool ImageFeaturesMap::writeTo(IStream& stream) {
    detail::ImageFeaturesMapImpl* impl = dynamic_cast<detail::ImageFeaturesMapImpl*>(impl_.get());
    if (!impl) return false;
    try {
        const std::vector<ImageFeaturesObservation>& observations = impl->observations();
        stream << static_cast<std::uint32_t>(impl->featureType())
               << static_cast<std::uint64_t>(impl->getMapTimestamp());
        // The count field is 32 bits wide. A false return here follows the type and timestamp
        // already written.
        if (observations.size() > std::numeric_limits<std::uint32_t>::max()) return false;
        stream << static_cast<std::uint32_t>(observations.size());
        for (const ImageFeaturesObservation& observation : observations) {
            if (observation.features.size() > std::numeric_limits<std::uint32_t>::max()) return false;
            const kiro::core::Pose& pose = observation.cameraPose;
            // The id goes out as its uint32 bit pattern and readFrom casts it back, so negative
            // ids keep their value.
            stream << static_cast<std::uint32_t>(observation.id) << pose.x() << pose.y() << pose.z()
                   << pose.yaw() << pose.roll() << pose.pitch() << observation.features;
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
