#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include <Eigen/Core>

#include "kiro/core/rectangle.h"
#include "kiro/features/location_provider/map_kind.h"
#include "kiro/system/io/i_serializable.h"
#include "kiro/system/object_handle.h"

namespace kiro {
namespace features {
namespace location_provider {

namespace detail {
class MapImpl;
}

class BitmapMap;
class PointsMap;
class RectangleAreaMap;
class ImageFeaturesMap;

/// A map value: a copyable handle onto a shared implementation (grid bitmap, points,
/// rectangle areas or image features). Copies share the implementation, so a change made through
/// one handle is seen through every copy. A default-constructed map is empty.
///
/// The accessors return references into the implementation; they throw std::logic_error on an
/// empty handle (and, for a points map, std::runtime_error when its grid is too large to render;
/// see PointsMap). No lock is taken: an implementation must not be changed on one thread while
/// another reads it (handles themselves may be copied and released on any thread).
/// @ingroup api_location
class Map : public kiro::system::ObjectHandle<Map, detail::MapImpl>,
            public virtual kiro::system::io::ISerializable {
public:
    /// An empty map.
    Map();
    /// Copies the handle; both share one map implementation.
    /// @param other The handle to copy.
    Map(const Map& other);
    /// Takes the implementation (an empty pointer gives an empty map).
    /// @param impl The implementation.
    explicit Map(boost::shared_ptr<detail::MapImpl> impl);
    /// Makes this handle share `other`'s map implementation.
    /// @param other The handle to copy.
    /// @return This handle.
    Map& operator=(const Map& other);
    /// Drops this handle's reference; the map goes with its last handle.
    ~Map() override;

    /// Extent of the map in metres (lower-left corner and size).
    /// @return Mutable access to the area, in metres, map frame.
    kiro::core::RectangleF& getMapArea() const;
    /// Origin of cell (0, 0) in metres.
    /// @return Mutable access to the position, in metres, map frame.
    Eigen::Vector2f& getMapPosition() const;
    /// Cells along x and along y.
    /// @return Mutable access to the cell counts, as read or set (not checked: a negative count read from
    ///     a map is kept as it came).
    Eigen::Vector2i& getMapDimension() const;
    /// Cell size in metres along x and y.
    /// @return Mutable access to the cell size, in metres per cell.
    Eigen::Vector2f& getMapResolution() const;
    /// The map's timestamp, as the controller counts it (passed through unchanged).
    /// @return The timestamp.
    std::int64_t getMapTimestamp() const;
    /// The cell bytes, row 0 (smallest y) first: cell (c, r) is at r * dimension.x + c.
    /// @return Mutable access to the cells.
    std::vector<std::uint8_t>& getMapData() const;
    /// Which implementation the map holds.
    /// @return Its map type.
    MapType getMapType() const;

    /// True when the handle holds an implementation.
    /// @return True when the handle holds an implementation.
    bool isValid() const;

    /// Typed views over the same implementation; an empty handle when it is of another type.
    /// @return The bitmap view, or an empty handle.
    BitmapMap asBitmapMap() const;
    /// The points-map view of the same implementation.
    /// @return The view, or an empty handle when the map is of another type.
    PointsMap castToPointsMap() const;
    /// The rectangle-area view of the same implementation.
    /// @return The view, or an empty handle when the map is of another type.
    RectangleAreaMap castToRectangleAreaMap() const;
    /// The image-features view of the same implementation.
    /// @return The view, or an empty handle when the map is of another type.
    ImageFeaturesMap castToImageFeaturesMap() const;

    /// Grid form: position x, y (float32), dimension x, y (int32), resolution (float32), then
    /// the cells as a uint32 length and the bytes. An empty handle first gets a bitmap
    /// implementation; any other implementation is read into through its accessors. On failure
    /// (short or hostile stream) returns false and changes nothing. Never throws. A grid larger than
    /// kiro::system::util::maxGridCells() is refused before its cells are read, with a warning in the
    /// log that names its size and the cap.
    /// @param stream The stream to read from (little-endian).
    /// @return True when the map was read.
    bool readFrom(kiro::system::io::IStream& stream) override;
    /// Writes the grid form of any implementation; false for an empty handle (nothing written)
    /// or a failed write (what was written stays). Never throws.
    /// @param stream The stream to write to (little-endian).
    /// @return True when the map was written.
    bool writeTo(kiro::system::io::IStream& stream) override;

protected:
    /// The implementation, or std::logic_error for an empty handle.
    /// @return The implementation, valid while this handle holds it.
    detail::MapImpl& impl_ref_() const;
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
