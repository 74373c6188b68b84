/*
 * Defines the plain request and response records of the diagnosis command protocol: topic
 * subscription, unsubscription and reads, resumable subscriptions with sequence-number reads and
 * acknowledgements, and further records for device records, snapshots, blobs and feature queries.
 * The records hold data only, with no methods. The resumable records set their ids and sequence
 * numbers to -1 by default, while the other records start their numbers at 0.
 */
#pragma once

// Request and response records of the diagnosis command protocol (served by DiagnosisManager,
// sent to the controller by the robot-side topic manager). Plain values; the JSON forms are in
// kiro/system/serialization/diagnosis_message_json.h.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/message/message.h"

namespace kiro {
namespace system {
namespace util {
namespace diagnosis_message {

using kiro::message::SeqNumRange;
using kiro::message::SubscriptionOptions;

// Answered by TopicSubscribeResponse, whose subscriptionId is the value later passed to the
// unsubscribe and read requests.
struct TopicSubscribeRequest {
    std::string topic;
    SubscriptionOptions options;
};

struct TopicSubscribeResponse {
    int subscriptionId = 0;
};

struct SubscriptionUnsubscribeRequest {
    int subscriptionId = 0;
};

struct SubscriptionReadRequest {
    int subscriptionId = 0;
    bool readMultipleMessages = false;
    boost::optional<int> timeoutInMs;
};

// Besides the topic and options, it carries a subscription id and its UUID string, which start at
// -1 and empty.
struct TopicResumableSubscribeRequest {
    std::string topic;
    SubscriptionOptions options;
    int subscriptionId = -1;
    std::string subscriptionUuidString;
};

// Besides the id and UUID, it reports whether the resume succeeded and the server's own options,
// sequence-number range, latest and last acknowledged sequence numbers.
struct TopicResumableSubscribeResponse {
    int subscriptionId = -1;
    std::string subscriptionUuidString;
    bool isResumeSucceed = false;
    SubscriptionOptions serverOptions;
    SeqNumRange serverSeqNumRange;
    std::int64_t serverLatestSeqNum = -1;
    std::int64_t serverLastAckSeqNum = -1;
};

// A single request both acknowledges up to ackSeqNum and reads from startSeqNum, taking at most
// maxReadCount messages.
struct SubscriptionResumableReadRequest {
    int subscriptionId = -1;
    boost::optional<int> timeoutInMs;
    std::int64_t ackSeqNum = -1;
    std::int64_t startSeqNum = -1;
    unsigned int maxReadCount = 0;
};

// Beyond the returned range, it repeats the same server-side state that
// TopicResumableSubscribeResponse reports.
struct SubscriptionResumableReadResponse {
    SeqNumRange seqNumRange;  ///< the messages returned
    SeqNumRange serverSeqNumRange;
    std::int64_t serverLatestSeqNum = -1;
    std::int64_t serverLastAckSeqNum = -1;
};

struct SubscriptionResumableAckRequest {
    int subscriptionId = -1;
    std::int64_t ackSeqNum = -1;
};

struct SubscriptionResumableAckResponse {
    SeqNumRange serverSeqNumRange;
    std::int64_t serverLatestSeqNum = -1;
    std::int64_t serverLastAckSeqNum = -1;
};

/// What a resumable read hands back; `msg` is empty when no message was read.
template <class T>
struct SubscriptionResumableReadResult {
    SubscriptionResumableReadResponse info;
    // Shared ownership lets the result be copied without copying the message vector.
    boost::shared_ptr<std::vector<kiro::message::Message<T> > > msg;
};

// ---- further records of the protocol (no command of the SDK carries them) --------------------

struct DeviceRecordInfo {
    std::string dateStr;
    std::string timeStr;
    std::uint64_t size = 0;
};
struct DeviceRecordList {
    std::vector<DeviceRecordInfo> list;
};
struct DeviceRecordOpenRequest {
    DeviceRecordInfo info;
};
// The record is named by its date and time strings, with a 64-bit byte offset.
struct DeviceRecordReadRequest {
    DeviceRecordInfo info;
    std::uint64_t offset = 0;
    unsigned int size = 0;
};
struct DeviceRecordReadResponse {
    unsigned int read = 0;
    std::vector<unsigned char> data;
};
struct SnapshotReadResponse {
    unsigned int read = 0;
    std::vector<unsigned char> data;
};
struct DeviceRecordAvailable {
    std::uint64_t available = 0;
};
struct SnapshotCreateResponse {
    int snapshotId = 0;
};
struct SnapshotReleaseRequest {
    int snapshotId = 0;
};
struct SnapshotInfoRequest {
    int snapshotId = 0;
};
struct SnapshotSize {
    unsigned int size = 0;
};
// Unlike DeviceRecordReadRequest, the offset here is an unsigned int, so snapshot reads are
// limited to the range of that type.
struct SnapshotReadRequest {
    int snapshotId = 0;
    unsigned int offset = 0;
    unsigned int size = 0;
};
struct StringIdRequest {
    std::string id;
};
struct StringIdResponse {
    std::string id;
};
struct BlobIdRequest {
    unsigned int id = 0;
};
struct BlobSizeResponse {
    unsigned int id = 0;
    unsigned int size = 0;
};
struct BlobReadRequest {
    unsigned int id = 0;
    unsigned int offset = 0;
    unsigned int size = 0;
};
struct BlobReadResponse {
    unsigned int id = 0;
    unsigned int read = 0;
    std::vector<unsigned char> data;
};
struct SuccessResponse {
    bool success = false;
};
struct OperationSuccessResponse {
    bool success = false;
};
struct SupportQueryResponse {
    bool isSupported = false;
};
struct FeatureSupportResponse {
    bool isSupported = false;
};
struct SixDoubles {
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};
// Carries a message with a string payload, together with an id, the topic name and integer flags.
struct TopicPublication {
    std::string id;
    std::string topic;
    kiro::message::Message<std::string> message;
    int flags = 0;
};

}  // namespace diagnosis_message
}  // namespace util
}  // namespace system
}  // namespace kiro
