/*
 * Provides a typed handle over a points implementation. size, resize, at and clear go through
 * points_, which throws logic_error unless the handle holds a points map. The stream form is a
 * uint64 timestamp, one float resolution and a uint32 count. Each point then has an id, float x
 * and y, its circular error probability and a uint16 tag count, followed by each tag as a uint16
 * length and bytes. readFrom builds the whole list before it replaces the target's points, so a
 * failed read changes nothing.
 */
#include "kiro/features/location_provider/points_map.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <limits>
#include <stdexcept>

#include "features/location_provider/detail/map_stream_limits.h"
#include "kiro/features/location_provider/detail/points_map_impl.h"
#include "kiro/system/io/i_stream_io.h"

namespace kiro {
namespace features {
namespace location_provider {

using kiro::system::io::IStream;

namespace {
// id, x, y, circular error probability and the tag count.
const std::uint64_t C_MIN_POINT_BYTES = 4 + 4 + 4 + 4 + 2;
}  // namespace

PointsMap::PointsMap() {}
PointsMap::PointsMap(const PointsMap& other) = default;
PointsMap::PointsMap(boost::shared_ptr<detail::PointsMapImpl> impl)
    : Map(boost::shared_ptr<detail::MapImpl>(impl)) {}
PointsMap& PointsMap::operator=(const PointsMap& other) = default;
PointsMap::~PointsMap() {}

PointsMap PointsMap::create(std::int64_t timestamp) {
    return PointsMap(boost::make_shared<detail::PointsMapImpl>(timestamp));
}

// A map of another kind gives an empty handle, whose accessors then throw.
PointsMap PointsMap::fromMap(const Map& map) {
    return PointsMap(boost::dynamic_pointer_cast<detail::PointsMapImpl>(map.getImpl()));
}

detail::PointsMapImpl& PointsMap::points_() const {
    detail::PointsMapImpl* points = dynamic_cast<detail::PointsMapImpl*>(impl_.get());
    if (!points) throw std::logic_error("map handle holds no points map");
    return *points;
}

std::uint32_t PointsMap::size() const {
    return static_cast<std::uint32_t>(points_().size());
}
// The impl's resize marks the raster stale, so the next area or data getter renders again.
void PointsMap::resize(std::uint32_t n) {
    points_().resize(n);
}
// The non-const impl at is chosen here, so a returned point may be edited and the raster is
// re-rendered afterwards.
PointPDF& PointsMap::at(std::uint32_t i) const {
    return points_().at(i);
}
// The impl's clear also resets the timestamp to 0 and empties the raster.
void PointsMap::clear() {
    points_().clear();
}

bool PointsMap::readFrom(IStream& stream) {
    boost::shared_ptr<detail::PointsMapImpl> target;
    if (impl_) {
        target = boost::dynamic_pointer_cast<detail::PointsMapImpl>(impl_);
        if (!target) return false;
    }
    try {
        std::uint64_t timestamp = 0;
        float resolution = 0;
        std::uint32_t count = 0;
        stream >> timestamp >> resolution >> count;
        // Each point needs at least 18 bytes: id, x, y, error probability and tag count.
        kiro::system::io::checkedCount(stream, count, C_MIN_POINT_BYTES);

        std::vector<PointPDF> points;
        points.reserve(detail::initialReserve(count));
        for (std::uint32_t i = 0; i < count; ++i) {
            PointPDF point;
            float x = 0, y = 0;
            std::uint16_t tagCount = 0;
            stream >> point.id >> x >> y >> point.circular_error_probability >> tagCount;
            // The writer never produces more; a larger count is a corrupt form.
            if (tagCount > KIRO_FEATURES_POINTPDF_TAGS_MAX_COUNT) return false;
            // Each tag needs at least its 2-byte length prefix.
            kiro::system::io::checkedCount(stream, tagCount, 2);
            // z is not part of the stream and starts at 0. The render measures distance in three
            // dimensions, so this keeps each circle at its full radius.
            point.location = kiro::core::Location(x, y, 0);
            point.tags.resize(tagCount);
            for (std::string& tag : point.tags) {
                std::uint16_t length = 0;
                stream >> length;
                kiro::system::io::readBytes(stream, tag, length);
            }
            points.push_back(std::move(point));
        }

        if (!target) target = boost::make_shared<detail::PointsMapImpl>(0);
        // clear resets the timestamp, so the stream's value is set after it.
        target->clear();
        target->setTimestamp(static_cast<std::int64_t>(timestamp));
        // A zero, negative or non-finite resolution is stored as read, and rendering then gives an
        // empty grid.
        target->getMapResolution() = Eigen::Vector2f(resolution, resolution);
        // Swapping marks the raster stale, and the old list ends up in the local vector.
        target->swapPoints(points);
        impl_ = target;
        return true;
    } catch (...) {
        return false;
    }
}

bool PointsMap::writeTo(IStream& stream) {
    detail::PointsMapImpl* impl = dynamic_cast<detail::PointsMapImpl*>(impl_.get());
    if (!impl) return false;
    try {
        // Only the x resolution is written, and readFrom applies it to both axes.
        stream << static_cast<std::uint64_t>(impl->getMapTimestamp()) << impl->getMapResolution().x();
        if (impl->size() > std::numeric_limits<std::uint32_t>::max()) return false;
        stream << static_cast<std::uint32_t>(impl->size());
        const detail::PointsMapImpl& points = *impl;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Reading through a const reference selects the const at, so writing never marks the
            // raster stale.
            const PointPDF& point = points.at(i);
            // x and y are narrowed to float and z is dropped, matching what readFrom restores.
            stream << point.id << static_cast<float>(point.location.x())
                   << static_cast<float>(point.location.y()) << point.circular_error_probability;
            // These limits are checked before any tag is written, though this point's fixed fields
            // are already in the stream.
            if (point.tags.size() > KIRO_FEATURES_POINTPDF_TAGS_MAX_COUNT) return false;
            for (const std::string& tag : point.tags) {
                if (tag.size() > KIRO_FEATURES_POINTPDF_STRING_MAX_LENGTH) return false;
            }
            stream << static_cast<std::uint16_t>(point.tags.size());
            for (const std::string& tag : point.tags) {
                stream << static_cast<std::uint16_t>(tag.size());
                kiro::system::io::writeExact(stream, tag.data(), tag.size());
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
