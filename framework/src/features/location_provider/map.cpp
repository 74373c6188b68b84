/*
 * Serves as the base handle for every map kind. It holds a shared MapImpl and forwards each getter
 * through impl_ref_, which throws logic_error on an empty handle. The cast methods pass this
 * handle to each typed handle's fromMap. readFrom and writeTo carry a plain grid form: position,
 * dimension, one resolution and the cell bytes. readFrom checks both sizes against the cell limits
 * before it allocates, and changes the map only after everything is read.
 */
#include "kiro/features/location_provider/map.h"

#include <boost/make_shared.hpp>
#include <stdexcept>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/detail/bitmap_map_impl.h"
#include "kiro/features/location_provider/detail/map_impl.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"
#include "kiro/system/io/i_stream_io.h"
#include "kiro/system/util/cell_limits.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace features {
namespace location_provider {

using kiro::system::io::IStream;

namespace {

// The logger is created on first use and shared by every call afterwards.
kiro::system::util::Logger& logger() {
    static kiro::system::util::Logger instance("kiro.features.location_provider.Map");
    return instance;
}

}  // namespace

Map::Map() {}
Map::Map(const Map& other) = default;
Map::Map(boost::shared_ptr<detail::MapImpl> impl) : ObjectHandle(impl) {}
Map& Map::operator=(const Map& other) = default;
Map::~Map() {}

detail::MapImpl& Map::impl_ref_() const {
    if (!impl_) throw std::logic_error("map handle holds no implementation");
    return *impl_;
}

// Getters return references into the impl, so callers can write through them. On a points map they
// first re-render the raster, which may throw when it exceeds the render cap.
kiro::core::RectangleF& Map::getMapArea() const {
    return impl_ref_().getMapArea();
}
Eigen::Vector2f& Map::getMapPosition() const {
    return impl_ref_().getMapPosition();
}
Eigen::Vector2i& Map::getMapDimension() const {
    return impl_ref_().getMapDimension();
}
Eigen::Vector2f& Map::getMapResolution() const {
    return impl_ref_().getMapResolution();
}
std::int64_t Map::getMapTimestamp() const {
    return impl_ref_().getMapTimestamp();
}
std::vector<std::uint8_t>& Map::getMapData() const {
    return impl_ref_().getMapData();
}
MapType Map::getMapType() const {
    return impl_ref_().getMapType();
}

// Only checks that an impl is present, not which kind it is.
bool Map::isValid() const {
    return static_cast<bool>(impl_);
}

BitmapMap Map::asBitmapMap() const {
    return BitmapMap::fromMap(*this);
}
PointsMap Map::castToPointsMap() const {
    return PointsMap::fromMap(*this);
}
RectangleAreaMap Map::castToRectangleAreaMap() const {
    return RectangleAreaMap::fromMap(*this);
}
ImageFeaturesMap Map::castToImageFeaturesMap() const {
    return ImageFeaturesMap::fromMap(*this);
}

bool Map::readFrom(IStream& stream) {
    try {
        float positionX = 0, positionY = 0, resolution = 0;
        std::int32_t dimensionX = 0, dimensionY = 0;
        std::vector<std::uint8_t> cells;
        // The cell length is checked against the bytes that remain before anything is
        // allocated; everything is read before the map is touched, so a short stream leaves
        // the map as it was.
        stream >> positionX >> positionY >> dimensionX >> dimensionY >> resolution;
        // Capped before anything is allocated, as for every grid from outside. The caller learns only
        // that the read failed, so the sizes go to the log.
        if (dimensionX >= 0 && dimensionY >= 0) {
            // Throws length_error when dimensionX × dimensionY exceeds the grid cap. If either
            // size is negative, this check is skipped and the sizes are stored as read.
            try {
                kiro::system::util::checkGridCells(dimensionX, dimensionY, "map");
            } catch (const std::length_error& e) {
                logger().warn("Map not read: %s", e.what());
                return false;
            }
        }
        std::uint32_t length = 0;
        stream >> length;
        // The byte length is capped on its own because nothing here ties it to dimensionX ×
        // dimensionY.
        if (length > kiro::system::util::maxGridCells()) {
            logger().warn("Map not read: map of %u cells exceeds the limit of %llu",
                          static_cast<unsigned>(length),
                          static_cast<unsigned long long>(kiro::system::util::maxGridCells()));
            return false;
        }
        kiro::system::io::readBytes(stream, cells, length);

        // An existing impl of any kind is reused. An empty handle gets a bitmap impl.
        boost::shared_ptr<detail::MapImpl> target = impl_;
        if (!target) target = boost::make_shared<detail::BitmapMapImpl>();
        target->getMapData().swap(cells);
        target->getMapPosition() = Eigen::Vector2f(positionX, positionY);
        target->getMapDimension() = Eigen::Vector2i(dimensionX, dimensionY);
        target->getMapResolution() = Eigen::Vector2f(resolution, resolution);
        // The area spans the dimension times the resolution, for example 200 cells × 0.05 = 10
        // units wide, starting at the position.
        target->getMapArea() =
            kiro::core::RectangleF(positionX, positionY, static_cast<float>(dimensionX) * resolution,
                                   static_cast<float>(dimensionY) * resolution);
        impl_ = target;
        return true;
    } catch (...) {
        return false;
    }
}

// Only the x resolution is written, and readFrom sets both axes from it.
bool Map::writeTo(IStream& stream) {
    if (!impl_) return false;
    try {
        detail::MapImpl& impl = *impl_;
        // On a points map these getters render first, and a render that throws ends in the catch
        // as false.
        const Eigen::Vector2f position = impl.getMapPosition();
        const Eigen::Vector2i dimension = impl.getMapDimension();
        const float resolution = impl.getMapResolution().x();
        stream << position.x() << position.y() << dimension.x() << dimension.y() << resolution
               << impl.getMapData();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
