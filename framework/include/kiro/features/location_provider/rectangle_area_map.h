#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "kiro/features/artifact_provider/rectangle_area.h"
#include "kiro/features/location_provider/map.h"

namespace kiro {
namespace features {
namespace location_provider {

namespace detail {
class RectangleAreaMapImpl;
}

/// The controller's map of rectangle areas: a named list of oriented rectangles with usage and
/// metadata. Its generic grid fields only hold what is stored in them.
///
/// Operations other than fromMap/readFrom/writeTo throw std::logic_error when the handle holds
/// no rectangle-area implementation.
/// @ingroup api_location
class RectangleAreaMap : public Map {
public:
    /// An empty handle.
    RectangleAreaMap();
    /// Copies the handle; both share one map.
    /// @param other The handle to copy.
    RectangleAreaMap(const RectangleAreaMap& other);
    /// Takes the implementation (an empty pointer gives an empty handle).
    /// @param impl The implementation.
    explicit RectangleAreaMap(boost::shared_ptr<detail::RectangleAreaMapImpl> impl);
    /// Makes this handle share `other`'s map.
    /// @param other The handle to copy.
    /// @return This handle.
    RectangleAreaMap& operator=(const RectangleAreaMap& other);
    /// Drops this handle's reference; the map goes with its last handle.
    ~RectangleAreaMap() override;

    /// A new map with the given timestamp, an empty id and no areas.
    /// @param timestamp Timestamp of the map, as the controller counts it.
    /// @return The new map.
    static RectangleAreaMap create(std::int64_t timestamp);
    /// Shares `map`'s implementation when it is a rectangle-area map; else an empty handle.
    /// @param map Any map handle.
    /// @return The rectangle-area view, or an empty handle.
    static RectangleAreaMap fromMap(const Map& map);

    /// The map's name, kept as its bytes (GBK or any other).
    /// @return Mutable access to the name.
    std::string& getId();
    /// @return The map's name, as its bytes.
    std::string getId() const;
    /// @return The number of areas.
    std::uint32_t size() const;
    /// New areas are default areas (id 0, usage 3, zero rectangle, no metadata).
    /// @param n The new number of areas.
    void resize(std::uint32_t n);
    /// Area i; throws std::out_of_range "i < rectAreas_.size()" when i >= size().
    /// @param i Index (0 to size() - 1).
    /// @return Mutable access to the area.
    kiro::features::artifact_provider::RectangleArea& at(std::uint32_t i) const;
    /// Appends copies of `areas`, in order.
    /// @param areas The areas to append.
    void addAreas(const std::vector<kiro::features::artifact_provider::RectangleArea>& areas);
    /// Empties the areas and the cell data; id, timestamp and grid fields stay.
    void clear();

    /// Form: timestamp (uint64), id (string), format version (uint32, any value accepted),
    /// count (uint32), then per area id (uint32), start x, start y, end x, end y, half width
    /// (float32), usage (uint32), metadata count (uint32) and key/value strings. False when the
    /// handle holds another implementation (nothing read) or the stream is short or hostile
    /// (nothing changed). Never throws.
    /// @param stream The stream to read from (little-endian).
    /// @return True when the map was read.
    bool readFrom(kiro::system::io::IStream& stream) override;
    /// Writes format version 1. False for an empty or foreign handle or a failed write.
    /// @param stream The stream to write to (little-endian).
    /// @return True when the map was written.
    bool writeTo(kiro::system::io::IStream& stream) override;

private:
    detail::RectangleAreaMapImpl& areas_() const;
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
