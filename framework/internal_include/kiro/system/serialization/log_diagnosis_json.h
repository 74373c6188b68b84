#pragma once

// JSON forms of the records exchanged by logging, diagnosis and the message topics: log records,
// level and quality-of-service names, subscription options, sequence-number ranges and the
// diagnosis payloads. Readers take a missing member as null; errors (all std::exception):
//  - a level that is not a JSON string: std::runtime_error "value of log level is not string"
//    (an unknown level name reads as fatal); writing a level outside 0..4: "unknown log level";
//  - a qos that is not one of the four names (also null): std::invalid_argument
//    "Invalid argument for qos"; writing one outside 0..3: the same;
//  - a text LogData without a string "stringOfLog", or a structured one whose "jsonOfLog" is
//    neither an object nor null: std::runtime_error;
//  - other wrong kinds: std::runtime_error of json_helper.h.

#include <boost/shared_ptr.hpp>

#include "kiro/core/diagnosis_info.h"
#include "kiro/message/message.h"
#include "kiro/system/serialization/json_serialization.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_level.h"

namespace kiro {
namespace system {
namespace serialization {

/// {"dist", "angle"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::DiagnosisInfoScanData);
/// {"dist", "angle", "height", "safe_distance"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::DiagnosisInfoDepthCamScanData);
/// {"scan": [...], "pose": pose}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::DiagnosisInfoScan);
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::DiagnosisInfoDepthCamScan);
/// {"internalSystemEvent": int}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::core::DiagnosisInfoInternalSystemEvent);
/// {"logSource": string, "logLevel": int, "logMessage": string}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::system::util::diagnosis::LogData);
/// {"logSource", "logLevel": name, "isJsonLog", and "jsonOfLog" or "stringOfLog"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::system::util::LogData);
KIRO_JSON_DECLARE_CONVERTERS(boost::shared_ptr<kiro::system::util::LogData>);
KIRO_JSON_DECLARE_CONVERTERS(boost::shared_ptr<const kiro::system::util::LogData>);
/// {"qos": name, "timeoutInSeconds": int}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::message::SubscriptionOptions);
/// {"first", "last"} as decimal strings; a missing member reads as 0.
KIRO_JSON_DECLARE_CONVERTERS(kiro::message::SeqNumRange);
/// "debug", "info", "warn", "error", "fatal".
KIRO_JSON_DECLARE_CONVERTERS(kiro::system::util::LogLevel);
/// "at_most_once", "at_least_once", "exact_once", "resumable_mode".
KIRO_JSON_DECLARE_CONVERTERS(kiro::message::SubscriptionQos);

/// Reads `value` into `target`, replacing the whole record (it may be replaced even when reading
/// then fails).
void convertFromJson(const Json::Value& value, kiro::system::util::LogData& target);
/// Replaces `target` by the JSON form of `record`.
void convertToJson(const kiro::system::util::LogData& record, Json::Value& target);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
