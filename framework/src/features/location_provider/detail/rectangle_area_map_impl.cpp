/*
 * Holds a rectangle-area map's state. Construction zeroes position, dimension and resolution,
 * while clear empties only the areas and data and leaves timestamp and geometry as they were.
 */
#include "kiro/features/location_provider/detail/rectangle_area_map_impl.h"

namespace kiro {
namespace features {
namespace location_provider {
namespace detail {

RectangleAreaMapImpl::RectangleAreaMapImpl(std::int64_t timestamp)
    : timestamp_(timestamp), position_(0, 0), dimension_(0, 0), resolution_(0, 0) {}
RectangleAreaMapImpl::~RectangleAreaMapImpl() {}

void RectangleAreaMapImpl::clear() {
    rectAreas_.clear();
    data_.clear();
}

}  // namespace detail
}  // namespace location_provider
}  // namespace features
}  // namespace kiro
