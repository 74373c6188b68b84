#include "kiro/robot_platforms/detail/objects/map_objects_json.h"

#include <stdexcept>

#include "kiro/robot_platforms/detail/objects/artifact_objects_json.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"
#include "kiro/system/serialization/deferred_byte_strings.h"
#include "kiro/system/util/cell_limits.h"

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
    value["command"] = object->command();
    value["args"] = object->args();
    return value;
}

template <>
RequestPtr convertFromJson<RequestPtr>(const Json::Value& value) {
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
    value["partially"] = object.partially;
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
    value["type"] = toJson(type);
    return value;
}

template <>
lp::Map convertFromJson<lp::Map>(const Json::Value& value) {
    const Json::Value& type = member(value, "type");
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
    value["resolution"] = static_cast<double>(object.getMapResolution().x());
    // The cells are the map's own and outlive the value: inside a deferral scope they are written
    // straight into the request text instead of through a string here.
    DeferredByteStrings* deferred = DeferredByteStrings::current();
    const std::vector<std::uint8_t>& cells = object.getMapData();
    value["map_data"] =
        deferred != nullptr && !cells.empty() ? deferred->add(cells.data(), cells.size()) : toJson(cells);
    return value;
}

template <>
lp::BitmapMap convertFromJson<lp::BitmapMap>(const Json::Value& value) {
    const std::int32_t dimensionX = json::asInt(member(value, "dimension_x"));
    const std::int32_t dimensionY = json::asInt(member(value, "dimension_y"));
    // Before the cells are decoded: their count must match the dimensions.
    if (dimensionX >= 0 && dimensionY >= 0)
        kiro::system::util::checkGridCells(dimensionX, dimensionY, "bitmap map");
    const float realX = json::asFloat(member(value, "real_x"));
    const float realY = json::asFloat(member(value, "real_y"));
    const float resolution = json::asFloat(member(value, "resolution"));
    std::vector<std::uint8_t> cells = fromJson<std::vector<std::uint8_t>>(member(value, "map_data"));
    const std::int64_t timestamp = json::asUInt(member(value, "timestamp"));
    // A grid whose cells do not fill its dimensions would send every later reader of the cells
    // out of bounds.
    if (dimensionX < 0 || dimensionY < 0 ||
        static_cast<std::uint64_t>(dimensionX) * static_cast<std::uint64_t>(dimensionY) != cells.size())
        throw std::invalid_argument("map dimensions disagree with the cell data");
    lp::BitmapMap map = lp::BitmapMap::create();
    // The cells are moved in rather than copied: a grid may hold tens of megabytes.
    map.setMapData(realX, realY, dimensionX, dimensionY, resolution, std::vector<std::uint8_t>(), timestamp);
    map.getMapData().swap(cells);
    return map;
}

template <>
Json::Value convertToJson<lp::PointPDF>(const lp::PointPDF& object) {
    Json::Value value;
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
    for (std::uint32_t i = 0; i < object.size(); ++i) points.append(toJson(object.at(i)));
    value["points"] = points;
    return value;
}

template <>
lp::PointsMap convertFromJson<lp::PointsMap>(const Json::Value& value) {
    lp::PointsMap map = lp::PointsMap::create(json::asUInt(member(value, "timestamp")));
    const Json::Value& points = member(value, "points");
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
