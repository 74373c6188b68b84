#pragma once

// JSON forms of the customer-log records and the reply builders of the serving side.
// Result codes travel as their names ("Unknown", "Ok", "Failed", "ServiceNotFound",
// "ServiceStopping", "CommandNotFound"); reading maps anything else to -1, writing another value
// throws std::runtime_error("invalid ResultCode"). 64-bit numbers travel as decimal strings.

#include <string>

#include <json/value.h>

#include "kiro/robot_platforms/customer_log.h"
#include "kiro/system/serialization/json_serialization.h"

namespace kiro {
namespace system {
namespace serialization {

KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::CustomerLogResultCode);
/// {"serviceUuid", "latestSeqNum", "seqNumRange"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::CustomerLogServerStatus);
/// {"startSeqNum", "maxCntToRead": unsigned}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::CustomerLogReadRequest);
/// {"serverStatus", "seqNumRange"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::CustomerLogStatusResponse);
/// {"serverStatus", "seqNumRange", "logs": [log records]}; writing needs non-null records.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::CustomerLogReadResponse);
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::CustomerLogConstReadResponse);

}  // namespace serialization
}  // namespace system

namespace robot_platforms {

/// jsnResp = {"result": "success", "resultCode": name, "response": destRes}; destRes is moved (left
/// null). The two must be different objects (std::invalid_argument otherwise).
void makeCustomerLogSuccessResponse(CustomerLogResultCode code, Json::Value& destRes, Json::Value& jsnResp);
/// jsnResp = {"result": "success", "resultCode": name}.
void makeCustomerLogSuccessResponse(CustomerLogResultCode code, Json::Value& jsnResp);
/// jsnResp = {"result": "error", "error": {"code": code, "message": message}}.
void makeCustomerLogErrorResponse(const std::string& code, const std::string& message, Json::Value& jsnResp);

/// A default T for null, else fromJson<T>.
template <class T>
T fromJsonOrDefault(const Json::Value& value) {
    return value.isNull() ? T() : kiro::system::serialization::fromJson<T>(value);
}

}  // namespace robot_platforms
}  // namespace kiro
