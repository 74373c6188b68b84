/*
 * JSON converters for artifact types, reached through toJson and fromJson. ArtifactUsage is
 * written as a name whose array index is the enum value. RectangleArea writes both a "usage" name
 * and a numeric "type", and the reader falls back to "type" when "usage" is absent. Lines are
 * packed into 20 bytes each through the wire helpers and handed to the byte-vector converter. Pose
 * maps sit under a "payload" object keyed by name.
 */
#include "kiro/robot_platforms/detail/objects/artifact_objects_json.h"

#include <stdexcept>

#include "kiro/system/generic_map.h"
#include "wire_bytes.h"

namespace kiro {
namespace system {
namespace serialization {

using json::member;
using kiro::core::Line;
using kiro::features::artifact_provider::ArtifactUsage;
using kiro::features::artifact_provider::RectangleArea;
using kiro::robot_platforms::objects::PoseEntry;
namespace wire = kiro::robot_platforms::detail::objects::wire;

namespace {

// The position of each name is its enum value, used both ways, so this order must match
// ArtifactUsage values 0 to 4.
const char* const kUsageNames[] = {"virtual_wall", "virtual_track", "schedule_area", "maintenance_area",
                                   "forbidden_area"};
const char* const kRectangleAreaTypeKey = "rectangle_area_type";
// Four 32-bit floats plus one 32-bit segment id, at offsets 0, 4, 8, 12 and 16 in getLine.
const std::size_t kLineBytes = 20;

void putLine(std::vector<std::uint8_t>& out, const Line& line) {
    wire::putF32(out, line.startP().x());
    wire::putF32(out, line.startP().y());
    wire::putF32(out, line.endP().x());
    wire::putF32(out, line.endP().y());
    wire::putU32(out, static_cast<std::uint32_t>(line.segmentId()));
}

// Reads 20 bytes from p; each caller checks the length before calling.
Line getLine(const std::uint8_t* p) {
    return Line(kiro::core::Point(wire::getF32(p), wire::getF32(p + 4)),
                kiro::core::Point(wire::getF32(p + 8), wire::getF32(p + 12)),
                static_cast<std::int32_t>(wire::getU32(p + 16)));
}

}  // namespace

template <>
Json::Value convertToJson<ArtifactUsage>(const ArtifactUsage& object) {
    const int index = static_cast<int>(object);
    // Any value outside 0..4 throws invalid_argument instead of indexing past the array.
    if (index < 0 || index > 4) throw std::invalid_argument("value");
    return Json::Value(kUsageNames[index]);
}

template <>
ArtifactUsage convertFromJson<ArtifactUsage>(const Json::Value& value) {
    if (!value.isString()) throw std::invalid_argument("value");
    const std::string name = value.asString();
    // The match is exact and case-sensitive; an unknown name throws after the loop.
    for (int i = 0; i < 5; ++i) {
        if (name == kUsageNames[i]) return static_cast<ArtifactUsage>(i);
    }
    throw std::invalid_argument("value");
}

template <>
Json::Value convertToJson<RectangleArea>(const RectangleArea& object) {
    Json::Value value;
    value["id"] = Json::Value(static_cast<Json::UInt>(object.id));
    value["rect"] = toJson(object.area);
    value["usage"] = toJson(object.usage);
    value["metadata"] = toJson(object.metadata);
    // Maintenance areas write type 0, and other usages write 4. A schedule area writes the number
    // stored in metadata under rectangle_area_type, for example 3 gives "type": 3; without that
    // entry it writes no "type" at all.
    if (object.usage == kiro::features::artifact_provider::ArtifactUsageMaintenanceArea) {
        value["type"] = Json::Value(0u);
    } else if (object.usage == kiro::features::artifact_provider::ArtifactUsageScheduleArea) {
        unsigned int type = 0;
        if (kiro::system::metadataTryGetValue<unsigned int>(object.metadata, kRectangleAreaTypeKey, type))
            value["type"] = Json::Value(type);
    } else {
        value["type"] = Json::Value(4u);
    }
    return value;
}

template <>
RectangleArea convertFromJson<RectangleArea>(const Json::Value& value) {
    RectangleArea object;
    object.id = json::asUInt(member(value, "id"));
    object.area = fromJson<kiro::core::OrientedRectangleF>(member(value, "rect"));
    // "usage" wins when present, and only then is "metadata" read. Otherwise type 0 gives a
    // maintenance area, and any other number gives a schedule area that keeps the number in
    // metadata. With neither key, usage stays as RectangleArea default-constructs it.
    if (json::hasMember(value, "usage")) {
        object.usage = fromJson<ArtifactUsage>(member(value, "usage"));
        object.metadata = fromJson<std::map<std::string, std::string>>(member(value, "metadata"));
    } else if (json::hasMember(value, "type")) {
        const unsigned int type = json::asUInt(member(value, "type"));
        if (type == 0) {
            object.usage = kiro::features::artifact_provider::ArtifactUsageMaintenanceArea;
        } else {
            object.usage = kiro::features::artifact_provider::ArtifactUsageScheduleArea;
            kiro::system::metadataSetValue<unsigned int>(object.metadata, kRectangleAreaTypeKey, type);
        }
    }
    return object;
}

template <>
Json::Value convertToJson<Line>(const Line& object) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kLineBytes);
    putLine(bytes, object);
    // A single line is the same 20 bytes, serialized as a byte vector with no wrapping member.
    return toJson(bytes);
}

template <>
Line convertFromJson<Line>(const Json::Value& value) {
    const std::vector<std::uint8_t> bytes = fromJson<std::vector<std::uint8_t>>(value);
    // Anything but exactly 20 bytes throws invalid_argument.
    if (bytes.size() != kLineBytes) throw std::invalid_argument("value");
    return getLine(bytes.data());
}

template <>
Json::Value convertToJson<std::vector<Line>>(const std::vector<Line>& object) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(object.size() * kLineBytes);
    for (const Line& line : object) putLine(bytes, line);
    return toJson(bytes);
}

template <>
std::vector<Line> convertFromJson<std::vector<Line>>(const Json::Value& value) {
    // Reads the packed bytes from the "lines" member.
    const std::vector<std::uint8_t> bytes = fromJson<std::vector<std::uint8_t>>(member(value, "lines"));
    // Sixty bytes give three lines, and an empty byte vector gives an empty list; any remainder
    // throws.
    if (bytes.size() % kLineBytes != 0) throw std::invalid_argument("value");
    std::vector<Line> lines;
    lines.reserve(bytes.size() / kLineBytes);
    for (std::size_t offset = 0; offset < bytes.size(); offset += kLineBytes)
        lines.push_back(getLine(&bytes[offset]));
    return lines;
}

template <>
Json::Value convertToJson<PoseEntry>(const PoseEntry& object) {
    Json::Value value;
    value["name"] = object.name;
    value["tags"] = toJson(object.tags);
    value["pose"] = toJson(object.pose);
    // flags is written as an int; the reader casts back to 8 bits, so only the low byte survives a
    // read.
    value["flags"] = static_cast<int>(object.flags);
    value["metadata"] = toJson(object.metadata);
    return value;
}

template <>
PoseEntry convertFromJson<PoseEntry>(const Json::Value& value) {
    PoseEntry object;
    object.name = json::asString(member(value, "name"));
    object.tags = fromJson<std::vector<std::string>>(member(value, "tags"));
    object.pose = fromJson<kiro::core::Pose>(member(value, "pose"));
    object.flags = static_cast<std::uint8_t>(json::asInt(member(value, "flags")));
    object.metadata = fromJson<std::map<std::string, std::string>>(member(value, "metadata"));
    return object;
}

template <>
Json::Value convertToJson<std::map<std::string, PoseEntry>>(const std::map<std::string, PoseEntry>& object) {
    Json::Value value;
    // The explicit null means an empty map still writes a "payload" member; the first assignment
    // below turns it into an object.
    value["payload"] = Json::Value();
    for (const auto& entry : object) value["payload"][entry.first] = toJson(entry.second);
    return value;
}

template <>
std::map<std::string, PoseEntry> convertFromJson<std::map<std::string, PoseEntry>>(const Json::Value& value) {
    std::map<std::string, PoseEntry> object;
    const Json::Value& payload = member(value, "payload");
    // Map keys come from the payload member names; each entry's own "name" field is read
    // separately and is not checked against its key.
    for (const std::string& name : json::memberNames(payload))
        object[name] = fromJson<PoseEntry>(member(payload, name));
    return object;
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
