/*
 * Converts localization values to and from JSON objects: auxiliary localization status, weighted
 * and key-frame poses, image-feature observations and image-feature words. Each type has a matched
 * pair of convertToJson and convertFromJson specializations, and each reader looks up the same
 * member names its writer sets. Nested values go through the generic toJson and fromJson, so their
 * own specializations do that work. A list of key-frame poses is not written as an array of
 * objects but packed into one byte string of fixed-size records, so the byte layout in its two
 * converters must stay in step.
 */
#include "kiro/robot_platforms/detail/objects/localization_objects_json.h"

#include "wire_bytes.h"

namespace kiro {
namespace system {
namespace serialization {

using json::member;
namespace lp = kiro::features::location_provider;
namespace wire = kiro::robot_platforms::detail::objects::wire;

namespace {
// Size of one packed key frame: an 8-byte id followed by six 8-byte doubles (x, y, z, yaw, pitch,
// roll), so 8 + 6 × 8 = 56. It sets the reserve when packing and is the record stride and
// divisibility test when unpacking.
const std::size_t kKeyFrameBytes = 56;
}

template <>
Json::Value convertToJson<lp::AuxLocalizationSource>(const lp::AuxLocalizationSource& object) {
    return enumToJson(object);
}

template <>
lp::AuxLocalizationSource convertFromJson<lp::AuxLocalizationSource>(const Json::Value& value) {
    return enumFromJson<lp::AuxLocalizationSource>(value);
}

template <>
Json::Value convertToJson<lp::AuxLocalizationStatus>(const lp::AuxLocalizationStatus& object) {
    Json::Value value;
    // The source enum goes through its own converter, so it is written the way enumToJson writes
    // it.
    value["source"] = toJson(object.source);
    value["enableMapUpdate"] = object.enableMapUpdate;
    value["isSupported"] = object.isSupported;
    value["secondsSinceLastReport"] = object.secondsSinceLastReport;
    return value;
}

template <>
lp::AuxLocalizationStatus convertFromJson<lp::AuxLocalizationStatus>(const Json::Value& value) {
    lp::AuxLocalizationStatus object;
    object.source = fromJson<lp::AuxLocalizationSource>(member(value, "source"));
    object.enableMapUpdate = json::asBool(member(value, "enableMapUpdate"));
    object.isSupported = json::asBool(member(value, "isSupported"));
    // The age is read as an int, so a fractional or out-of-range number is handled as json::asInt
    // handles it.
    object.secondsSinceLastReport = json::asInt(member(value, "secondsSinceLastReport"));
    return object;
}

template <>
Json::Value convertToJson<kiro::core::WeightedPose>(const kiro::core::WeightedPose& object) {
    Json::Value value;
    value["pose"] = toJson(object.pose());
    value["weight"] = static_cast<double>(object.weight());
    return value;
}

template <>
kiro::core::WeightedPose convertFromJson<kiro::core::WeightedPose>(const Json::Value& value) {
    kiro::core::WeightedPose object;
    object.pose() = fromJson<kiro::core::Pose>(member(value, "pose"));
    object.weight() = json::asFloat(member(value, "weight"));
    return object;
}

template <>
Json::Value convertToJson<kiro::core::KeyFramePose>(const kiro::core::KeyFramePose& object) {
    Json::Value value;
    value["pose"] = toJson(object.pose());
    // Only the low 32 bits of the id are written in this single-pose form, so an id above 2^32 - 1
    // reads back changed; the packed list form below keeps all 64 bits.
    value["id"] = Json::Value(static_cast<Json::UInt>(object.id() & 0xFFFFFFFFu));
    return value;
}

template <>
kiro::core::KeyFramePose convertFromJson<kiro::core::KeyFramePose>(const Json::Value& value) {
    kiro::core::KeyFramePose object;
    object.pose() = fromJson<kiro::core::Pose>(member(value, "pose"));
    object.id() = json::asUInt(member(value, "id"));
    return object;
}

template <>
Json::Value convertToJson<std::vector<kiro::core::KeyFramePose>>(
    const std::vector<kiro::core::KeyFramePose>& object) {
    std::vector<std::uint8_t> bytes;
    // The reserve is exact: each frame appends exactly 56 bytes.
    bytes.reserve(object.size() * kKeyFrameBytes);
    for (const kiro::core::KeyFramePose& frame : object) {
        const kiro::core::Pose pose = frame.pose();
        // The order of these puts fixes the record layout: id at offset 0, then x, y, z, yaw,
        // pitch, roll at offsets 8 through 48, which the reader below indexes directly.
        wire::putU64(bytes, frame.id());
        wire::putF64(bytes, pose.x());
        wire::putF64(bytes, pose.y());
        wire::putF64(bytes, pose.z());
        wire::putF64(bytes, pose.yaw());
        wire::putF64(bytes, pose.pitch());
        wire::putF64(bytes, pose.roll());
    }
    Json::Value value;
    value["key_frame_poses"] = toJson(bytes);
    return value;
}

template <>
std::vector<kiro::core::KeyFramePose> convertFromJson<std::vector<kiro::core::KeyFramePose>>(
    const Json::Value& value) {
    const std::vector<std::uint8_t> bytes =
        fromJson<std::vector<std::uint8_t>>(member(value, "key_frame_poses"));
    std::vector<kiro::core::KeyFramePose> frames;
    // An empty string, or one whose length is not a multiple of 56, yields an empty list instead
    // of an error. For example, 120 bytes (two records plus 8) gives no frames at all, not two.
    if (bytes.empty() || bytes.size() % kKeyFrameBytes != 0) return frames;
    frames.reserve(bytes.size() / kKeyFrameBytes);
    for (std::size_t offset = 0; offset < bytes.size(); offset += kKeyFrameBytes) {
        const std::uint8_t* p = &bytes[offset];
        // The location takes offsets 8, 16 and 24 and the rotation takes 32, 40 and 48, in the
        // order the writer put them.
        const kiro::core::Pose pose(
            kiro::core::Location(wire::getF64(p + 8), wire::getF64(p + 16), wire::getF64(p + 24)),
            kiro::core::Rotation(wire::getF64(p + 32), wire::getF64(p + 40), wire::getF64(p + 48)));
        // The id comes from the first 8 bytes of the record.
        frames.emplace_back(wire::getU64(p), pose);
    }
    return frames;
}

template <>
Json::Value convertToJson<lp::ImageFeaturesObservation>(const lp::ImageFeaturesObservation& object) {
    Json::Value value;
    // The signed id travels as its unsigned 32-bit pattern and is cast back to int32 on reading,
    // so a negative id is carried by its bit pattern instead of being rejected.
    value["database_id"] = Json::Value(static_cast<Json::UInt>(object.id));
    value["camera_pose"] = toJson(object.cameraPose);
    value["features"] = toJson(object.features);
    return value;
}

template <>
lp::ImageFeaturesObservation convertFromJson<lp::ImageFeaturesObservation>(const Json::Value& value) {
    lp::ImageFeaturesObservation object;
    object.id = static_cast<std::int32_t>(json::asUInt(member(value, "database_id")));
    object.cameraPose = fromJson<kiro::core::Pose>(member(value, "camera_pose"));
    object.features = fromJson<std::vector<std::uint8_t>>(member(value, "features"));
    return object;
}

template <>
Json::Value convertToJson<lp::ImageFeaturesWord>(const lp::ImageFeaturesWord& object) {
    Json::Value value;
    value["word_id"] = Json::Value(static_cast<Json::UInt>(object.wordId));
    // The float word value is widened to double for JSON and narrowed again by asFloat on reading.
    value["word_value"] = static_cast<double>(object.wordValue);
    return value;
}

template <>
lp::ImageFeaturesWord convertFromJson<lp::ImageFeaturesWord>(const Json::Value& value) {
    lp::ImageFeaturesWord object;
    object.wordId = json::asUInt(member(value, "word_id"));
    object.wordValue = json::asFloat(member(value, "word_value"));
    return object;
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
