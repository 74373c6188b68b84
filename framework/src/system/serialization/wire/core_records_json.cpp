/*
 * Converts fixed core records to JSON objects and back: IMU vectors, sensor distances, movement
 * estimates and speeds, poses with length, typed segments and task areas. Each writer puts every
 * field under a named member, and the matching reader fetches the same name with json::member, so
 * a rename must be made in both functions. Vector, pose and rectangle fields go through their own
 * toJson and fromJson conversions. Scalar fields become JSON numbers, booleans or strings, read
 * back with the json:: readers. Floats are widened to double on write and narrowed by
 * json::asFloat on read.
 */
#include "kiro/system/serialization/core_records_json.h"

namespace kiro {
namespace system {
namespace serialization {

using json::member;

template <>
Json::Value convertToJson<kiro::core::ImuVectorsData>(const kiro::core::ImuVectorsData& object) {
    Json::Value value;
    // toJson picks its conversion from the field's type, while the reader names Eigen::Vector3f
    // explicitly, so a change to a field's type must keep both sides in agreement.
    value["acc"] = toJson(object.acc);
    value["gyro"] = toJson(object.gyro);
    value["gyroIntegral"] = toJson(object.gyroIntegral);
    value["compass"] = toJson(object.compass);
    return value;
}

template <>
kiro::core::ImuVectorsData convertFromJson<kiro::core::ImuVectorsData>(const Json::Value& value) {
    kiro::core::ImuVectorsData object;
    object.acc = fromJson<Eigen::Vector3f>(member(value, "acc"));
    object.gyro = fromJson<Eigen::Vector3f>(member(value, "gyro"));
    object.gyroIntegral = fromJson<Eigen::Vector3f>(member(value, "gyroIntegral"));
    object.compass = fromJson<Eigen::Vector3f>(member(value, "compass"));
    return object;
}

template <>
Json::Value convertToJson<kiro::core::SensorDistanceData>(const kiro::core::SensorDistanceData& object) {
    Json::Value value;
    // The id is stored as a JSON unsigned integer and read back with json::asUInt.
    value["sensor_id"] = Json::Value(static_cast<Json::UInt>(object.sensor_id));
    value["sensor_type"] = object.sensor_type;
    value["pose"] = toJson(object.pose);
    value["dist"] = static_cast<double>(object.dist);
    value["valid"] = object.valid;
    return value;
}

template <>
kiro::core::SensorDistanceData convertFromJson<kiro::core::SensorDistanceData>(const Json::Value& value) {
    kiro::core::SensorDistanceData object;
    object.sensor_id = json::asUInt(member(value, "sensor_id"));
    object.sensor_type = json::asString(member(value, "sensor_type"));
    object.pose = fromJson<kiro::core::Pose>(member(value, "pose"));
    object.dist = json::asFloat(member(value, "dist"));
    object.valid = json::asBool(member(value, "valid"));
    return object;
}

template <>
Json::Value convertToJson<kiro::message::base::MovementEstimation>(
    const kiro::message::base::MovementEstimation& object) {
    Json::Value value;
    value["positionDifference"] = toJson(object.positionDifference);
    value["angularDifference"] = static_cast<double>(object.angularDifference);
    return value;
}

template <>
kiro::message::base::MovementEstimation convertFromJson<kiro::message::base::MovementEstimation>(
    const Json::Value& value) {
    kiro::message::base::MovementEstimation object;
    object.positionDifference = fromJson<Eigen::Vector2f>(member(value, "positionDifference"));
    object.angularDifference = json::asFloat(member(value, "angularDifference"));
    return object;
}

template <>
Json::Value convertToJson<kiro::core::MovementSpeed>(const kiro::core::MovementSpeed& object) {
    Json::Value value;
    value["linearSpeed"] = toJson(object.linearSpeed);
    value["angularSpeed"] = static_cast<double>(object.angularSpeed);
    return value;
}

template <>
kiro::core::MovementSpeed convertFromJson<kiro::core::MovementSpeed>(const Json::Value& value) {
    kiro::core::MovementSpeed object;
    object.linearSpeed = fromJson<Eigen::Vector2f>(member(value, "linearSpeed"));
    object.angularSpeed = json::asFloat(member(value, "angularSpeed"));
    return object;
}

template <>
Json::Value convertToJson<kiro::core::PoseWithLength>(const kiro::core::PoseWithLength& object) {
    Json::Value value;
    value["pose"] = toJson(object.pose);
    // Written without a cast and read back with json::asDouble rather than asFloat.
    value["length"] = object.length;
    return value;
}

template <>
kiro::core::PoseWithLength convertFromJson<kiro::core::PoseWithLength>(const Json::Value& value) {
    kiro::core::PoseWithLength object;
    object.pose = fromJson<kiro::core::Pose>(member(value, "pose"));
    object.length = json::asDouble(member(value, "length"));
    return object;
}

template <>
Json::Value convertToJson<kiro::core::TypedSegmentData>(const kiro::core::TypedSegmentData& object) {
    Json::Value value;
    value["start"] = toJson(object.start);
    value["end"] = toJson(object.end);
    value["type"] = object.type;
    return value;
}

template <>
kiro::core::TypedSegmentData convertFromJson<kiro::core::TypedSegmentData>(const Json::Value& value) {
    kiro::core::TypedSegmentData object;
    object.start = fromJson<Eigen::Vector2f>(member(value, "start"));
    object.end = fromJson<Eigen::Vector2f>(member(value, "end"));
    // The segment type is a plain JSON integer read with json::asInt.
    object.type = json::asInt(member(value, "type"));
    return object;
}

template <>
Json::Value convertToJson<kiro::core::TaskAreasData>(const kiro::core::TaskAreasData& object) {
    Json::Value value;
    // indexes and areas go through the generic vector conversions, with Eigen::Vector2i and
    // RectangleF elements on the reading side.
    value["indexes"] = toJson(object.indexes);
    value["areas"] = toJson(object.areas);
    value["task"] = object.task;
    return value;
}

template <>
kiro::core::TaskAreasData convertFromJson<kiro::core::TaskAreasData>(const Json::Value& value) {
    kiro::core::TaskAreasData object;
    object.indexes = fromJson<std::vector<Eigen::Vector2i>>(member(value, "indexes"));
    object.areas = fromJson<std::vector<kiro::core::RectangleF>>(member(value, "areas"));
    object.task = json::asString(member(value, "task"));
    return object;
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
