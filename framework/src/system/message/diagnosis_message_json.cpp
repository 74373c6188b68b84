/*
 * Converts the diagnosis and subscription message records in namespace dm to and from JSON
 * objects, with one pair of explicit convertToJson/convertFromJson specializations per record,
 * plus the reply envelopes that wrap a payload or an error. Each writer puts every field under a
 * fixed key, and each reader fetches the same key back through the json helpers. For scalar
 * fields, a key missing on input reads as null and becomes 0, false or an empty string rather than
 * failing, while a value of the wrong kind throws. Macros stamp out the records that share a
 * shape, and the optional timeout is the one field written only when set.
 */
#include "kiro/system/serialization/diagnosis_message_json.h"

namespace kiro {
namespace system {
namespace serialization {

namespace {

// "timeoutInMs" counts only when it is an integer; any other kind reads as absent.
boost::optional<int> readTimeout(const Json::Value& value) {
    // json::member throws if the value is neither an object nor null, and gives the null value for
    // a missing key, which then fails the type test below and reads as none.
    const Json::Value& timeout = json::member(value, "timeoutInMs");
    // The type test turns away reals and strings even when they hold whole numbers, and isInt
    // turns away unsigned values above the int range: 3000000000 stored as uintValue passes the
    // first test but not isInt, so it reads as absent instead of throwing as json::asInt would.
    if ((timeout.type() == Json::intValue || timeout.type() == Json::uintValue) && timeout.isInt()) {
        return timeout.asInt();
    }
    return boost::none;
}

// Leaves the key out when the optional is empty, so a request without a timeout comes back as none
// through readTimeout rather than as 0.
void writeTimeout(const boost::optional<int>& timeout, Json::Value& value) {
    if (timeout) value["timeoutInMs"] = *timeout;
}

}  // namespace

// Shorthands for the field-by-field converters below.
#define KIRO_DM_TO(Type) \
    template <>          \
    Json::Value convertToJson<dm::Type>(const dm::Type& o)
// Both macros open an explicit specialization whose body follows the macro; the writer's argument
// is named o and the reader's v, and the bodies below rely on those names.
#define KIRO_DM_FROM(Type) \
    template <>            \
    dm::Type convertFromJson<dm::Type>(const Json::Value& v)

// The topic is written as given and the options through the generic toJson; on reading,
// json::asString turns a missing topic into an empty string and throws if it is a number.
KIRO_DM_TO(TopicSubscribeRequest) {
    Json::Value v;
    v["topic"] = o.topic;
    v["options"] = toJson(o.options);
    return v;
}
KIRO_DM_FROM(TopicSubscribeRequest) {
    dm::TopicSubscribeRequest o;
    o.topic = json::asString(json::member(v, "topic"));
    o.options = fromJson<kiro::message::SubscriptionOptions>(json::member(v, "options"));
    return o;
}

KIRO_DM_TO(TopicSubscribeResponse) {
    Json::Value v;
    v["subscriptionId"] = o.subscriptionId;
    return v;
}
KIRO_DM_FROM(TopicSubscribeResponse) {
    dm::TopicSubscribeResponse o;
    // json::asInt takes null as 0 and true as 1, and throws for strings or for values outside the
    // signed 32-bit range, such as 2147483648.
    o.subscriptionId = json::asInt(json::member(v, "subscriptionId"));
    return o;
}

KIRO_DM_TO(SubscriptionUnsubscribeRequest) {
    Json::Value v;
    v["subscriptionId"] = o.subscriptionId;
    return v;
}
KIRO_DM_FROM(SubscriptionUnsubscribeRequest) {
    dm::SubscriptionUnsubscribeRequest o;
    o.subscriptionId = json::asInt(json::member(v, "subscriptionId"));
    return o;
}

KIRO_DM_TO(SubscriptionReadRequest) {
    Json::Value v;
    v["subscriptionId"] = o.subscriptionId;
    // readMultipleMessages is always written as a JSON boolean, while the timeout is written only
    // when set.
    v["readMultipleMessages"] = o.readMultipleMessages;
    writeTimeout(o.timeoutInMs, v);
    return v;
}
KIRO_DM_FROM(SubscriptionReadRequest) {
    dm::SubscriptionReadRequest o;
    o.subscriptionId = json::asInt(json::member(v, "subscriptionId"));
    // json::asBool reads numbers as nonzero and strings, arrays and objects as non-empty, so the
    // string "false" reads as true.
    o.readMultipleMessages = json::asBool(json::member(v, "readMultipleMessages"));
    o.timeoutInMs = readTimeout(v);
    return o;
}

KIRO_DM_TO(TopicResumableSubscribeRequest) {
    Json::Value v;
    v["topic"] = o.topic;
    v["options"] = toJson(o.options);
    v["subscriptionId"] = o.subscriptionId;
    // The resumable request carries both the numeric subscriptionId and the
    // subscriptionUuidString, each under its own key.
    v["subscriptionUuidString"] = o.subscriptionUuidString;
    return v;
}
KIRO_DM_FROM(TopicResumableSubscribeRequest) {
    dm::TopicResumableSubscribeRequest o;
    o.topic = json::asString(json::member(v, "topic"));
    o.options = fromJson<kiro::message::SubscriptionOptions>(json::member(v, "options"));
    o.subscriptionId = json::asInt(json::member(v, "subscriptionId"));
    o.subscriptionUuidString = json::asString(json::member(v, "subscriptionUuidString"));
    return o;
}

// The 64-bit sequence numbers go through int64ToJson rather than plain assignment, and the options
// and ranges nest as their own objects.
KIRO_DM_TO(TopicResumableSubscribeResponse) {
    Json::Value v;
    v["subscriptionId"] = o.subscriptionId;
    v["subscriptionUuidString"] = o.subscriptionUuidString;
    v["isResumeSucceed"] = o.isResumeSucceed;
    v["serverOptions"] = toJson(o.serverOptions);
    v["serverSeqNumRange"] = toJson(o.serverSeqNumRange);
    v["serverLatestSeqNum"] = int64ToJson(o.serverLatestSeqNum);
    v["serverLastAckSeqNum"] = int64ToJson(o.serverLastAckSeqNum);
    return v;
}
KIRO_DM_FROM(TopicResumableSubscribeResponse) {
    dm::TopicResumableSubscribeResponse o;
    o.subscriptionId = json::asInt(json::member(v, "subscriptionId"));
    o.subscriptionUuidString = json::asString(json::member(v, "subscriptionUuidString"));
    o.isResumeSucceed = json::asBool(json::member(v, "isResumeSucceed"));
    o.serverOptions = fromJson<kiro::message::SubscriptionOptions>(json::member(v, "serverOptions"));
    o.serverSeqNumRange = fromJson<kiro::message::SeqNumRange>(json::member(v, "serverSeqNumRange"));
    o.serverLatestSeqNum = int64FromJson(json::member(v, "serverLatestSeqNum"));
    o.serverLastAckSeqNum = int64FromJson(json::member(v, "serverLastAckSeqNum"));
    return o;
}

KIRO_DM_TO(SubscriptionResumableReadRequest) {
    Json::Value v;
    v["subscriptionId"] = o.subscriptionId;
    writeTimeout(o.timeoutInMs, v);
    v["ackSeqNum"] = int64ToJson(o.ackSeqNum);
    v["startSeqNum"] = int64ToJson(o.startSeqNum);
    v["maxReadCount"] = o.maxReadCount;
    return v;
}
KIRO_DM_FROM(SubscriptionResumableReadRequest) {
    dm::SubscriptionResumableReadRequest o;
    o.subscriptionId = json::asInt(json::member(v, "subscriptionId"));
    o.timeoutInMs = readTimeout(v);
    o.ackSeqNum = int64FromJson(json::member(v, "ackSeqNum"));
    o.startSeqNum = int64FromJson(json::member(v, "startSeqNum"));
    // maxReadCount is read unsigned, so a negative number throws the uint out-of-range error
    // rather than wrapping.
    o.maxReadCount = json::asUInt(json::member(v, "maxReadCount"));
    return o;
}

KIRO_DM_TO(SubscriptionResumableReadResponse) {
    Json::Value v;
    v["seqNumRange"] = toJson(o.seqNumRange);
    v["serverSeqNumRange"] = toJson(o.serverSeqNumRange);
    v["serverLatestSeqNum"] = int64ToJson(o.serverLatestSeqNum);
    v["serverLastAckSeqNum"] = int64ToJson(o.serverLastAckSeqNum);
    return v;
}
KIRO_DM_FROM(SubscriptionResumableReadResponse) {
    dm::SubscriptionResumableReadResponse o;
    o.seqNumRange = fromJson<kiro::message::SeqNumRange>(json::member(v, "seqNumRange"));
    o.serverSeqNumRange = fromJson<kiro::message::SeqNumRange>(json::member(v, "serverSeqNumRange"));
    o.serverLatestSeqNum = int64FromJson(json::member(v, "serverLatestSeqNum"));
    o.serverLastAckSeqNum = int64FromJson(json::member(v, "serverLastAckSeqNum"));
    return o;
}

KIRO_DM_TO(SubscriptionResumableAckRequest) {
    Json::Value v;
    v["subscriptionId"] = o.subscriptionId;
    // The acknowledged sequence number is 64-bit and is written with int64ToJson, like the other
    // sequence numbers in these records.
    v["ackSeqNum"] = int64ToJson(o.ackSeqNum);
    return v;
}
KIRO_DM_FROM(SubscriptionResumableAckRequest) {
    dm::SubscriptionResumableAckRequest o;
    o.subscriptionId = json::asInt(json::member(v, "subscriptionId"));
    o.ackSeqNum = int64FromJson(json::member(v, "ackSeqNum"));
    return o;
}

KIRO_DM_TO(SubscriptionResumableAckResponse) {
    Json::Value v;
    v["serverSeqNumRange"] = toJson(o.serverSeqNumRange);
    v["serverLatestSeqNum"] = int64ToJson(o.serverLatestSeqNum);
    v["serverLastAckSeqNum"] = int64ToJson(o.serverLastAckSeqNum);
    return v;
}
KIRO_DM_FROM(SubscriptionResumableAckResponse) {
    dm::SubscriptionResumableAckResponse o;
    o.serverSeqNumRange = fromJson<kiro::message::SeqNumRange>(json::member(v, "serverSeqNumRange"));
    o.serverLatestSeqNum = int64FromJson(json::member(v, "serverLatestSeqNum"));
    o.serverLastAckSeqNum = int64FromJson(json::member(v, "serverLastAckSeqNum"));
    return o;
}

// ---- further records ------------------------------------------------------------------------

KIRO_DM_TO(DeviceRecordInfo) {
    Json::Value v;
    v["dateStr"] = o.dateStr;
    v["timeStr"] = o.timeStr;
    // The record size is 64-bit and goes through uint64ToJson, unlike the 32-bit size fields
    // written directly further down.
    v["size"] = uint64ToJson(o.size);
    return v;
}
KIRO_DM_FROM(DeviceRecordInfo) {
    dm::DeviceRecordInfo o;
    o.dateStr = json::asString(json::member(v, "dateStr"));
    o.timeStr = json::asString(json::member(v, "timeStr"));
    o.size = uint64FromJson(json::member(v, "size"));
    return o;
}
KIRO_DM_TO(DeviceRecordList) {
    Json::Value v;
    v["list"] = toJson(o.list);
    return v;
}
KIRO_DM_FROM(DeviceRecordList) {
    dm::DeviceRecordList o;
    o.list = fromJson<std::vector<dm::DeviceRecordInfo> >(json::member(v, "list"));
    return o;
}
KIRO_DM_TO(DeviceRecordOpenRequest) {
    Json::Value v;
    v["info"] = toJson(o.info);
    return v;
}
KIRO_DM_FROM(DeviceRecordOpenRequest) {
    dm::DeviceRecordOpenRequest o;
    o.info = fromJson<dm::DeviceRecordInfo>(json::member(v, "info"));
    return o;
}
KIRO_DM_TO(DeviceRecordReadRequest) {
    Json::Value v;
    v["info"] = toJson(o.info);
    // The offset is 64-bit while the requested size beside it is 32-bit, read back with asUInt.
    v["offset"] = uint64ToJson(o.offset);
    v["size"] = o.size;
    return v;
}
KIRO_DM_FROM(DeviceRecordReadRequest) {
    dm::DeviceRecordReadRequest o;
    o.info = fromJson<dm::DeviceRecordInfo>(json::member(v, "info"));
    o.offset = uint64FromJson(json::member(v, "offset"));
    o.size = json::asUInt(json::member(v, "size"));
    return o;
}

// Read replies share this shape: the count of bytes read and the bytes themselves. Both record
// types below expand from this one body.
#define KIRO_DM_READ_DATA(Type)                                                  \
    KIRO_DM_TO(Type) {                                                           \
        Json::Value v;                                                           \
        v["read"] = o.read;                                                      \
        v["data"] = toJson(o.data);                                              \
        return v;                                                                \
    }                                                                            \
    KIRO_DM_FROM(Type) {                                                         \
        dm::Type o;                                                              \
        o.read = json::asUInt(json::member(v, "read"));                          \
        o.data = fromJson<std::vector<unsigned char> >(json::member(v, "data")); \
        return o;                                                                \
    }
KIRO_DM_READ_DATA(DeviceRecordReadResponse)
KIRO_DM_READ_DATA(SnapshotReadResponse)

KIRO_DM_TO(DeviceRecordAvailable) {
    Json::Value v;
    // The available byte count is 64-bit and goes through the uint64 helpers.
    v["available"] = uint64ToJson(o.available);
    return v;
}
KIRO_DM_FROM(DeviceRecordAvailable) {
    dm::DeviceRecordAvailable o;
    o.available = uint64FromJson(json::member(v, "available"));
    return o;
}

// Records of one scalar member.
#define KIRO_DM_ONE(Type, key, field, write, read) \
    KIRO_DM_TO(Type) {                             \
        Json::Value v;                             \
        v[key] = write(o.field);                   \
        return v;                                  \
    }                                              \
    KIRO_DM_FROM(Type) {                           \
        dm::Type o;                                \
        o.field = read(json::member(v, key));      \
        return o;                                  \
    }
// KIRO_DM_PLAIN wraps the field in a Json::Value, so each one-member record passes a writer the
// same way it passes a reader function. With SnapshotSize the writer yields {"size": n} and the
// reader takes n back through json::asUInt.
#define KIRO_DM_PLAIN(x) Json::Value(x)
// The reader function sets which kinds are accepted: an id read with asString throws for a number,
// and one read with asUInt throws for a string or a negative number.
KIRO_DM_ONE(SnapshotCreateResponse, "snapshotId", snapshotId, KIRO_DM_PLAIN, json::asInt)
KIRO_DM_ONE(SnapshotReleaseRequest, "snapshotId", snapshotId, KIRO_DM_PLAIN, json::asInt)
KIRO_DM_ONE(SnapshotInfoRequest, "snapshotId", snapshotId, KIRO_DM_PLAIN, json::asInt)
KIRO_DM_ONE(SnapshotSize, "size", size, KIRO_DM_PLAIN, json::asUInt)
KIRO_DM_ONE(StringIdRequest, "id", id, KIRO_DM_PLAIN, json::asString)
KIRO_DM_ONE(StringIdResponse, "id", id, KIRO_DM_PLAIN, json::asString)
KIRO_DM_ONE(BlobIdRequest, "id", id, KIRO_DM_PLAIN, json::asUInt)
KIRO_DM_ONE(SuccessResponse, "success", success, KIRO_DM_PLAIN, json::asBool)
KIRO_DM_ONE(OperationSuccessResponse, "success", success, KIRO_DM_PLAIN, json::asBool)
KIRO_DM_ONE(SupportQueryResponse, "isSupported", isSupported, KIRO_DM_PLAIN, json::asBool)
KIRO_DM_ONE(FeatureSupportResponse, "isSupported", isSupported, KIRO_DM_PLAIN, json::asBool)

KIRO_DM_TO(SnapshotReadRequest) {
    Json::Value v;
    v["snapshotId"] = o.snapshotId;
    // Here the offset is a 32-bit field, written directly and read with asUInt, unlike the 64-bit
    // offset of the device record read.
    v["offset"] = o.offset;
    v["size"] = o.size;
    return v;
}
KIRO_DM_FROM(SnapshotReadRequest) {
    dm::SnapshotReadRequest o;
    o.snapshotId = json::asInt(json::member(v, "snapshotId"));
    o.offset = json::asUInt(json::member(v, "offset"));
    o.size = json::asUInt(json::member(v, "size"));
    return o;
}
KIRO_DM_TO(BlobSizeResponse) {
    Json::Value v;
    v["id"] = o.id;
    v["size"] = o.size;
    return v;
}
KIRO_DM_FROM(BlobSizeResponse) {
    dm::BlobSizeResponse o;
    o.id = json::asUInt(json::member(v, "id"));
    o.size = json::asUInt(json::member(v, "size"));
    return o;
}
KIRO_DM_TO(BlobReadRequest) {
    Json::Value v;
    v["id"] = o.id;
    v["offset"] = o.offset;
    v["size"] = o.size;
    return v;
}
KIRO_DM_FROM(BlobReadRequest) {
    dm::BlobReadRequest o;
    o.id = json::asUInt(json::member(v, "id"));
    o.offset = json::asUInt(json::member(v, "offset"));
    o.size = json::asUInt(json::member(v, "size"));
    return o;
}
KIRO_DM_TO(BlobReadResponse) {
    Json::Value v;
    v["id"] = o.id;
    v["read"] = o.read;
    v["data"] = toJson(o.data);
    return v;
}
KIRO_DM_FROM(BlobReadResponse) {
    dm::BlobReadResponse o;
    o.id = json::asUInt(json::member(v, "id"));
    o.read = json::asUInt(json::member(v, "read"));
    o.data = fromJson<std::vector<unsigned char> >(json::member(v, "data"));
    return o;
}
KIRO_DM_TO(SixDoubles) {
    Json::Value v;
    // Each of the six values is read with asDouble, which turns null or a missing key into 0.0 and
    // true into 1.0, and throws for strings.
    v["a"] = o.a;
    v["b"] = o.b;
    v["c"] = o.c;
    v["d"] = o.d;
    v["e"] = o.e;
    v["f"] = o.f;
    return v;
}
KIRO_DM_FROM(SixDoubles) {
    dm::SixDoubles o;
    o.a = json::asDouble(json::member(v, "a"));
    o.b = json::asDouble(json::member(v, "b"));
    o.c = json::asDouble(json::member(v, "c"));
    o.d = json::asDouble(json::member(v, "d"));
    o.e = json::asDouble(json::member(v, "e"));
    o.f = json::asDouble(json::member(v, "f"));
    return o;
}
KIRO_DM_TO(TopicPublication) {
    Json::Value v;
    v["id"] = o.id;
    v["topic"] = o.topic;
    // The message body goes through messageToJson and is read back as a std::string payload by
    // messageFromJson.
    v["message"] = messageToJson(o.message);
    v["flags"] = o.flags;
    return v;
}
KIRO_DM_FROM(TopicPublication) {
    dm::TopicPublication o;
    o.id = json::asString(json::member(v, "id"));
    o.topic = json::asString(json::member(v, "topic"));
    o.message = messageFromJson<std::string>(json::member(v, "message"));
    o.flags = json::asInt(json::member(v, "flags"));
    return o;
}

// ---- envelope -------------------------------------------------------------------------------

Json::Value makeSuccessReply(const Json::Value& payload) {
    // Builds {"result":"success","response":payload}, with the payload assigned in whole, nested
    // members included.
    Json::Value reply(Json::objectValue);
    reply["result"] = "success";
    reply["response"] = payload;
    return reply;
}

// The form without a payload leaves out the response key entirely rather than writing null.
Json::Value makeSuccessReply() {
    Json::Value reply(Json::objectValue);
    reply["result"] = "success";
    return reply;
}

Json::Value makeErrorReply(const std::string& code, const std::string& message) {
    Json::Value reply(Json::objectValue);
    reply["result"] = "error";
    // Indexing the absent error member makes it an object on first use, so the reply ends as
    // {"result":"error","error":{"code":code,"message":message}}.
    reply["error"]["code"] = code;
    reply["error"]["message"] = message;
    return reply;
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
