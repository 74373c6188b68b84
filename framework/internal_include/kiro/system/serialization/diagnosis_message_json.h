#pragma once

// JSON forms of the diagnosis protocol: the reply envelope, the request and response records of the
// six commands, the timestamped message and the further records of the protocol. Keys equal the
// field names. 64-bit numbers travel as decimal strings; a message timestamp as an unsigned 32-bit
// number holding the low 32 bits. Errors as in log_diagnosis_json.h (a missing "options" fails on
// its "qos").

#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/message/message.h"
#include "kiro/system/serialization/json_serialization.h"
#include "kiro/system/serialization/log_diagnosis_json.h"
#include "kiro/system/util/diagnosis_message.h"

namespace kiro {
namespace system {
namespace serialization {

namespace dm = kiro::system::util::diagnosis_message;

KIRO_JSON_DECLARE_CONVERTERS(dm::TopicSubscribeRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::TopicSubscribeResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::SubscriptionUnsubscribeRequest);
/// "timeoutInMs" is written only when set, and read only when it is an integer.
KIRO_JSON_DECLARE_CONVERTERS(dm::SubscriptionReadRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::TopicResumableSubscribeRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::TopicResumableSubscribeResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::SubscriptionResumableReadRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::SubscriptionResumableReadResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::SubscriptionResumableAckRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::SubscriptionResumableAckResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::DeviceRecordInfo);
KIRO_JSON_DECLARE_CONVERTERS(dm::DeviceRecordList);
KIRO_JSON_DECLARE_CONVERTERS(dm::DeviceRecordOpenRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::DeviceRecordReadRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::DeviceRecordReadResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::SnapshotReadResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::DeviceRecordAvailable);
KIRO_JSON_DECLARE_CONVERTERS(dm::SnapshotCreateResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::SnapshotReleaseRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::SnapshotInfoRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::SnapshotSize);
KIRO_JSON_DECLARE_CONVERTERS(dm::SnapshotReadRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::StringIdRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::StringIdResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::BlobIdRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::BlobSizeResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::BlobReadRequest);
KIRO_JSON_DECLARE_CONVERTERS(dm::BlobReadResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::SuccessResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::OperationSuccessResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::SupportQueryResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::FeatureSupportResponse);
KIRO_JSON_DECLARE_CONVERTERS(dm::SixDoubles);
KIRO_JSON_DECLARE_CONVERTERS(dm::TopicPublication);

/// {"timestamp": low 32 bits, "payload": T's form}.
template <class T>
Json::Value messageToJson(const kiro::message::Message<T>& message) {
    Json::Value value;
    value["timestamp"] = static_cast<Json::UInt>(message.timestamp & 0xFFFFFFFFu);
    value["payload"] = toJson<T>(message.payload);
    return value;
}
template <class T>
kiro::message::Message<T> messageFromJson(const Json::Value& value) {
    kiro::message::Message<T> message;
    message.timestamp = json::asUInt(json::member(value, "timestamp"));
    message.payload = fromJson<T>(json::member(value, "payload"));
    return message;
}
/// A JSON array of messages, in order (always an array, [] when empty).
template <class T>
Json::Value messagesToJson(const std::vector<kiro::message::Message<T> >& messages) {
    Json::Value array(Json::arrayValue);
    for (const auto& message : messages) array.append(messageToJson(message));
    return array;
}
/// Null reads as no message.
template <class T>
std::vector<kiro::message::Message<T> > messagesFromJson(const Json::Value& value) {
    std::vector<kiro::message::Message<T> > messages;
    const std::size_t count = json::size(value);
    messages.reserve(count);
    for (std::size_t i = 0; i < count; ++i) messages.push_back(messageFromJson<T>(json::element(value, i)));
    return messages;
}
/// {"info": ..., "msg": array, or null when nothing was read}.
template <class T>
Json::Value resumableReadResultToJson(const dm::SubscriptionResumableReadResult<T>& result) {
    Json::Value value;
    value["info"] = toJson(result.info);
    value["msg"] = result.msg ? messagesToJson(*result.msg) : Json::Value();
    return value;
}

// ---- reply envelope -------------------------------------------------------------------------

/// {"result": "success", "response": payload}.
Json::Value makeSuccessReply(const Json::Value& payload);
/// {"result": "success"}.
Json::Value makeSuccessReply();
/// {"result": "error", "error": {"code": code, "message": message}}.
Json::Value makeErrorReply(const std::string& code, const std::string& message);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
