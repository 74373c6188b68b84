/*
 * Converts the customer-log request and response types to and from JSON, and builds the reply
 * envelopes that customer-log commands send back. Result codes go through one table that is
 * searched in both directions. The status response and both read responses share the server-status
 * and sequence-range members, so they share helpers for those members. The two read responses
 * differ only in whether the records are const LogData, which is a template parameter of the
 * helpers. The envelope builders swap values into place instead of copying them, and they replace
 * the caller's reply object whole.
 */
#include "kiro/robot_platforms/customer_log_command_utils.h"

#include <stdexcept>

#include "kiro/system/serialization/log_diagnosis_json.h"

namespace kiro {
namespace system {
namespace serialization {

using namespace kiro::robot_platforms;

namespace {

// Each row pairs a result code with its wire name. Both conversion directions search kCodeNames,
// so a new code needs only a new row here.
struct CodeName {
    CustomerLogResultCode code;
    const char* name;
};
const CodeName kCodeNames[] = {
    {CustomerLogResultUnknown, "Unknown"},
    {CustomerLogResultOk, "Ok"},
    {CustomerLogResultFailed, "Failed"},
    {CustomerLogResultServiceNotFound, "ServiceNotFound"},
    {CustomerLogResultServiceStopping, "ServiceStopping"},
    {CustomerLogResultCommandNotFound, "CommandNotFound"},
};

// Shared by the status response and both read responses, which all carry serverStatus and
// seqNumRange.
void writeStatusResponse(const CustomerLogStatusResponse& object, Json::Value& value) {
    value["serverStatus"] = toJson(object.serverStatus);
    value["seqNumRange"] = toJson(object.seqNumRange);
}

void readStatusResponse(const Json::Value& value, CustomerLogStatusResponse& object) {
    object.serverStatus = fromJson<CustomerLogServerStatus>(json::member(value, "serverStatus"));
    object.seqNumRange = fromJson<kiro::message::SeqNumRange>(json::member(value, "seqNumRange"));
}

// Pointer is the record pointer type of Response, either mutable or const LogData. "logs" is
// always written as an array, even when there are no records.
template <class Response, class Pointer>
Json::Value writeReadResponse(const Response& object) {
    Json::Value value;
    writeStatusResponse(object, value);
    Json::Value logs(Json::arrayValue);
    for (const Pointer& record : object.logs) logs.append(toJson<Pointer>(record));
    value["logs"] = logs;
    return value;
}

// Reserves room for the number of entries that json::size reports, then converts each entry in
// order, so record i of the result comes from element i of "logs".
template <class Response, class Pointer>
Response readReadResponse(const Json::Value& value) {
    Response object;
    readStatusResponse(value, object);
    const Json::Value& logs = json::member(value, "logs");
    const std::size_t count = json::size(logs);
    object.logs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) object.logs.push_back(fromJson<Pointer>(json::element(logs, i)));
    return object;
}

}  // namespace

// Searches the table linearly. A code that has no row throws std::runtime_error, so writing never
// emits an unknown name.
template <>
Json::Value convertToJson<CustomerLogResultCode>(const CustomerLogResultCode& object) {
    for (const CodeName& entry : kCodeNames) {
        if (entry.code == object) return Json::Value(entry.name);
    }
    throw std::runtime_error("invalid ResultCode");
}
// Reading is more lenient than writing. A non-string value or an unknown name gives
// CustomerLogResultUnknown instead of throwing; for example, "Busy" reads as Unknown.
template <>
CustomerLogResultCode convertFromJson<CustomerLogResultCode>(const Json::Value& value) {
    if (!value.isString()) return CustomerLogResultUnknown;
    const std::string name = value.asString();
    for (const CodeName& entry : kCodeNames) {
        if (name == entry.name) return entry.code;
    }
    return CustomerLogResultUnknown;
}

template <>
Json::Value convertToJson<CustomerLogServerStatus>(const CustomerLogServerStatus& object) {
    Json::Value value;
    value["serviceUuid"] = object.serviceUuid;
    // Sequence numbers use the int64ToJson / int64FromJson pair, the same pair used for
    // startSeqNum in the read request.
    value["latestSeqNum"] = int64ToJson(object.latestSeqNum);
    value["seqNumRange"] = toJson(object.seqNumRange);
    return value;
}
template <>
CustomerLogServerStatus convertFromJson<CustomerLogServerStatus>(const Json::Value& value) {
    CustomerLogServerStatus object;
    object.serviceUuid = json::asString(json::member(value, "serviceUuid"));
    object.latestSeqNum = int64FromJson(json::member(value, "latestSeqNum"));
    object.seqNumRange = fromJson<kiro::message::SeqNumRange>(json::member(value, "seqNumRange"));
    return object;
}

template <>
Json::Value convertToJson<CustomerLogReadRequest>(const CustomerLogReadRequest& object) {
    Json::Value value;
    value["startSeqNum"] = int64ToJson(object.startSeqNum);
    value["maxCntToRead"] = static_cast<Json::UInt>(object.maxCntToRead);
    return value;
}
template <>
CustomerLogReadRequest convertFromJson<CustomerLogReadRequest>(const Json::Value& value) {
    CustomerLogReadRequest object;
    object.startSeqNum = int64FromJson(json::member(value, "startSeqNum"));
    object.maxCntToRead = static_cast<int>(json::asUInt(json::member(value, "maxCntToRead")));
    return object;
}

template <>
Json::Value convertToJson<CustomerLogStatusResponse>(const CustomerLogStatusResponse& object) {
    Json::Value value;
    writeStatusResponse(object, value);
    return value;
}
template <>
CustomerLogStatusResponse convertFromJson<CustomerLogStatusResponse>(const Json::Value& value) {
    CustomerLogStatusResponse object;
    readStatusResponse(value, object);
    return object;
}

template <>
Json::Value convertToJson<CustomerLogReadResponse>(const CustomerLogReadResponse& object) {
    return writeReadResponse<CustomerLogReadResponse, boost::shared_ptr<kiro::system::util::LogData> >(
        object);
}
template <>
CustomerLogReadResponse convertFromJson<CustomerLogReadResponse>(const Json::Value& value) {
    return readReadResponse<CustomerLogReadResponse, boost::shared_ptr<kiro::system::util::LogData> >(value);
}
template <>
Json::Value convertToJson<CustomerLogConstReadResponse>(const CustomerLogConstReadResponse& object) {
    return writeReadResponse<CustomerLogConstReadResponse,
                             boost::shared_ptr<const kiro::system::util::LogData> >(object);
}
template <>
CustomerLogConstReadResponse convertFromJson<CustomerLogConstReadResponse>(const Json::Value& value) {
    return readReadResponse<CustomerLogConstReadResponse,
                            boost::shared_ptr<const kiro::system::util::LogData> >(value);
}

}  // namespace serialization
}  // namespace system

namespace robot_platforms {

// destRes and jsnResp must be different objects, because destRes is swapped into the reply before
// jsnResp is replaced; if they were the same object, the response would be lost. The result is
// {"result":"success","resultCode":<name>,"response":<old destRes>}. destRes is left null, and
// whatever jsnResp held before is discarded.
void makeCustomerLogSuccessResponse(CustomerLogResultCode code, Json::Value& destRes, Json::Value& jsnResp) {
    if (&destRes == &jsnResp) throw std::invalid_argument("&destRes != &jsnResp");
    Json::Value reply(Json::objectValue);
    reply["result"] = "success";
    reply["resultCode"] = kiro::system::serialization::toJson(code);
    reply["response"].swap(destRes);
    destRes = Json::Value();
    jsnResp.swap(reply);
}

// Builds the same success envelope without a "response" member, for commands that return only a
// code.
void makeCustomerLogSuccessResponse(CustomerLogResultCode code, Json::Value& jsnResp) {
    Json::Value reply(Json::objectValue);
    reply["result"] = "success";
    reply["resultCode"] = kiro::system::serialization::toJson(code);
    jsnResp.swap(reply);
}

// Builds the error shape that checkTeravineReplyEnvelope turns into std::runtime_error(message):
// "error" is an object with string "code" and "message".
void makeCustomerLogErrorResponse(const std::string& code, const std::string& message, Json::Value& jsnResp) {
    Json::Value reply(Json::objectValue);
    reply["result"] = "error";
    reply["error"]["code"] = code;
    reply["error"]["message"] = message;
    jsnResp.swap(reply);
}

}  // namespace robot_platforms
}  // namespace kiro
