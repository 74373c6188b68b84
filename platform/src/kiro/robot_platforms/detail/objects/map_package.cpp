/*
 * Holds either a map or a map request (type, kind, optional area) and writes or reads it as a
 * binary record on an IStream. The record is hasMap, partially, type and kind, followed by the map
 * body in the form the class for that type writes. Only the constructor that takes a map sets
 * hasMap. writeTo and readFrom must keep this field order in step. readFrom checks type and kind
 * before reading the body and turns any exception into false; writeTo has no such catch.
 */
#include "kiro/robot_platforms/detail/objects/map_package.h"

#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"
#include "kiro/system/io/i_stream_io.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {

namespace lp = kiro::features::location_provider;

MapPackage::MapPackage()
    : type(lp::MapTypeBitmap), kind(lp::MapKindExploreMap), area(), hasMap(false), partially(false) {}

MapPackage::MapPackage(lp::MapType type_, const kiro::core::RectangleF& area_, lp::MapKind kind_)
    : type(type_), kind(kind_), area(area_), hasMap(false), partially(false) {}

MapPackage::MapPackage(lp::MapType type_, lp::MapKind kind_)
    : type(type_), kind(kind_), area(), hasMap(false), partially(false) {}

MapPackage::MapPackage(const lp::Map& map_, lp::MapType type_, lp::MapKind kind_, bool partially_)
    : map(map_), type(type_), kind(kind_), area(), hasMap(true), partially(partially_) {}

MapPackage::~MapPackage() = default;

bool MapPackage::writeTo(kiro::system::io::IStream& stream) {
    using kiro::system::io::operator<<;
    // The order of these header fields is the order readFrom reads them.
    stream << hasMap << partially << static_cast<std::int32_t>(type) << static_cast<std::int32_t>(kind);
    switch (type) {
        case lp::MapTypeBitmap:
            // Type 0 carries a grid: a bitmap map's cells or a points map's rendering. An image-features or
            // rectangle-area map has none, and its empty grid would replace the controller's whole map.
            if (!map.isValid() ||
                (map.getMapType() != lp::MapTypeBitmap && map.getMapType() != lp::MapTypePoints))
                return false;
            return map.writeTo(stream);
        case lp::MapTypePoints:
            // For the other types, fromMap turns the handle into the class the package type names,
            // and that class writes the body.
            return lp::PointsMap::fromMap(map).writeTo(stream);
        case lp::MapTypeImageFeatures:
            return lp::ImageFeaturesMap::fromMap(map).writeTo(stream);
        case lp::MapTypeRectangleArea:
            return lp::RectangleAreaMap::fromMap(map).writeTo(stream);
        default:
            return false;
    }
}

bool MapPackage::readFrom(kiro::system::io::IStream& stream) {
    try {
        using kiro::system::io::operator>>;
        std::uint8_t hasMapByte = 0;
        std::uint8_t partiallyByte = 0;
        stream >> hasMapByte;
        // Any nonzero byte reads as true.
        hasMap = hasMapByte != 0;
        stream >> partiallyByte;
        partially = partiallyByte != 0;
        std::int32_t typeValue = 0;
        stream >> typeValue;
        // A type outside the range from bitmap to rectangle area fails before the kind is read.
        if (typeValue < lp::MapTypeBitmap || typeValue > lp::MapTypeRectangleArea) return false;
        type = static_cast<lp::MapType>(typeValue);
        std::int32_t kindValue = 0;
        stream >> kindValue;
        // Only the kind values listed here are accepted; any other makes the whole read fail.
        switch (kindValue) {
            case 0:
            case 10:
            case 20:
            case 50:
            case 70:  // marker maps travel as kind 70 and must come back from a download
            case 80:
                break;
            default:
                return false;
        }
        kind = static_cast<lp::MapKind>(kindValue);
        switch (type) {
            case lp::MapTypePoints: {
                // Each typed map starts with timestamp 0, and the body read that follows fills it
                // in.
                lp::PointsMap typed = lp::PointsMap::create(0);
                map = typed;
                return typed.readFrom(stream);
            }
            case lp::MapTypeImageFeatures: {
                lp::ImageFeaturesMap typed = lp::ImageFeaturesMap::create(0);
                map = typed;
                return typed.readFrom(stream);
            }
            case lp::MapTypeRectangleArea: {
                lp::RectangleAreaMap typed = lp::RectangleAreaMap::create(0);
                map = typed;
                return typed.readFrom(stream);
            }
            default:
                // A bitmap type is read by the handle's own readFrom.
                return map.readFrom(stream);
        }
    } catch (...) {
        // A stream error, or anything else thrown while reading, reports failure instead of
        // propagating.
        return false;
    }
}

}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
