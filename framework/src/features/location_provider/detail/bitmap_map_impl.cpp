/*
 * BitmapMapImpl stores a grid map. setMapData records the origin, the cell counts, a square cell
 * size and the raw bytes, and derives the world rectangle the grid covers. clear empties the data
 * again.
 */
#include "kiro/features/location_provider/detail/bitmap_map_impl.h"

#include "kiro/system/util/large_buffer.h"

namespace kiro {
namespace features {
namespace location_provider {
namespace detail {

BitmapMapImpl::BitmapMapImpl() : position_(0, 0), dimension_(0, 0), resolution_(0, 0), timestamp_(0) {}
BitmapMapImpl::~BitmapMapImpl() {}

// The area size, dimension, timestamp and data are reset, but position_, resolution_ and the
// area's origin keep their values from the last setMapData.
void BitmapMapImpl::clear() {
    area_.width() = 0;
    area_.height() = 0;
    dimension_ = Eigen::Vector2i(0, 0);
    timestamp_ = 0;
    data_.clear();
}

void BitmapMapImpl::setMapData(float positionX, float positionY, std::int32_t dimensionX,
                               std::int32_t dimensionY, float resolution,
                               const std::vector<std::uint8_t>& data, std::int64_t timestamp) {
    position_ = Eigen::Vector2f(positionX, positionY);
    dimension_ = Eigen::Vector2i(dimensionX, dimensionY);
    // A single resolution is given, so both axes use the same cell size.
    resolution_ = Eigen::Vector2f(resolution, resolution);
    // The covered area is the cell count times the cell size on each axis. For example, 200 by 100
    // cells at 0.05 give a 10 by 5 rectangle starting at (positionX, positionY).
    area_ = kiro::core::RectangleF(positionX, positionY, static_cast<float>(dimensionX) * resolution,
                                   static_cast<float>(dimensionY) * resolution);
    // One pass: a resize would zero every cell before the copy overwrites it.
    kiro::system::util::assignLarge(data_, data.data(), data.size());
    timestamp_ = timestamp;
}

}  // namespace detail
}  // namespace location_provider
}  // namespace features
}  // namespace kiro
