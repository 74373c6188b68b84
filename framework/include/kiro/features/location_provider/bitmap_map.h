#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include "kiro/features/location_provider/map.h"

namespace kiro {
namespace features {
namespace location_provider {

namespace detail {
class BitmapMapImpl;
}

/// A grid map of one byte per cell (the controller's explore and operational maps). Uses the
/// grid form of Map for readFrom/writeTo. The operations below other than fromMap throw
/// std::logic_error when the handle holds no bitmap implementation.
class BitmapMap : public Map {
public:
    /// An empty handle (no implementation).
    BitmapMap();
    BitmapMap(const BitmapMap& other);
    explicit BitmapMap(boost::shared_ptr<detail::BitmapMapImpl> impl);
    BitmapMap& operator=(const BitmapMap& other);
    ~BitmapMap() override;

    /// A new map with every field zero or empty.
    static BitmapMap create();
    /// Shares `map`'s implementation when it is a bitmap map; else an empty handle.
    static BitmapMap fromMap(const Map& map);

    /// Sets position, dimension, resolution (both axes), the area (dimension * resolution, in
    /// single precision), a copy of the cells (not checked against the dimension) and the
    /// timestamp.
    void setMapData(float positionX, float positionY, std::int32_t dimensionX, std::int32_t dimensionY,
                    float resolution, const std::vector<std::uint8_t>& data, std::int64_t timestamp);
    std::vector<std::uint8_t>& getMapData() const;
    /// Zeroes the area's size, the dimension and the timestamp and empties the cells; position,
    /// resolution and the area's corner stay.
    void clear();
    /// Always 0.
    std::int32_t getMapFormat() const;

private:
    detail::BitmapMapImpl& bitmap_() const;
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
