/*
 * Converts map-related values to and from JSON: controller TCP requests and responses, map
 * packages, the polymorphic map handle with its four concrete kinds, point PDFs and rectangle-area
 * lists. The writer for a map handle dispatches on the handle's map type to the converter of the
 * matching concrete class and tags the result with "type". The reader dispatches on that tag and
 * uses bitmap when the tag is missing or unknown. Bitmap cells can be large, so they are decoded
 * straight into a vector that is then swapped into the map. Inside a deferral scope, the writer
 * hands the cells to DeferredByteStrings. A read-back path only validates a bitmap reply, using a
 * per-thread kept buffer, and throws the result away.
 */
#include "kiro/robot_platforms/detail/objects/map_objects_json.h"

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "kiro/robot_platforms/detail/objects/artifact_objects_json.h"
#include "kiro/robot_platforms/detail/objects/map_read_back.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"
#include "kiro/system/serialization/deferred_byte_strings.h"
#include "kiro/system/util/byte_codec.h"
#include "kiro/system/util/cell_limits.h"
#include "kiro/system/util/large_buffer.h"

namespace kiro {
namespace system {
namespace serialization {

using json::member;
namespace lp = kiro::features::location_provider;
namespace rpd = kiro::robot_platforms::detail;
typedef boost::shared_ptr<rpd::TeravineTcpRequest> RequestPtr;
typedef boost::shared_ptr<rpd::TeravineTcpResponse> ResponsePtr;

template <>
Json::Value convertToJson<RequestPtr>(const RequestPtr& object) {
    Json::Value value;
    // The pointer must be non-null; it is dereferenced without a check.
    value["command"] = object->command();
    value["args"] = object->args();
    return value;
}

template <>
RequestPtr convertFromJson<RequestPtr>(const Json::Value& value) {
    // The command string is required, and args is stored as the raw JSON value with no conversion.
    RequestPtr request(new rpd::TeravineTcpRequest(json::asString(member(value, "command"))));
    request->setArgs(member(value, "args"));
    return request;
}

template <>
Json::Value convertToJson<ResponsePtr>(const ResponsePtr& object) {
    Json::Value value;
    value["request_id"] = Json::Value(static_cast<Json::UInt>(object->requestId()));
    value["result"] = object->result();
    return value;
}

template <>
ResponsePtr convertFromJson<ResponsePtr>(const Json::Value& value) {
    const Json::Value& requestId = member(value, "request_id");
    const Json::Value& result = member(value, "result");
    // A reply missing either member yields an empty pointer rather than a throw, so callers must
    // test the result before use.
    if (requestId.isNull() || result.isNull()) return ResponsePtr();
    ResponsePtr response(new rpd::TeravineTcpResponse());
    response->setRequestId(json::asUInt(requestId));
    response->setResult(result);
    return response;
}

template <>
Json::Value convertToJson<lp::MapType>(const lp::MapType& object) {
    return enumToJson(object);
}
template <>
lp::MapType convertFromJson<lp::MapType>(const Json::Value& value) {
    return enumFromJson<lp::MapType>(value);
}
template <>
Json::Value convertToJson<lp::MapKind>(const lp::MapKind& object) {
    return enumToJson(object);
}
template <>
lp::MapKind convertFromJson<lp::MapKind>(const Json::Value& value) {
    return enumFromJson<lp::MapKind>(value);
}

template <>
Json::Value convertToJson<rpd::objects::MapPackage>(const rpd::objects::MapPackage& object) {
    Json::Value value;
    value["type"] = toJson(object.type);
    value["kind"] = toJson(object.kind);
    // "partially" is always written, but on reading it is consulted only when a map is present.
    value["partially"] = object.partially;
    // A map wins over an area, and an empty area is dropped. A package with neither therefore
    // reads back through the type-and-kind constructor.
    if (object.hasMap)
        value["map"] = toJson(object.map);
    else if (!object.area.isEmpty())
        value["area"] = toJson(object.area);
    return value;
}

template <>
rpd::objects::MapPackage convertFromJson<rpd::objects::MapPackage>(const Json::Value& value) {
    const lp::MapType type = fromJson<lp::MapType>(member(value, "type"));
    const lp::MapKind kind = fromJson<lp::MapKind>(member(value, "kind"));
    // The checks run in the same order the writer chose, map first, so a value with both members
    // is read as a map package.
    if (json::hasMember(value, "map")) {
        const lp::Map map = fromJson<lp::Map>(member(value, "map"));
        return rpd::objects::MapPackage(map, type, kind, json::asBool(member(value, "partially")));
    }
    if (json::hasMember(value, "area"))
        return rpd::objects::MapPackage(type, fromJson<kiro::core::RectangleF>(member(value, "area")), kind);
    return rpd::objects::MapPackage(type, kind);
}

template <>
Json::Value convertToJson<lp::Map>(const lp::Map& object) {
    // An invalid handle becomes JSON null, with no type tag.
    if (!object.isValid()) return Json::Value();
    Json::Value value;
    const lp::MapType type = object.getMapType();
    switch (type) {
        case lp::MapTypeBitmap:
            value = toJson(object.asBitmapMap());
            break;
        case lp::MapTypePoints:
            value = toJson(object.castToPointsMap());
            break;
        case lp::MapTypeImageFeatures:
            value = toJson(object.castToImageFeaturesMap());
            break;
        case lp::MapTypeRectangleArea:
            value = toJson(object.castToRectangleAreaMap());
            break;
        default:
            return Json::Value();
    }
    // A handle whose implementation is not of the class its type names writes nothing.
    if (value.isNull()) return value;
    // The tag is added after the concrete converter so convertFromJson<lp::Map> can pick the
    // class. A bitmap map written directly by its own converter carries no tag and still reads
    // back as a bitmap through the fallback.
    value["type"] = toJson(type);
    return value;
}

template <>
lp::Map convertFromJson<lp::Map>(const Json::Value& value) {
    const Json::Value& type = member(value, "type");
    // A missing tag, or a tag matching none of the three cases below (bitmap included), falls
    // through to the bitmap reader.
    if (!type.isNull()) {
        switch (json::asInt(type)) {
            case lp::MapTypePoints:
                return fromJson<lp::PointsMap>(value);
            case lp::MapTypeImageFeatures:
                return fromJson<lp::ImageFeaturesMap>(value);
            case lp::MapTypeRectangleArea:
                return fromJson<lp::RectangleAreaMap>(value);
            default:
                break;
        }
    }
    return fromJson<lp::BitmapMap>(value);
}

template <>
Json::Value convertToJson<lp::BitmapMap>(const lp::BitmapMap& object) {
    if (!object.isValid()) return Json::Value();
    Json::Value value;
    value["real_x"] = static_cast<double>(object.getMapPosition().x());
    value["real_y"] = static_cast<double>(object.getMapPosition().y());
    value["dimension_x"] = object.getMapDimension().x();
    value["dimension_y"] = object.getMapDimension().y();
    // Only the x component of the resolution is written; the reader takes a single resolution
    // value.
    value["resolution"] = static_cast<double>(object.getMapResolution().x());
    // The cells are the map's own and outlive the value: inside a deferral scope they are written
    // straight into the request text instead of through a string here.
    DeferredByteStrings* deferred = DeferredByteStrings::current();
    const std::vector<std::uint8_t>& cells = object.getMapData();
    value["map_data"] =
        deferred != nullptr && !cells.empty() ? deferred->add(cells.data(), cells.size()) : toJson(cells);
    return value;
}

namespace {

// A bitmap map reply's fields other than its cells.
struct BitmapFields {
    float realX;
    float realY;
    std::int32_t dimensionX;
    std::int32_t dimensionY;
    float resolution;
    // Read with asUInt and stored as int64.
    std::int64_t timestamp;
};

// Reads a bitmap map reply, its cells into `cells` (whose memory is used again when it has room).
// Throws for a reply that is no bitmap map.
BitmapFields readBitmapMap(const Json::Value& value, std::vector<std::uint8_t>& cells) {
    BitmapFields fields;
    fields.dimensionX = json::asInt(member(value, "dimension_x"));
    fields.dimensionY = json::asInt(member(value, "dimension_y"));
    // Before the cells are decoded: their count must match the dimensions.
    if (fields.dimensionX >= 0 && fields.dimensionY >= 0)
        kiro::system::util::checkGridCells(fields.dimensionX, fields.dimensionY, "bitmap map");
    fields.realX = json::asFloat(member(value, "real_x"));
    fields.realY = json::asFloat(member(value, "real_y"));
    fields.resolution = json::asFloat(member(value, "resolution"));
    // The byte string's own rules (see its converter), decoded in place.
    const Json::Value& data = member(value, "map_data");
    if (!data.isString()) throw std::invalid_argument("value");
    const char* begin = nullptr;
    const char* end = nullptr;
    data.getString(&begin, &end);
    cells.clear();
    // An empty string leaves the cells empty without calling the decoder. That passes the final
    // check only if one dimension is zero.
    if (begin != end &&
        !kiro::system::util::decodeByteString(begin, static_cast<std::size_t>(end - begin), cells))
        throw std::invalid_argument("value");
    fields.timestamp = json::asUInt(member(value, "timestamp"));
    // A grid whose cells do not fill its dimensions would send every later reader of the cells
    // out of bounds.
    if (fields.dimensionX < 0 || fields.dimensionY < 0 ||
        static_cast<std::uint64_t>(fields.dimensionX) * static_cast<std::uint64_t>(fields.dimensionY) !=
            cells.size())
        throw std::invalid_argument("map dimensions disagree with the cell data");
    return fields;
}

// The cells of the maps a thread reads only to check them: a map's few MB are taken once, not fresh on
// every read; a larger block is given back at once, and a kept one 10 s after its last read (by the keep
// reclaimer's thread, with no further read on this one).
const kiro::system::util::KeepPolicy kReadBackPolicy{std::size_t(8) << 20, std::chrono::seconds(10)};

}  // namespace

template <>
lp::BitmapMap convertFromJson<lp::BitmapMap>(const Json::Value& value) {
    // A fresh vector each call, since its memory leaves with the returned map; only the read-back
    // path below reuses a buffer.
    std::vector<std::uint8_t> cells;
    const BitmapFields fields = readBitmapMap(value, cells);
    lp::BitmapMap map = lp::BitmapMap::create();
    // The cells are moved in rather than copied: a grid may hold tens of megabytes.
    map.setMapData(fields.realX, fields.realY, fields.dimensionX, fields.dimensionY, fields.resolution,
                   std::vector<std::uint8_t>(), fields.timestamp);
    map.getMapData().swap(cells);
    return map;
}

template <>
rpd::objects::MapReadBack convertFromJson<rpd::objects::MapReadBack>(const Json::Value& value) {
    const Json::Value& type = member(value, "type");
    if (!type.isNull()) {
        // As convertFromJson<lp::Map> dispatches; these maps are small.
        switch (json::asInt(type)) {
            case lp::MapTypePoints:
                // The non-bitmap kinds are parsed only so that a malformed one throws; the map
                // built here is discarded.
                fromJson<lp::PointsMap>(value);
                return rpd::objects::MapReadBack();
            case lp::MapTypeImageFeatures:
                fromJson<lp::ImageFeaturesMap>(value);
                return rpd::objects::MapReadBack();
            case lp::MapTypeRectangleArea:
                fromJson<lp::RectangleAreaMap>(value);
                return rpd::objects::MapReadBack();
            default:
                break;
        }
    }
    // One kept buffer per thread, so concurrent read-backs on different threads never share cells.
    static thread_local kiro::system::util::KeptVector kept{kReadBackPolicy};
    std::vector<std::uint8_t>& cells = kept.beginUse();
    // The guard is a local object, so its destructor ends the use even when readBitmapMap throws.
    const kiro::system::util::KeptVectorUse use{kept};
    // The returned fields are ignored: the read-back succeeds by not throwing.
    readBitmapMap(value, cells);
    return rpd::objects::MapReadBack();
}

template <>
Json::Value convertToJson<lp::PointPDF>(const lp::PointPDF& object) {
    Json::Value value;
    // The point id is written as an unsigned JSON number and read back with asUInt.
    value["id"] = Json::Value(static_cast<Json::UInt>(object.id));
    value["location"] = toJson(object.location);
    value["circular_error_probability"] = static_cast<double>(object.circular_error_probability);
    value["tags"] = toJson(object.tags);
    return value;
}

template <>
lp::PointPDF convertFromJson<lp::PointPDF>(const Json::Value& value) {
    lp::PointPDF object;
    object.id = json::asUInt(member(value, "id"));
    object.location = fromJson<kiro::core::Location>(member(value, "location"));
    object.circular_error_probability = json::asFloat(member(value, "circular_error_probability"));
    object.tags = fromJson<std::vector<std::string>>(member(value, "tags"));
    return object;
}

template <>
Json::Value convertToJson<lp::PointsMap>(const lp::PointsMap& object) {
    if (!object.isValid()) return Json::Value();
    Json::Value value;
    Json::Value points(Json::arrayValue);
    // Each point is written through the PointPDF converter above, in index order.
    for (std::uint32_t i = 0; i < object.size(); ++i) points.append(toJson(object.at(i)));
    value["points"] = points;
    return value;
}

template <>
lp::PointsMap convertFromJson<lp::PointsMap>(const Json::Value& value) {
    lp::PointsMap map = lp::PointsMap::create(json::asUInt(member(value, "timestamp")));
    const Json::Value& points = member(value, "points");
    // A points member that is not an array leaves the map with no points. Otherwise the map is
    // resized to the array length and each slot is filled in order.
    if (points.isArray()) {
        const std::uint32_t count = static_cast<std::uint32_t>(json::size(points));
        map.resize(count);
        for (std::uint32_t i = 0; i < count; ++i)
            map.at(i) = fromJson<lp::PointPDF>(json::element(points, i));
    }
    return map;
}

template <>
Json::Value convertToJson<lp::ImageFeaturesMap>(const lp::ImageFeaturesMap& object) {
    if (!object.isValid()) return Json::Value();
    std::vector<unsigned char> bytes;
    BufferStreamAdaptor stream(bytes);
    lp::ImageFeaturesMap map(object);
    // The map's binary writeTo form is carried as a byte string under "points", next to the
    // timestamp; writeTo runs on a copy of the argument.
    map.writeTo(stream);
    Json::Value value;
    value["timestamp"] = int64ToJson(object.getMapTimestamp());
    value["points"] = toJson(bytes);
    return value;
}

template <>
lp::ImageFeaturesMap convertFromJson<lp::ImageFeaturesMap>(const Json::Value& value) {
    lp::ImageFeaturesMap map = lp::ImageFeaturesMap::create(int64FromJson(member(value, "timestamp")));
    std::vector<unsigned char> bytes = fromJson<std::vector<unsigned char>>(member(value, "points"));
    BufferStreamAdaptor stream(bytes);
    // Bytes that readFrom rejects make the conversion throw rather than return a partly read map.
    if (!map.readFrom(stream)) throw std::invalid_argument("invalid image features map");
    return map;
}

template <>
Json::Value convertToJson<lp::RectangleAreaMap>(const lp::RectangleAreaMap& object) {
    if (!object.isValid()) return Json::Value();
    Json::Value value;
    value["timestamp"] = int64ToJson(object.getMapTimestamp());
    value["id"] = object.getId();
    Json::Value areas(Json::arrayValue);
    for (std::uint32_t i = 0; i < object.size(); ++i) areas.append(toJson(object.at(i)));
    value["areas"] = areas;
    return value;
}

template <>
lp::RectangleAreaMap convertFromJson<lp::RectangleAreaMap>(const Json::Value& value) {
    lp::RectangleAreaMap map = lp::RectangleAreaMap::create(int64FromJson(member(value, "timestamp")));
    map.getId() = json::asString(member(value, "id"));
    const Json::Value& areas = member(value, "areas");
    if (areas.isArray()) {
        // Areas that convert are gathered first and added in one call; an areas member that is not
        // an array leaves the map with no areas.
        std::vector<kiro::features::artifact_provider::RectangleArea> converted;
        converted.reserve(json::size(areas));
        for (std::size_t i = 0; i < json::size(areas); ++i) {
            // One malformed area (an unknown usage, say) does not cost the others.
            try {
                converted.push_back(
                    fromJson<kiro::features::artifact_provider::RectangleArea>(json::element(areas, i)));
            } catch (const std::exception&) {
            }
        }
        map.addAreas(converted);
    }
    return map;
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
