#pragma once

#include <boost/core/noncopyable.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <cstdint>
#include <vector>

#include <Eigen/Core>

#include "kiro/core/rectangle.h"
#include "kiro/features/location_provider/map_kind.h"

namespace kiro {
namespace features {
namespace location_provider {
namespace detail {

/// The implementation behind a Map handle. The accessors return references into the object;
/// callers read and write the map through them. No lock is taken.
class MapImpl : public boost::enable_shared_from_this<MapImpl>, private boost::noncopyable {
public:
    virtual ~MapImpl() {}
    virtual kiro::core::RectangleF& getMapArea() = 0;
    virtual Eigen::Vector2f& getMapPosition() = 0;
    virtual Eigen::Vector2i& getMapDimension() = 0;
    virtual Eigen::Vector2f& getMapResolution() = 0;
    virtual std::int64_t getMapTimestamp() = 0;
    virtual std::vector<std::uint8_t>& getMapData() = 0;
    virtual void clear() = 0;
    virtual MapType getMapType() = 0;
};

}  // namespace detail
}  // namespace location_provider
}  // namespace features
}  // namespace kiro
