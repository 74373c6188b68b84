/*
 * ImageFeaturesMapImpl holds an image-features map whose timestamp is fixed at construction, with
 * position, dimension, resolution and feature type starting at zero. clear empties only the
 * feature list and the data.
 */
#include "kiro/features/location_provider/detail/image_features_map_impl.h"

namespace kiro {
namespace features {
namespace location_provider {
namespace detail {

ImageFeaturesMapImpl::ImageFeaturesMapImpl(std::int64_t timestamp)
    : timestamp_(timestamp), position_(0, 0), dimension_(0, 0), resolution_(0, 0), featureType_(0) {}
ImageFeaturesMapImpl::~ImageFeaturesMapImpl() {}

void ImageFeaturesMapImpl::clear() {
    imageFeatures_.clear();
    data_.clear();
}

}  // namespace detail
}  // namespace location_provider
}  // namespace features
}  // namespace kiro
