/*
 * Provides a typed handle over a rectangle-area implementation that holds an id string and a list
 * of oriented rectangles, each with a usage and string metadata. Accessors go through areas_,
 * which throws logic_error for an empty or mistyped handle. The stream form is a uint64 timestamp,
 * the id, a format version and a uint32 count. Each area then has its id, start and end points,
 * half width, usage and key-value metadata entries. readFrom parses into locals and replaces the
 * target's contents only at the end, so a short stream leaves the map unchanged.
 */
#include "kiro/features/location_provider/rectangle_area_map.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <limits>
#include <stdexcept>

#include "features/location_provider/detail/map_stream_limits.h"
#include "kiro/features/location_provider/detail/rectangle_area_map_impl.h"
#include "kiro/system/io/i_stream_io.h"

namespace kiro {
namespace features {
namespace location_provider {

using kiro::features::artifact_provider::ArtifactUsage;
using kiro::features::artifact_provider::RectangleArea;
using kiro::system::io::IStream;

namespace {
// Always written by writeTo. readFrom reads the field but does not act on its value.
const std::uint32_t C_FORMAT_VERSION = 1;
// id, five floats, usage and the metadata count.
const std::uint64_t C_MIN_AREA_BYTES = 4 + 5 * 4 + 4 + 4;
// A key and a value, each at least its length prefix.
const std::uint64_t C_MIN_ENTRY_BYTES = 4 + 4;
}  // namespace

RectangleAreaMap::RectangleAreaMap() {}
RectangleAreaMap::RectangleAreaMap(const RectangleAreaMap& other) = default;
RectangleAreaMap::RectangleAreaMap(boost::shared_ptr<detail::RectangleAreaMapImpl> impl)
    : Map(boost::shared_ptr<detail::MapImpl>(impl)) {}
RectangleAreaMap& RectangleAreaMap::operator=(const RectangleAreaMap& other) = default;
RectangleAreaMap::~RectangleAreaMap() {}

RectangleAreaMap RectangleAreaMap::create(std::int64_t timestamp) {
    return RectangleAreaMap(boost::make_shared<detail::RectangleAreaMapImpl>(timestamp));
}

// Another map kind casts to null and gives an empty handle.
RectangleAreaMap RectangleAreaMap::fromMap(const Map& map) {
    return RectangleAreaMap(boost::dynamic_pointer_cast<detail::RectangleAreaMapImpl>(map.getImpl()));
}

detail::RectangleAreaMapImpl& RectangleAreaMap::areas_() const {
    detail::RectangleAreaMapImpl* areas = dynamic_cast<detail::RectangleAreaMapImpl*>(impl_.get());
    if (!areas) throw std::logic_error("map handle holds no rectangle-area map");
    return *areas;
}

// The non-const overload returns a reference for in-place edits, and the const one returns a copy.
std::string& RectangleAreaMap::getId() {
    return areas_().id();
}
std::string RectangleAreaMap::getId() const {
    return areas_().id();
}
std::uint32_t RectangleAreaMap::size() const {
    return static_cast<std::uint32_t>(areas_().areas().size());
}
void RectangleAreaMap::resize(std::uint32_t n) {
    areas_().areas().resize(n);
}

// The method is const on the handle, but the areas live in the shared impl and stay writable.
RectangleArea& RectangleAreaMap::at(std::uint32_t i) const {
    std::vector<RectangleArea>& areas = areas_().areas();
    if (!(i < areas.size())) throw std::out_of_range("i < rectAreas_.size()");
    return areas[i];
}

// Appends copies after the existing areas, with no check for repeated ids.
void RectangleAreaMap::addAreas(const std::vector<RectangleArea>& areas) {
    std::vector<RectangleArea>& own = areas_().areas();
    own.insert(own.end(), areas.begin(), areas.end());
}

// The impl's clear empties areas and data but keeps the id and timestamp.
void RectangleAreaMap::clear() {
    areas_().clear();
}

bool RectangleAreaMap::readFrom(IStream& stream) {
    boost::shared_ptr<detail::RectangleAreaMapImpl> target;
    if (impl_) {
        target = boost::dynamic_pointer_cast<detail::RectangleAreaMapImpl>(impl_);
        if (!target) return false;
    }
    try {
        std::uint64_t timestamp = 0;
        std::string id;
        std::uint32_t version = 0;
        std::uint32_t count = 0;
        // The id and every metadata string use the stream's own string operator, the same one
        // writeTo uses.
        stream >> timestamp >> id >> version >> count;  // any format version reads alike
        // Each area needs at least 32 bytes: id, five floats, usage and entry count.
        kiro::system::io::checkedCount(stream, count, C_MIN_AREA_BYTES);

        std::vector<RectangleArea> areas;
        areas.reserve(detail::initialReserve(count));
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t areaId = 0;
            float startX = 0, startY = 0, endX = 0, endY = 0, halfWidth = 0;
            std::uint32_t usage = 0;
            std::uint32_t entries = 0;
            stream >> areaId >> startX >> startY >> endX >> endY >> halfWidth >> usage >> entries;
            // The usage number is cast to ArtifactUsage as read.
            RectangleArea area(static_cast<ArtifactUsage>(usage),
                               kiro::core::OrientedRectangleF(Eigen::Vector2f(startX, startY),
                                                              Eigen::Vector2f(endX, endY), halfWidth),
                               areaId);
            // Each entry needs at least 8 bytes, one length prefix for the key and one for the
            // value.
            kiro::system::io::checkedCount(stream, entries, C_MIN_ENTRY_BYTES);
            for (std::uint32_t e = 0; e < entries; ++e) {
                std::string key, value;
                stream >> key >> value;
                area.metadata[key] = value;  // a key read twice keeps the later value
            }
            areas.push_back(std::move(area));
        }

        if (!target) target = boost::make_shared<detail::RectangleAreaMapImpl>(0);
        // clear leaves the id and timestamp in place, so both are set explicitly below.
        target->clear();
        target->setTimestamp(static_cast<std::int64_t>(timestamp));
        target->id().swap(id);
        // Swapping hands the parsed list over without copying, and the old list ends up in the
        // local vector.
        target->areas().swap(areas);
        impl_ = target;
        return true;
    } catch (...) {
        return false;
    }
}

bool RectangleAreaMap::writeTo(IStream& stream) {
    detail::RectangleAreaMapImpl* impl = dynamic_cast<detail::RectangleAreaMapImpl*>(impl_.get());
    if (!impl) return false;
    try {
        const std::vector<RectangleArea>& areas = impl->areas();
        // Field order matches readFrom: timestamp, id, version, then the count below.
        stream << static_cast<std::uint64_t>(impl->getMapTimestamp()) << impl->id() << C_FORMAT_VERSION;
        if (areas.size() > std::numeric_limits<std::uint32_t>::max()) return false;
        stream << static_cast<std::uint32_t>(areas.size());
        for (const RectangleArea& area : areas) {
            // The entry count is 32 bits wide. A false return here leaves earlier areas already
            // written.
            if (area.metadata.size() > std::numeric_limits<std::uint32_t>::max()) return false;
            stream << area.id << area.area.startPoint().x() << area.area.startPoint().y()
                   << area.area.endPoint().x() << area.area.endPoint().y() << area.area.halfWidth()
                   << static_cast<std::uint32_t>(area.usage)
                   << static_cast<std::uint32_t>(area.metadata.size());
            // Entries go out in the container's iteration order, and readFrom keeps the later of
            // any repeated key.
            for (const auto& entry : area.metadata) stream << entry.first << entry.second;
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace location_provider
}  // namespace features
}  // namespace kiro
