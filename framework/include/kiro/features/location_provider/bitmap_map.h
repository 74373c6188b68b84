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
/// @ingroup api_location
class BitmapMap : public Map {
public:
    /// An empty handle (no implementation).
    BitmapMap();
    /// Copies the handle; both share one map.
    /// @param other The handle to copy.
    BitmapMap(const BitmapMap& other);
    /// Takes the implementation (an empty pointer gives an empty handle).
    /// @param impl The implementation.
    explicit BitmapMap(boost::shared_ptr<detail::BitmapMapImpl> impl);
    /// Makes this handle share `other`'s map.
    /// @param other The handle to copy.
    /// @return This handle.
    BitmapMap& operator=(const BitmapMap& other);
    /// Drops this handle's reference; the map goes with its last handle.
    ~BitmapMap() override;

    /// A new map with every field zero or empty.
    /// @return The new map.
    static BitmapMap create();
    /// Shares `map`'s implementation when it is a bitmap map; else an empty handle.
    /// @param map Any map handle.
    /// @return The bitmap view, or an empty handle.
    static BitmapMap fromMap(const Map& map);

    /// Sets position, dimension, resolution (both axes), the area (dimension * resolution, in
    /// single precision), a copy of the cells (not checked against the dimension) and the
    /// timestamp.
    /// @param positionX X of cell (0, 0), in metres, map frame.
    /// @param positionY Y of cell (0, 0), in metres, map frame.
    /// @param dimensionX Cells along x (>= 0).
    /// @param dimensionY Cells along y (>= 0).
    /// @param resolution Cell size in metres (> 0).
    /// @param data The cells, dimensionX * dimensionY bytes, row 0 first.
    /// @param timestamp Timestamp of the map, as the controller counts it.
    /// @throws std::logic_error when the handle holds no bitmap implementation.
    void setMapData(float positionX, float positionY, std::int32_t dimensionX, std::int32_t dimensionY,
                    float resolution, const std::vector<std::uint8_t>& data, std::int64_t timestamp);
    /// The cell bytes, one per cell, row 0 (smallest y) first; values are the controller's occupancy
    /// codes.
    /// @return Mutable access to the cells.
    /// @throws std::logic_error when the handle holds no bitmap implementation.
    std::vector<std::uint8_t>& getMapData() const;
    /// Zeroes the area's size, the dimension and the timestamp and empties the cells; position,
    /// resolution and the area's corner stay.
    void clear();
    /// Always 0.
    /// @return 0.
    std::int32_t getMapFormat() const;

private:
    detail::BitmapMapImpl& bitmap_() const;
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
