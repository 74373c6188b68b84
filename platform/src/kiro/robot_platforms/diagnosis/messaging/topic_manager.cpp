/*
 * Drives topic subscriptions over a diagnosis channel. Each method fills a request struct,
 * serializes it with toJson, and sends it to a named endpoint through channel_->diagnosis; where a
 * value is needed, the reply is decoded with fromJson. subscribe returns the subscription id that
 * read, readOne and unsubscribe take. The resumable mode has its own subscribe, read and ack
 * calls, and subscribe refuses that mode. Replies from the resumable read and ack calls are handed
 * back raw, while plain reads are checked to be null or an array.
 */
#include "kiro/robot_platforms/diagnosis/messaging/topic_manager.h"

#include "kiro/robot_platforms/detail/teravine_error_handler.h"

namespace kiro {
namespace robot_platforms {
namespace diagnosis {

namespace ser = kiro::system::serialization;
namespace dm = kiro::system::util::diagnosis_message;

TopicManager::TopicManager(boost::shared_ptr<kiro::features::DiagnosisProvider> channel)
    : channel_(channel) {}

int TopicManager::subscribe(const std::string& topic, const kiro::message::SubscriptionOptions& options) {
    // Resumable subscriptions must go through resumableSubscribe. This assert only acts in builds
    // without NDEBUG.
    assert(options.qos != kiro::message::SubscriptionQosResumableMode);
    dm::TopicSubscribeRequest request;
    request.topic = topic;
    request.options = options;
    const Json::Value response = channel_->diagnosis("topic/subscribe", ser::toJson(request));
    return ser::fromJson<dm::TopicSubscribeResponse>(response).subscriptionId;
}

namespace {

// Shared by read and readOne, which differ only in the readMultipleMessages flag.
void readInto(kiro::features::DiagnosisProvider& channel, int subscriptionId, bool multiple, Json::Value& out,
              const boost::optional<int>& timeoutInMs) {
    dm::SubscriptionReadRequest request;
    request.subscriptionId = subscriptionId;
    request.readMultipleMessages = multiple;
    request.timeoutInMs = timeoutInMs;
    Json::Value response = channel.diagnosis("subscription/read", ser::toJson(request));
    // A null reply passes through unchanged. An object, string or number reply throws instead of
    // reaching out.
    if (!response.isNull() && !response.isArray()) detail::TeravineErrorHandler::throwParseInvalid();
    // Swapping moves the reply into out without copying its contents; out's previous value ends up
    // in the local and is destroyed with it.
    out.swap(response);
}

}  // namespace

void TopicManager::read(int subscriptionId, Json::Value& out, const boost::optional<int>& timeoutInMs) {
    readInto(*channel_, subscriptionId, true, out, timeoutInMs);
}

void TopicManager::readOne(int subscriptionId, Json::Value& out, const boost::optional<int>& timeoutInMs) {
    readInto(*channel_, subscriptionId, false, out, timeoutInMs);
}

void TopicManager::unsubscribe(int subscriptionId) {
    dm::SubscriptionUnsubscribeRequest request;
    request.subscriptionId = subscriptionId;
    channel_->diagnosis("subscription/unsubscribe", ser::toJson(request));
}

void TopicManager::resumableSubscribe(const dm::TopicResumableSubscribeRequest& request,
                                      dm::TopicResumableSubscribeResponse& out) {
    // The mirror of subscribe's check: only the resumable QoS is accepted here.
    assert(request.options.qos == kiro::message::SubscriptionQosResumableMode);
    out = ser::fromJson<dm::TopicResumableSubscribeResponse>(
        channel_->diagnosis("topic/resumableSubscribe", ser::toJson(request)));
}

void TopicManager::resumableRead(int subscriptionId, const dm::SubscriptionResumableReadRequest& request,
                                 Json::Value& out) {
    // The id argument overrides any subscriptionId already in the caller's request, and the copy
    // leaves the caller's struct untouched.
    dm::SubscriptionResumableReadRequest copy = request;
    copy.subscriptionId = subscriptionId;
    out = channel_->diagnosis("subscription/resumableRead", ser::toJson(copy));
}

void TopicManager::resumableAck(int subscriptionId, const dm::SubscriptionResumableAckRequest& request,
                                Json::Value& out) {
    // As in resumableRead, the explicit id wins over the one in the request.
    dm::SubscriptionResumableAckRequest copy = request;
    copy.subscriptionId = subscriptionId;
    out = channel_->diagnosis("subscription/resumableAck", ser::toJson(copy));
}

// A convenience form: it sends only the id and sequence number, then returns the server's last
// acknowledged sequence number taken from the reply.
std::int64_t TopicManager::resumableAck(int subscriptionId, std::int64_t ackSeqNum) {
    dm::SubscriptionResumableAckRequest request;
    request.subscriptionId = subscriptionId;
    request.ackSeqNum = ackSeqNum;
    Json::Value out;
    resumableAck(subscriptionId, request, out);
    return ser::fromJson<dm::SubscriptionResumableAckResponse>(out).serverLastAckSeqNum;
}

}  // namespace diagnosis
}  // namespace robot_platforms
}  // namespace kiro
