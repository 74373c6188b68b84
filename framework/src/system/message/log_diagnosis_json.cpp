/*
 * Converts diagnosis scan payloads, log records and subscription settings between their C++ types
 * and JSON. Plain records map field by field, and missing keys read through the json helpers as
 * zero or empty. Enumerations are written as lower-case names picked from the two name tables by
 * their integer value, and reading matches the name against the same table. The full log record
 * type goes through a two-argument converter pair, which the value and shared-pointer
 * specializations all call.
 */
#include "kiro/system/serialization/log_diagnosis_json.h"

#include <memory>
#include <stdexcept>

#include <boost/make_shared.hpp>

#include "kiro/system/serialization/core_objects_json.h"

namespace kiro {
namespace system {
namespace serialization {

using kiro::core::DiagnosisInfoDepthCamScan;
using kiro::core::DiagnosisInfoDepthCamScanData;
using kiro::core::DiagnosisInfoInternalSystemEvent;
using kiro::core::DiagnosisInfoScan;
using kiro::core::DiagnosisInfoScanData;
using kiro::message::SeqNumRange;
using kiro::message::SubscriptionOptions;
using kiro::message::SubscriptionQos;
using kiro::system::util::LogData;
using kiro::system::util::LogLevel;

namespace {

// Each index equals the LogLevel value, so writing level 2 yields "warn"; both level converters
// below depend on this order.
const char* const kLevelNames[] = {"debug", "info", "warn", "error", "fatal"};
// Each index equals the SubscriptionQos value, so writing 1 yields "at_least_once" and reading
// that name yields 1; reordering the names changes what is sent.
const char* const kQosNames[] = {"at_most_once", "at_least_once", "exact_once", "resumable_mode"};

}  // namespace

// ---- diagnosis payloads ---------------------------------------------------------------------

template <>
Json::Value convertToJson<DiagnosisInfoScanData>(const DiagnosisInfoScanData& object) {
    Json::Value value;
    value["dist"] = object.dist;
    value["angle"] = object.angle;
    return value;
}
template <>
DiagnosisInfoScanData convertFromJson<DiagnosisInfoScanData>(const Json::Value& value) {
    DiagnosisInfoScanData result;
    // asFloat reads the number as a double and narrows it, so null or a missing key becomes 0.0f
    // and a string throws.
    result.dist = json::asFloat(json::member(value, "dist"));
    result.angle = json::asFloat(json::member(value, "angle"));
    return result;
}

template <>
Json::Value convertToJson<DiagnosisInfoDepthCamScanData>(const DiagnosisInfoDepthCamScanData& object) {
    Json::Value value;
    value["dist"] = object.dist;
    value["angle"] = object.angle;
    value["height"] = object.height;
    value["safe_distance"] = object.safe_distance;
    return value;
}
template <>
DiagnosisInfoDepthCamScanData convertFromJson<DiagnosisInfoDepthCamScanData>(const Json::Value& value) {
    DiagnosisInfoDepthCamScanData result;
    result.dist = json::asFloat(json::member(value, "dist"));
    result.angle = json::asFloat(json::member(value, "angle"));
    result.height = json::asFloat(json::member(value, "height"));
    result.safe_distance = json::asFloat(json::member(value, "safe_distance"));
    return result;
}

template <>
Json::Value convertToJson<DiagnosisInfoScan>(const DiagnosisInfoScan& object) {
    Json::Value value;
    value["scan"] = toJson(object.scan);
    value["pose"] = toJson(object.pose);
    return value;
}
template <>
DiagnosisInfoScan convertFromJson<DiagnosisInfoScan>(const Json::Value& value) {
    DiagnosisInfoScan result;
    // The scan points nest as an array of dist/angle objects beside the pose object.
    result.scan = fromJson<std::vector<DiagnosisInfoScanData> >(json::member(value, "scan"));
    result.pose = fromJson<kiro::core::Pose>(json::member(value, "pose"));
    return result;
}

template <>
Json::Value convertToJson<DiagnosisInfoDepthCamScan>(const DiagnosisInfoDepthCamScan& object) {
    Json::Value value;
    value["scan"] = toJson(object.scan);
    value["pose"] = toJson(object.pose);
    return value;
}
template <>
DiagnosisInfoDepthCamScan convertFromJson<DiagnosisInfoDepthCamScan>(const Json::Value& value) {
    DiagnosisInfoDepthCamScan result;
    result.scan = fromJson<std::vector<DiagnosisInfoDepthCamScanData> >(json::member(value, "scan"));
    result.pose = fromJson<kiro::core::Pose>(json::member(value, "pose"));
    return result;
}

template <>
Json::Value convertToJson<DiagnosisInfoInternalSystemEvent>(const DiagnosisInfoInternalSystemEvent& object) {
    Json::Value value;
    value["internalSystemEvent"] = object.internalSystemEvent;
    return value;
}
template <>
DiagnosisInfoInternalSystemEvent convertFromJson<DiagnosisInfoInternalSystemEvent>(const Json::Value& value) {
    DiagnosisInfoInternalSystemEvent result;
    // The event is a plain integer code read with asInt, so a missing key gives 0.
    result.internalSystemEvent = json::asInt(json::member(value, "internalSystemEvent"));
    return result;
}

// ---- log records ----------------------------------------------------------------------------

template <>
Json::Value convertToJson<util::diagnosis::LogData>(const util::diagnosis::LogData& object) {
    Json::Value value;
    value["logSource"] = object.logSource;
    // This diagnosis log record keeps the level as a plain integer, unlike the LogData records
    // below, which write it as a name.
    value["logLevel"] = object.logLevel;
    value["logMessage"] = object.logMessage;
    return value;
}
template <>
util::diagnosis::LogData convertFromJson<util::diagnosis::LogData>(const Json::Value& value) {
    util::diagnosis::LogData result;
    result.logSource = json::asString(json::member(value, "logSource"));
    result.logLevel = json::asInt(json::member(value, "logLevel"));
    result.logMessage = json::asString(json::member(value, "logMessage"));
    return result;
}

template <>
Json::Value convertToJson<LogLevel>(const LogLevel& object) {
    const int level = static_cast<int>(object);
    // Values outside the table throw before indexing, so level 5 never reads past the five names.
    if (level < 0 || level > 4) throw std::runtime_error("unknown log level");
    return Json::Value(kLevelNames[level]);
}
template <>
LogLevel convertFromJson<LogLevel>(const Json::Value& value) {
    if (!value.isString()) throw std::runtime_error("value of log level is not string");
    const std::string name = value.asString();
    // The loop stops at index 3, so "fatal" is not compared here. It and any unrecognised name
    // fall through to LogLevelFatal, so "trace" also reads as fatal; a value that is not a string
    // has already thrown.
    for (int level = 0; level < 4; ++level) {
        if (name == kLevelNames[level]) return static_cast<LogLevel>(level);
    }
    return util::LogLevelFatal;
}

void convertFromJson(const Json::Value& value, LogData& target) {
    // The source and level are read first. Once target is replaced, a throw later in the body
    // leaves it holding only the new source and level, with no body.
    const std::string source = json::asString(json::member(value, "logSource"));
    const LogLevel level = fromJson<LogLevel>(json::member(value, "logLevel"));
    target = LogData(source, level);
    // A missing isJsonLog reads as false, so such a record must carry a stringOfLog string or the
    // read throws.
    if (json::asBool(json::member(value, "isJsonLog"))) {
        const Json::Value& structured = json::member(value, "jsonOfLog");
        // json::isObject also accepts null, so a missing jsonOfLog passes this check and is stored
        // as a null value.
        if (!json::isObject(structured)) throw std::runtime_error("jsonOfLog is not an object");
        target.setJsonLog(std::unique_ptr<Json::Value>(new Json::Value(structured)));
    } else {
        const Json::Value& text = json::member(value, "stringOfLog");
        if (!text.isString()) throw std::runtime_error("stringOfLog is not a string");
        target.setStringLog(text.asString());
    }
}

void convertToJson(const LogData& record, Json::Value& target) {
    // target is reset to an empty object first, so anything it held is dropped. Exactly one of
    // jsonOfLog and stringOfLog is then written, chosen by isJsonLog.
    target = Json::Value(Json::objectValue);
    target["logSource"] = record.getLogSource();
    target["logLevel"] = toJson(record.getLogLevel());
    target["isJsonLog"] = record.isJsonLog();
    if (record.isJsonLog()) {
        // Dereferences the structured body, relying on it being set whenever isJsonLog is true.
        target["jsonOfLog"] = *record.getJsonOfLog();
    } else {
        target["stringOfLog"] = record.getStringOfLog();
    }
}

template <>
Json::Value convertToJson<LogData>(const LogData& object) {
    Json::Value value;
    convertToJson(object, value);
    return value;
}
template <>
LogData convertFromJson<LogData>(const Json::Value& value) {
    LogData result;
    convertFromJson(value, result);
    return result;
}

template <>
Json::Value convertToJson<boost::shared_ptr<LogData> >(const boost::shared_ptr<LogData>& object) {
    // A null pointer throws invalid_argument instead of producing any JSON.
    if (!object) throw std::invalid_argument("null log record");
    return convertToJson<LogData>(*object);
}
template <>
boost::shared_ptr<LogData> convertFromJson<boost::shared_ptr<LogData> >(const Json::Value& value) {
    // Allocates a default record and fills it in place through the two-argument reader above.
    boost::shared_ptr<LogData> result = boost::make_shared<LogData>();
    convertFromJson(value, *result);
    return result;
}
template <>
Json::Value convertToJson<boost::shared_ptr<const LogData> >(const boost::shared_ptr<const LogData>& object) {
    if (!object) throw std::invalid_argument("null log record");
    return convertToJson<LogData>(*object);
}
template <>
boost::shared_ptr<const LogData> convertFromJson<boost::shared_ptr<const LogData> >(
    const Json::Value& value) {
    // Reuses the reader for mutable records; the result converts to a pointer to const.
    return convertFromJson<boost::shared_ptr<LogData> >(value);
}

// ---- subscriptions --------------------------------------------------------------------------

template <>
Json::Value convertToJson<SubscriptionQos>(const SubscriptionQos& object) {
    const int qos = static_cast<int>(object);
    // Only the four values in kQosNames are written; any other integer throws invalid_argument.
    if (qos < 0 || qos > 3) throw std::invalid_argument("Invalid argument for qos");
    return Json::Value(kQosNames[qos]);
}
template <>
SubscriptionQos convertFromJson<SubscriptionQos>(const Json::Value& value) {
    // Reading accepts only the exact names, case included. Null, numbers and unknown names all
    // throw, so "AT_MOST_ONCE" fails.
    if (value.isString()) {
        const std::string name = value.asString();
        for (int qos = 0; qos < 4; ++qos) {
            if (name == kQosNames[qos]) return static_cast<SubscriptionQos>(qos);
        }
    }
    throw std::invalid_argument("Invalid argument for qos");
}

template <>
Json::Value convertToJson<SubscriptionOptions>(const SubscriptionOptions& object) {
    Json::Value value;
    value["qos"] = toJson(object.qos);
    value["timeoutInSeconds"] = object.timeoutInSeconds;
    return value;
}
template <>
SubscriptionOptions convertFromJson<SubscriptionOptions>(const Json::Value& value) {
    SubscriptionOptions result;
    result.qos = fromJson<SubscriptionQos>(json::member(value, "qos"));
    // timeoutInSeconds is read with asInt, so a missing key gives 0 and a string throws.
    result.timeoutInSeconds = json::asInt(json::member(value, "timeoutInSeconds"));
    return result;
}

template <>
Json::Value convertToJson<SeqNumRange>(const SeqNumRange& object) {
    Json::Value value;
    // Both ends of the range are 64-bit and go through the int64 helpers, in both directions.
    value["first"] = int64ToJson(object.first);
    value["last"] = int64ToJson(object.last);
    return value;
}
template <>
SeqNumRange convertFromJson<SeqNumRange>(const Json::Value& value) {
    SeqNumRange result;
    result.first = int64FromJson(json::member(value, "first"));
    result.last = int64FromJson(json::member(value, "last"));
    return result;
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
