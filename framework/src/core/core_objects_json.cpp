/*
 * Converts the core geometry, inertial and sensor records to and from JsonCpp values through
 * explicit specializations of convertToJson and convertFromJson, reading fields through toJson,
 * fromJson and json::member. The helpers in the unnamed namespace do the shared work. Eigen
 * vectors use the keys x, y, z and w in component order, rectangles are read in either an
 * origin-and-size form or a corner form, and the two enums go through name tables. Most
 * specializations write one key per field and read the same keys back. A location list instead
 * drops z and rounds to centimetres, and a Direction is written as a bare integer.
 */
#include "kiro/system/serialization/core_objects_json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace kiro {
namespace system {
namespace serialization {

using json::member;

namespace {

// Component keys of the Eigen vectors, in component order.
const char* const kVectorKeys[] = {"x", "y", "z", "w"};

template <class V>
Json::Value vectorToJson(const V& v) {
    Json::Value result;
    // The row count comes from the vector type, so a Vector2 writes only x and y, and the
    // four-entry key table covers sizes up to Vector4.
    for (int i = 0; i < V::RowsAtCompileTime; ++i) result[kVectorKeys[i]] = toJson<typename V::Scalar>(v[i]);
    return result;
}

template <class V>
V vectorFromJson(const Json::Value& value) {
    V result = V::Zero();
    // Reads exactly RowsAtCompileTime keys, so extra keys such as z in an object read as a Vector2
    // are ignored.
    for (int i = 0; i < V::RowsAtCompileTime; ++i)
        result[i] = fromJson<typename V::Scalar>(member(value, kVectorKeys[i]));
    return result;
}

// Always writes the origin-and-size form (x, y, width, height), never the corner form, whichever
// form the rectangle was read from.
template <class R>
Json::Value rectangleToJson(const R& rect) {
    typedef typename R::Scalar Scalar;
    Json::Value result;
    result["x"] = toJson<Scalar>(rect.x());
    result["y"] = toJson<Scalar>(rect.y());
    result["width"] = toJson<Scalar>(rect.width());
    result["height"] = toJson<Scalar>(rect.height());
    return result;
}

// Float extents are a plain subtraction with no range check, so max below min gives a negative
// width, e.g. min 5 and max 2 give -3.
float cornerExtent(float min, float max) {
    return max - min;
}

int cornerExtent(int min, int max) {
    // Hostile corners must not overflow into undefined behaviour.
    const std::int64_t extent = static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min);
    if (extent < std::numeric_limits<int>::min() || extent > std::numeric_limits<int>::max())
        throw std::runtime_error("Integer out of int range");
    return static_cast<int>(extent);
}

template <class R>
R rectangleFromJson(const Json::Value& value) {
    typedef typename R::Scalar Scalar;
    R rect;
    // An empty x selects the corner form, so min_x 2 and max_x 5 give x 2 and width 3; otherwise
    // the four origin-and-size keys are read.
    if (json::isEmpty(member(value, "x"))) {
        const Scalar minX = fromJson<Scalar>(member(value, "min_x"));
        const Scalar minY = fromJson<Scalar>(member(value, "min_y"));
        const Scalar maxX = fromJson<Scalar>(member(value, "max_x"));
        const Scalar maxY = fromJson<Scalar>(member(value, "max_y"));
        rect.x() = minX;
        rect.y() = minY;
        rect.width() = cornerExtent(minX, maxX);
        rect.height() = cornerExtent(minY, maxY);
    } else {
        rect.x() = fromJson<Scalar>(member(value, "x"));
        rect.y() = fromJson<Scalar>(member(value, "y"));
        rect.width() = fromJson<Scalar>(member(value, "width"));
        rect.height() = fromJson<Scalar>(member(value, "height"));
    }
    return rect;
}

// Rounds half up at two decimals, e.g. 1.234 becomes floor(123.9) / 100 = 1.23 and -0.126 becomes
// floor(-12.1) / 100 = -0.13.
double roundToCentimetres(double v) {
    return std::floor(v * 100 + 0.5) / 100;
}

// Pairs an enum value with its wire name; the tables below are searched linearly and the first
// match wins.
struct NamedCode {
    int code;
    const char* name;
};

const NamedCode kSensorTypeNames[] = {
    {core::SensorTypeBumper, "bumper"},
    {core::SensorTypeCliff, "cliff"},
    {core::SensorTypeSonar, "sonar"},
    {core::SensorTypeDepthCamera, "depth_camera"},
    {core::SensorTypeWallSensor, "wall_sensor"},
    {core::SensorTypeMagneticTapeDetector, "magnetic_tape_detector"},
};

// These names are capitalised and codeOf compares them case-sensitively, so "once" does not match.
const NamedCode kMaskPermanencyNames[] = {
    {core::MaskPermanencyTypeOnce, "Once"},
    {core::MaskPermanencyTypeAlways, "Always"},
};

// Writes the table name for a code, or the caller's fallback string when the code is not listed.
template <std::size_t N>
Json::Value nameOf(const NamedCode (&table)[N], int code, const char* unknown) {
    for (const NamedCode& entry : table)
        if (entry.code == code) return Json::Value(entry.name);
    return Json::Value(unknown);
}

template <std::size_t N>
int codeOf(const NamedCode (&table)[N], const Json::Value& value) {
    // Non-strings and unmatched names both give -1, which the enum readers cast straight to their
    // enum type.
    if (!value.isString()) return -1;
    const std::string name = value.asString();
    for (const NamedCode& entry : table)
        if (name == entry.name) return entry.code;
    return -1;
}

}  // namespace

// ---- geometry ----------------------------------------------------------------------------------

template <>
Json::Value convertToJson<core::Location>(const core::Location& object) {
    Json::Value result;
    result["x"] = toJson<double>(object.x());
    result["y"] = toJson<double>(object.y());
    result["z"] = toJson<double>(object.z());
    return result;
}

template <>
core::Location convertFromJson<core::Location>(const Json::Value& value) {
    // The constructor takes x, y and z in that order, matching the keys written above.
    return core::Location(fromJson<double>(member(value, "x")), fromJson<double>(member(value, "y")),
                          fromJson<double>(member(value, "z")));
}

template <>
Json::Value convertToJson<core::Point>(const core::Point& object) {
    Json::Value result;
    result["x"] = toJson<float>(object.x());
    result["y"] = toJson<float>(object.y());
    return result;
}

template <>
core::Point convertFromJson<core::Point>(const Json::Value& value) {
    // Point components are floats, while Location and Pose use doubles.
    return core::Point(fromJson<float>(member(value, "x")), fromJson<float>(member(value, "y")));
}

template <>
Json::Value convertToJson<core::Pose>(const core::Pose& object) {
    Json::Value result;
    result["x"] = toJson<double>(object.x());
    result["y"] = toJson<double>(object.y());
    result["z"] = toJson<double>(object.z());
    result["yaw"] = toJson<double>(object.yaw());
    result["pitch"] = toJson<double>(object.pitch());
    result["roll"] = toJson<double>(object.roll());
    return result;
}

template <>
core::Pose convertFromJson<core::Pose>(const Json::Value& value) {
    // Fields are set through the accessors one by one, using the same six keys the writer
    // produces.
    core::Pose pose;
    pose.x() = fromJson<double>(member(value, "x"));
    pose.y() = fromJson<double>(member(value, "y"));
    pose.z() = fromJson<double>(member(value, "z"));
    pose.yaw() = fromJson<double>(member(value, "yaw"));
    pose.pitch() = fromJson<double>(member(value, "pitch"));
    pose.roll() = fromJson<double>(member(value, "roll"));
    return pose;
}

template <>
Json::Value convertToJson<core::Quaternion>(const core::Quaternion& object) {
    Json::Value result;
    result["x"] = toJson<double>(object.x());
    result["y"] = toJson<double>(object.y());
    result["z"] = toJson<double>(object.z());
    result["w"] = toJson<double>(object.w());
    return result;
}

template <>
core::Quaternion convertFromJson<core::Quaternion>(const Json::Value& value) {
    // Arguments are passed as x, y, z, w, so the constructor is called in that order and not with
    // w first.
    return core::Quaternion(fromJson<double>(member(value, "x")), fromJson<double>(member(value, "y")),
                            fromJson<double>(member(value, "z")), fromJson<double>(member(value, "w")));
}

// Expands to the writer and reader specializations for one Eigen vector type; the macro is
// undefined right after use.
#define KIRO_EIGEN_VECTOR_JSON(Type)                       \
    template <>                                            \
    Json::Value convertToJson<Type>(const Type& object) {  \
        return vectorToJson(object);                       \
    }                                                      \
    template <>                                            \
    Type convertFromJson<Type>(const Json::Value& value) { \
        return vectorFromJson<Type>(value);                \
    }

// Integer and float vectors of sizes two to four share the same x/y/z/w layout.
KIRO_EIGEN_VECTOR_JSON(Eigen::Vector2i)
KIRO_EIGEN_VECTOR_JSON(Eigen::Vector3i)
KIRO_EIGEN_VECTOR_JSON(Eigen::Vector4i)
KIRO_EIGEN_VECTOR_JSON(Eigen::Vector2f)
KIRO_EIGEN_VECTOR_JSON(Eigen::Vector3f)
KIRO_EIGEN_VECTOR_JSON(Eigen::Vector4f)
#undef KIRO_EIGEN_VECTOR_JSON

template <>
Json::Value convertToJson<core::RectangleF>(const core::RectangleF& object) {
    return rectangleToJson(object);
}

template <>
core::RectangleF convertFromJson<core::RectangleF>(const Json::Value& value) {
    // Float rectangles read from corners are not range checked, while the integer version below
    // goes through the checked cornerExtent.
    return rectangleFromJson<core::RectangleF>(value);
}

template <>
Json::Value convertToJson<core::RectangleI>(const core::RectangleI& object) {
    return rectangleToJson(object);
}

template <>
core::RectangleI convertFromJson<core::RectangleI>(const Json::Value& value) {
    return rectangleFromJson<core::RectangleI>(value);
}

template <>
Json::Value convertToJson<core::OrientedRectangleF>(const core::OrientedRectangleF& object) {
    // Uses flat keys for the start point, the end point and the half width, not nested point
    // objects.
    Json::Value result;
    result["sx"] = toJson<float>(object.startPoint().x());
    result["sy"] = toJson<float>(object.startPoint().y());
    result["ex"] = toJson<float>(object.endPoint().x());
    result["ey"] = toJson<float>(object.endPoint().y());
    result["halfwidth"] = toJson<float>(object.halfWidth());
    return result;
}

template <>
core::OrientedRectangleF convertFromJson<core::OrientedRectangleF>(const Json::Value& value) {
    core::OrientedRectangleF rect;
    rect.startPoint().x() = fromJson<float>(member(value, "sx"));
    rect.startPoint().y() = fromJson<float>(member(value, "sy"));
    rect.endPoint().x() = fromJson<float>(member(value, "ex"));
    rect.endPoint().y() = fromJson<float>(member(value, "ey"));
    rect.halfWidth() = fromJson<float>(member(value, "halfwidth"));
    return rect;
}

template <>
Json::Value convertToJson<std::vector<core::Location>>(const std::vector<core::Location>& object) {
    Json::Value result;  // null, so an empty list is written as null
    // Each location becomes a two-element array and z is not written, e.g. (1.234, -0.126, 7)
    // becomes [1.23, -0.13].
    for (const core::Location& location : object) {
        Json::Value pair(Json::arrayValue);
        pair.append(roundToCentimetres(location.x()));
        pair.append(roundToCentimetres(location.y()));
        result.append(pair);
    }
    return result;
}

template <>
std::vector<core::Location> convertFromJson<std::vector<core::Location>>(const Json::Value& value) {
    std::vector<core::Location> result;
    // Any non-array value, including the null written for an empty list, reads back as an empty
    // vector.
    if (!json::isArray(value)) return result;
    const std::vector<std::vector<double>> pairs = fromJson<std::vector<std::vector<double>>>(value);
    result.reserve(pairs.size());
    for (const std::vector<double>& pair : pairs) {
        // Numbers after the second are ignored, and z is always set to 0.
        if (pair.size() < 2) throw std::runtime_error("location list entry needs two numbers");
        result.push_back(core::Location(pair[0], pair[1], 0));
    }
    return result;
}

// ---- inertial and sensor records ---------------------------------------------------------------

template <>
Json::Value convertToJson<core::Imu>(const core::Imu& object) {
    Json::Value result;
    result["timestamp"] = toJson<unsigned int>(object.timestamp());
    // The key spelling here must stay the same as in the reader below, or the bitmap would not
    // round-trip.
    result["availibilityBitMap"] = toJson<unsigned int>(object.availibilityBitMap());
    result["quaternion"] = toJson<core::Quaternion>(object.quaternion());
    result["euler_angle"] = toJson<Eigen::Vector3f>(object.euler_angle());
    result["acc"] = toJson<Eigen::Vector3f>(object.acc());
    result["gyro"] = toJson<Eigen::Vector3f>(object.gyro());
    result["compass"] = toJson<Eigen::Vector3f>(object.compass());
    result["raw_acc"] = toJson<Eigen::Vector3f>(object.raw_acc());
    result["raw_gyro"] = toJson<Eigen::Vector3f>(object.raw_gyro());
    result["raw_compass"] = toJson<Eigen::Vector3f>(object.raw_compass());
    return result;
}

template <>
core::Imu convertFromJson<core::Imu>(const Json::Value& value) {
    core::Imu imu;
    imu.timestamp() = fromJson<unsigned int>(member(value, "timestamp"));
    imu.availibilityBitMap() = fromJson<unsigned int>(member(value, "availibilityBitMap"));
    // The quaternion must be read before the Euler angles, because the fallback derives them from
    // it.
    imu.quaternion() = fromJson<core::Quaternion>(member(value, "quaternion"));
    // Older controllers send no Euler angles; derive them. A present null still reads as zeros.
    if (json::hasMember(value, "euler_angle"))
        imu.euler_angle() = fromJson<Eigen::Vector3f>(member(value, "euler_angle"));
    else
        imu.euler_angle() = imu.quaternion().convertToEulerAngle();
    imu.acc() = fromJson<Eigen::Vector3f>(member(value, "acc"));
    imu.gyro() = fromJson<Eigen::Vector3f>(member(value, "gyro"));
    imu.compass() = fromJson<Eigen::Vector3f>(member(value, "compass"));
    imu.raw_acc() = fromJson<Eigen::Vector3f>(member(value, "raw_acc"));
    imu.raw_gyro() = fromJson<Eigen::Vector3f>(member(value, "raw_gyro"));
    imu.raw_compass() = fromJson<Eigen::Vector3f>(member(value, "raw_compass"));
    return imu;
}

template <>
Json::Value convertToJson<core::SensorType>(const core::SensorType& object) {
    // An unlisted code is written as "unknown", which reads back as -1 and not as the original
    // code.
    return nameOf(kSensorTypeNames, object, "unknown");
}

template <>
core::SensorType convertFromJson<core::SensorType>(const Json::Value& value) {
    return static_cast<core::SensorType>(codeOf(kSensorTypeNames, value));
}

template <>
Json::Value convertToJson<core::MaskPermanencyType>(const core::MaskPermanencyType& object) {
    return nameOf(kMaskPermanencyNames, object, "Unknown");
}

template <>
core::MaskPermanencyType convertFromJson<core::MaskPermanencyType>(const Json::Value& value) {
    return static_cast<core::MaskPermanencyType>(codeOf(kMaskPermanencyNames, value));
}

template <>
Json::Value convertToJson<core::SensorBriefInfo>(const core::SensorBriefInfo& object) {
    Json::Value result;
    result["id"] = toJson<int>(object.id);
    result["type"] = toJson<core::SensorType>(object.type);
    result["isEnabled"] = toJson<bool>(object.isEnabled);
    result["maskPermanencyType"] = toJson<core::MaskPermanencyType>(object.maskPermanencyType);
    return result;
}

template <>
core::SensorBriefInfo convertFromJson<core::SensorBriefInfo>(const Json::Value& value) {
    core::SensorBriefInfo info;
    info.id = fromJson<int>(member(value, "id"));
    // The nested enum readers map an unknown or non-string name to -1.
    info.type = fromJson<core::SensorType>(member(value, "type"));
    info.isEnabled = fromJson<bool>(member(value, "isEnabled"));
    info.maskPermanencyType = fromJson<core::MaskPermanencyType>(member(value, "maskPermanencyType"));
    return info;
}

template <>
Json::Value convertToJson<core::DisabledSensorMaskData>(const core::DisabledSensorMaskData& object) {
    Json::Value result;
    result["id"] = toJson<int>(object.id);
    result["isAlways"] = toJson<bool>(object.isAlways);
    return result;
}

template <>
core::DisabledSensorMaskData convertFromJson<core::DisabledSensorMaskData>(const Json::Value& value) {
    core::DisabledSensorMaskData data;
    data.id = fromJson<int>(member(value, "id"));
    data.isAlways = fromJson<bool>(member(value, "isAlways"));
    return data;
}

template <>
Json::Value convertToJson<core::SensorMaskCtrlData>(const core::SensorMaskCtrlData& object) {
    Json::Value result;
    result["id"] = toJson<int>(object.id);
    result["isAlways"] = toJson<bool>(object.isAlways);
    result["isEnabled"] = toJson<bool>(object.isEnabled);
    return result;
}

template <>
core::SensorMaskCtrlData convertFromJson<core::SensorMaskCtrlData>(const Json::Value& value) {
    core::SensorMaskCtrlData data;
    data.id = fromJson<int>(member(value, "id"));
    data.isAlways = fromJson<bool>(member(value, "isAlways"));
    data.isEnabled = fromJson<bool>(member(value, "isEnabled"));
    return data;
}

template <>
Json::Value convertToJson<core::TessanShutdownParam>(const core::TessanShutdownParam& object) {
    Json::Value result;
    result["restartTimeIntervalMinute"] = toJson<unsigned int>(object.restartTimeIntervalMinute);
    result["shutdownTimeIntervalMinute"] = toJson<unsigned int>(object.shutdownTimeIntervalMinute);
    result["resetShutdownRestartTimeInterval"] = toJson<bool>(object.resetShutdownRestartTimeInterval);
    return result;
}

template <>
core::TessanShutdownParam convertFromJson<core::TessanShutdownParam>(const Json::Value& value) {
    core::TessanShutdownParam param;
    param.restartTimeIntervalMinute = fromJson<unsigned int>(member(value, "restartTimeIntervalMinute"));
    param.shutdownTimeIntervalMinute = fromJson<unsigned int>(member(value, "shutdownTimeIntervalMinute"));
    param.resetShutdownRestartTimeInterval =
        fromJson<bool>(member(value, "resetShutdownRestartTimeInterval"));
    return param;
}

template <>
Json::Value convertToJson<core::Direction>(const core::Direction& object) {
    // Written as a bare integer, not an object, so the reader below converts the value itself and
    // not a member.
    return toJson<int>(object.direction());
}

template <>
core::Direction convertFromJson<core::Direction>(const Json::Value& value) {
    return core::Direction(fromJson<int>(value));
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
