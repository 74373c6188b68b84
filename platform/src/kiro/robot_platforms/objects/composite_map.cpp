/*
 * Implements the layer types of a composite map. Each layer keeps a string-to-string metadata
 * table next to typed fields, and every setter writes both, so the metadata mirrors the fields it
 * covers. Numbers are written in the C locale through to_chars. clear in each subclass empties the
 * subclass's own data and then calls MapLayer::clear, which wipes the whole metadata table. The
 * file also holds the layer type strings, the exception type with source location, the mapping
 * from image-feature type to map kind, and a byte form for feature descriptors.
 */
#include "kiro/robot_platforms/objects/composite_map.h"

#include <charconv>
#include <cstring>

#include <boost/endian/conversion.hpp>

#include "kiro/system/generic_map.h"
#include "kiro/system/io/i_stream_io.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

namespace {

// "%.*g" in the C locale whatever the process locale is: to_chars never consults it.
template <class T>
std::string formatGeneral(T value, int precision) {
    // 64 bytes hold any float or double in general format at precision 17, for example
    // "-2.2250738585072014e-308" is 24 characters. to_chars writes no terminator, so the string is
    // cut at result.ptr.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
    return std::string(text, result.ptr);
}

}  // namespace

const char* const kGridMapLayerType = "vnd.norvik.map-layer/vnd.grid-map+binary";
const char* const kLineMapLayerType = "vnd.norvik.map-layer/vnd.line-map+binary";
const char* const kPoseMapLayerType = "vnd.norvik.map-layer/vnd.pose-map+binary";
const char* const kPointsMapLayerType = "vnd.norvik.map-layer/vnd.points-map+binary";
const char* const kImageFeaturesMapLayerType = "vnd.norvik.map-layer/vnd.image-features-map+binary";
const char* const kRectangleAreaMapLayerType = "vnd.norvik.map-layer/vnd.rectangle-area-map-v2+binary";
const char* const kRectangleAreaMapLayerOldType = "vnd.norvik.map-layer/vnd.rectangle-area-map+binary";

CompositeMapException::CompositeMapException(const std::string& message, const char* file,
                                             const char* function, int line)
    : ExceptionBase(message) {
    // Stores the file, function and line the caller passes, next to the message kept by
    // ExceptionBase.
    setLocation_(file, function, line);
}

CompositeMapException::~CompositeMapException() = default;

MapLayer::MapLayer() = default;
MapLayer::~MapLayer() = default;

void MapLayer::clear() {
    // Clearing the whole table also drops keys that subclass setters wrote, such as origin_x or
    // feature_type.
    metadata_.clear();
    name_.clear();
    usage_.clear();
    type_.clear();
}

void MapLayer::setName(const std::string& name) {
    // Every setter updates the metadata entry and the cached field together, so getters and
    // serialized metadata agree.
    metadata_["name"] = name;
    name_ = name;
}

void MapLayer::setUsage(const std::string& usage) {
    metadata_["usage"] = usage;
    usage_ = usage;
}

void MapLayer::setType(const std::string& type) {
    metadata_["type"] = type;
    type_ = type;
}

// Dimension and resolution start at zero and origin at a default Location, which matches what
// clear restores.
GridMapLayer::GridMapLayer() : dimension_(0, 0), resolution_(0.0f, 0.0f) {}
GridMapLayer::~GridMapLayer() = default;

void GridMapLayer::clear() {
    cells_.clear();
    origin_ = kiro::core::Location();
    dimension_.setZero();
    resolution_.setZero();
    MapLayer::clear();
}

void GridMapLayer::setOrigin(const kiro::core::Location& origin) {
    // 17 significant digits round-trip an IEEE double and 9 round-trip a float. For example, the
    // float 0.05f is written with 9 digits as "0.0500000007".
    metadata()["origin_x"] = formatGeneral(origin.x(), 17);
    metadata()["origin_y"] = formatGeneral(origin.y(), 17);
    origin_ = origin;
}

void GridMapLayer::setDimension(const Eigen::Vector2i& dimension) {
    // std::to_string on an int does not depend on locale grouping, so "1024" never becomes
    // "1,024".
    metadata()["dimension_width"] = std::to_string(dimension.x());
    metadata()["dimension_height"] = std::to_string(dimension.y());
    dimension_ = dimension;
}

void GridMapLayer::setResolution(const Eigen::Vector2f& resolution) {
    metadata()["resolution_x"] = formatGeneral(resolution.x(), 9);
    metadata()["resolution_y"] = formatGeneral(resolution.y(), 9);
    resolution_ = resolution;
}

LineMapLayer::LineMapLayer() = default;
LineMapLayer::~LineMapLayer() = default;

void LineMapLayer::clear() {
    lines_.clear();
    MapLayer::clear();
}

PoseMapLayer::PoseMapLayer() = default;
PoseMapLayer::~PoseMapLayer() = default;

void PoseMapLayer::clear() {
    poses_.clear();
    MapLayer::clear();
}

PointsMapLayer::PointsMapLayer() = default;
PointsMapLayer::~PointsMapLayer() = default;

void PointsMapLayer::clear() {
    points_.clear();
    MapLayer::clear();
}

ImageFeaturesMapLayer::ImageFeaturesMapLayer() {
    // Writes feature_type "0" at construction so the key exists from the start. clear removes it
    // again.
    setFeatureType(0);
}
ImageFeaturesMapLayer::~ImageFeaturesMapLayer() = default;

void ImageFeaturesMapLayer::clear() {
    observations_.clear();
    MapLayer::clear();
}

void ImageFeaturesMapLayer::setFeatureType(int featureType) {
    // Cast to unsigned, a negative type is written as its wrapped value, for example -1 becomes
    // "4294967295".
    metadata()["feature_type"] = std::to_string(static_cast<std::uint32_t>(featureType));
    featureType_ = featureType;
}

RectangleAreaMapLayer::RectangleAreaMapLayer() {
    // A new layer carries an empty id and version 1 in its metadata.
    setId(std::string());
    kiro::system::metadataSetValue<int>(metadata(), "version", 1);
}
RectangleAreaMapLayer::~RectangleAreaMapLayer() = default;

void RectangleAreaMapLayer::clear() {
    areas_.clear();
    MapLayer::clear();
}

void RectangleAreaMapLayer::setId(const std::string& id) {
    metadata()["id"] = id;
    id_ = id;
}

UnknownMapLayer::UnknownMapLayer() = default;
UnknownMapLayer::~UnknownMapLayer() = default;

void UnknownMapLayer::clear() {
    data_.clear();
    MapLayer::clear();
}

// Type 1 maps to the DBoW kind and 2 to the marker kind. Any other value returns false and leaves
// kind untouched.
bool imageFeaturesTypeToMapKind(int featureType, kiro::features::location_provider::MapKind& kind) {
    switch (featureType) {
        case 1:
            kind = kiro::features::location_provider::MapKindDbowMap;
            return true;
        case 2:
            kind = kiro::features::location_provider::MapKindMarkerMap;
            return true;
        default:
            return false;
    }
}

void featureDescriptorsToBytes(
    const std::vector<kiro::features::location_provider::FeatureDescriptor>& descriptors,
    std::vector<std::uint8_t>& block) {
    block.clear();
    // The layout is a 32-bit count, then a 32-bit word id and a float value per descriptor. Three
    // descriptors take 4 + 3 × 8 = 28 bytes, which is what reserve sizes for.
    block.reserve(4 + 8 * descriptors.size());
    kiro::system::serialization::BufferStreamAdaptor out(block);
    kiro::system::io::operator<<(out, static_cast<std::uint32_t>(descriptors.size()));
    for (const auto& descriptor : descriptors) {
        kiro::system::io::operator<<(out, static_cast<std::uint32_t>(descriptor.wordId));
        kiro::system::io::operator<<(out, static_cast<float>(descriptor.wordValue));
    }
}

bool bytesToFeatureDescriptors(
    const std::vector<std::uint8_t>& block,
    std::vector<kiro::features::location_provider::FeatureDescriptor>& descriptors) {
    descriptors.clear();
    // Fewer than four bytes cannot hold the count, so the result is false with descriptors already
    // cleared.
    if (block.size() < 4) return false;
    std::uint32_t count;
    std::memcpy(&count, block.data(), 4);
    count = boost::endian::little_to_native(count);
    // Check the count against the block before sizing anything for it.
    if ((block.size() - 4) / 8 < count) return false;
    descriptors.resize(count);
    const std::uint8_t* cursor = block.data() + 4;
    for (auto& descriptor : descriptors) {
        std::uint32_t id;
        std::uint32_t valueBits;
        std::memcpy(&id, cursor, 4);
        std::memcpy(&valueBits, cursor + 4, 4);
        // The value's byte order is fixed as an integer first, and only then are its bits copied
        // into a float. memcpy does the reinterpretation without breaking aliasing rules.
        valueBits = boost::endian::little_to_native(valueBits);
        float value;
        std::memcpy(&value, &valueBits, 4);
        descriptor.wordId = boost::endian::little_to_native(id);
        descriptor.wordValue = value;
        cursor += 8;
    }
    return true;
}

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
