#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>

#include "kiro/features/location_provider/map.h"
#include "kiro/features/location_provider/point_pdf.h"

namespace kiro {
namespace features {
namespace location_provider {

namespace detail {
class PointsMapImpl;
}

/// The controller's map of fixed reference points (UWB points map). Its generic map accessors
/// (area, position, dimension, data) render the points into a grid on demand: a cell is 255
/// when its centre lies within some point's circle, else 0. The grid is recomputed lazily after
/// the points change, so even those reading calls modify the implementation. Rendering is capped
/// before anything is allocated (kiro/system/util/cell_limits.h: maxRenderCells, default 8192 x 8192
/// cells, and a few cell visits per allowed cell): a larger grid (a tiny resolution, far-apart points,
/// many huge overlapping circles) is refused: those accessors then throw std::runtime_error
/// "points map too large to render: ..." with the sizes, and the map is left as it was.
///
/// Operations other than fromMap/readFrom/writeTo throw std::logic_error when the handle holds
/// no points implementation.
/// @ingroup api_location
class PointsMap : public Map {
public:
    /// An empty handle.
    PointsMap();
    /// Copies the handle; both share one map.
    /// @param other The handle to copy.
    PointsMap(const PointsMap& other);
    /// Takes the implementation (an empty pointer gives an empty handle).
    /// @param impl The implementation.
    explicit PointsMap(boost::shared_ptr<detail::PointsMapImpl> impl);
    /// Makes this handle share `other`'s map.
    /// @param other The handle to copy.
    /// @return This handle.
    PointsMap& operator=(const PointsMap& other);
    /// Drops this handle's reference; the map goes with its last handle.
    ~PointsMap() override;

    /// A new empty map with resolution 0.05 m and the given timestamp.
    /// @param timestamp Timestamp of the map, as the controller counts it.
    /// @return The new map.
    static PointsMap create(std::int64_t timestamp);
    /// Shares `map`'s implementation when it is a points map; else an empty handle.
    /// @param map Any map handle.
    /// @return The points view, or an empty handle.
    static PointsMap fromMap(const Map& map);

    /// @return The number of points.
    std::uint32_t size() const;
    /// New points are all zero.
    /// @param n The new number of points.
    void resize(std::uint32_t n);
    /// Point i; throws std::out_of_range "i < points_.size()" when i >= size().
    /// @param i Index (0 to size() - 1).
    /// @return Mutable access to the point.
    PointPDF& at(std::uint32_t i) const;
    /// Empties points and grid; zeroes area size, dimension and timestamp; resolution stays.
    void clear();

    /// Form: timestamp (uint64), resolution (float32), count (uint32), then per point id
    /// (uint32), x, y, circular error probability (float32), tag count (uint16, at most 255)
    /// and each tag as a uint16 length and its bytes. False when the handle holds another
    /// implementation (nothing read) or the stream is short or hostile (nothing changed).
    /// @param stream The stream to read from (little-endian).
    /// @return True when the map was read.
    bool readFrom(kiro::system::io::IStream& stream) override;
    /// False for an empty or foreign handle, more than 255 tags or a tag over 65535 bytes on a
    /// point, or a failed write (what was written stays). Never throws.
    /// @param stream The stream to write to (little-endian).
    /// @return True when the map was written.
    bool writeTo(kiro::system::io::IStream& stream) override;

private:
    detail::PointsMapImpl& points_() const;
};

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
