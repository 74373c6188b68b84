/*
 * BitmapMap is a Map handle whose implementation must be a BitmapMapImpl. create makes a fresh
 * one, and fromMap reinterprets an existing Map. Every data method first checks the
 * implementation's type through bitmap_ and then forwards the call.
 */
#include "kiro/features/location_provider/bitmap_map.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <stdexcept>

#include "kiro/features/location_provider/detail/bitmap_map_impl.h"

namespace kiro {
namespace features {
namespace location_provider {

BitmapMap::BitmapMap() {}
BitmapMap::BitmapMap(const BitmapMap& other) = default;
BitmapMap::BitmapMap(boost::shared_ptr<detail::BitmapMapImpl> impl)
    : Map(boost::shared_ptr<detail::MapImpl>(impl)) {}
BitmapMap& BitmapMap::operator=(const BitmapMap& other) = default;
BitmapMap::~BitmapMap() {}

BitmapMap BitmapMap::create() {
    return BitmapMap(boost::make_shared<detail::BitmapMapImpl>());
}

// When the map's implementation is not a BitmapMapImpl, the cast yields null and no error is
// raised here. The first data call on the result then throws std::logic_error from bitmap_.
BitmapMap BitmapMap::fromMap(const Map& map) {
    return BitmapMap(boost::dynamic_pointer_cast<detail::BitmapMapImpl>(map.getImpl()));
}

detail::BitmapMapImpl& BitmapMap::bitmap_() const {
    detail::BitmapMapImpl* bitmap = dynamic_cast<detail::BitmapMapImpl*>(impl_.get());
    if (!bitmap) throw std::logic_error("map handle holds no bitmap map");
    return *bitmap;
}

void BitmapMap::setMapData(float positionX, float positionY, std::int32_t dimensionX, std::int32_t dimensionY,
                           float resolution, const std::vector<std::uint8_t>& data, std::int64_t timestamp) {
    bitmap_().setMapData(positionX, positionY, dimensionX, dimensionY, resolution, data, timestamp);
}

std::vector<std::uint8_t>& BitmapMap::getMapData() const {
    return bitmap_().getMapData();
}
void BitmapMap::clear() {
    bitmap_().clear();
}
std::int32_t BitmapMap::getMapFormat() const {
    // This call serves only as the type check, which throws for a non-bitmap handle. Every bitmap
    // map then reports format 0.
    bitmap_();
    return 0;
}

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
