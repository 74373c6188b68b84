#pragma once

// The in-process server of the diagnosis command protocol. Remote readers subscribe to the topics of
// the topic manager named "diagnosis", read what is published there and, in resumable mode, read by
// sequence number, acknowledge, and take an earlier subscription up again after a reconnect.
//
// Commands (request and reply JSON in diagnosis_message_json.h): "topic/subscribe",
// "subscription/unsubscribe", "subscription/read", "topic/resumableSubscribe",
// "subscription/resumableRead", "subscription/resumableAck". handleCommand never throws: every failure
// is an error reply {"result": "error", "error": {"code", "message"}}:
//   unknown command, topic without a registered factory, unknown subscription id, multi-message read
//   of a detached or resumable subscription    -> "not_found" / "Not Found"
//   "topic/subscribe" with qos "resumable_mode" -> "bad_request" /
//                                        "Bad Request, wrong qos type for command subscribe."
//   "topic/resumableSubscribe" with another qos -> "bad_request" /
//                                        "Bad Request, wrong qos type for command resumableSubscribe."
//   a new subscription while the subscription limit is reached
//                                               -> "out_of_resource" /
//                                        "Out Of Resource, too many subscriptions."
//   any exception inside a handler              -> "server_internal_error" / "Server Internal Error"
//
// Memory: subscriptions that their topic has detached (idle longer than their timeoutInSeconds, or the
// topic closed) or that have been idle that long are dropped when the next subscription is made, and
// at most getSubscriptionLimit() (1024 unless changed) subscriptions live at once.
//
// Threads: any number of threads may call handleCommand at once. A read waits at most 100 ms
// ("timeoutInMs" clamped to 0..100, 100 when absent) without holding the manager's lock.

#include <cstdint>
#include <map>
#include <string>

#include <json/value.h>
#include <boost/chrono.hpp>
#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/noncopyable.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/unordered_map.hpp>

#include "kiro/message/topic.h"
#include "kiro/message/topic_manager.h"
#include "kiro/system/serialization/diagnosis_message_json.h"
#include "kiro/system/util/diagnosis_message.h"

namespace kiro {
namespace system {
namespace util {

/// A subscription as the manager stores it, whatever its record type.
class IDiagnosisSubscription {
public:
    virtual ~IDiagnosisSubscription() {}
    /// The whole reply of "subscription/read".
    virtual Json::Value read(bool readMultipleMessages, int timeoutInMs) = 0;
    virtual boost::shared_ptr<std::string> getUuid() = 0;
    virtual kiro::message::SubscriptionOptions getOptions() = 0;
    virtual std::int64_t getLastAckSeqNum() = 0;
    /// Fills `reply` with the whole reply of "subscription/resumableRead".
    virtual void resumableRead(const diagnosis_message::SubscriptionResumableReadRequest& request,
                               int timeoutInMs, Json::Value& reply) = 0;
    virtual std::int64_t ack(std::int64_t ackSeqNum, kiro::message::SeqNumRange* serverSeqNumRange,
                             std::int64_t* serverLatestSeqNum) = 0;
    virtual std::int64_t resumableAck(const diagnosis_message::SubscriptionResumableAckRequest& request,
                                      diagnosis_message::SubscriptionResumableAckResponse& response) = 0;
    /// False once the topic has detached the subscription.
    virtual bool isAttached() = 0;
    /// True when the subscription is no longer attached or has been idle longer than its timeout.
    virtual bool isStale(boost::chrono::steady_clock::time_point now) = 0;
};

template <class T>
class DiagnosisSubscription : public IDiagnosisSubscription, private boost::noncopyable {
public:
    explicit DiagnosisSubscription(kiro::message::Subscription<T>&& subscription)
        : subscription_(std::move(subscription)) {}

    Json::Value read(bool readMultipleMessages, int timeoutInMs) override {
        std::vector<kiro::message::Message<T> > messages;
        if (readMultipleMessages) {
            if (!subscription_.readAll(messages, timeoutInMs)) {
                return serialization::makeErrorReply("not_found", "Not Found");
            }
        } else {
            kiro::message::Message<T> message;
            if (subscription_.readOne(message, timeoutInMs)) messages.push_back(message);
        }
        return serialization::makeSuccessReply(serialization::messagesToJson(messages));
    }
    boost::shared_ptr<std::string> getUuid() override { return subscription_.getUuid(); }
    kiro::message::SubscriptionOptions getOptions() override { return subscription_.getOptions(); }
    std::int64_t getLastAckSeqNum() override { return subscription_.getLastAckSeqNum(); }
    void resumableRead(const diagnosis_message::SubscriptionResumableReadRequest& request, int timeoutInMs,
                       Json::Value& reply) override {
        const kiro::message::SubscriptionResumableReadResult<T> result = subscription_.resumableRead(
            request.ackSeqNum, request.startSeqNum, request.maxReadCount, timeoutInMs);
        reply = serialization::makeSuccessReply(serialization::resumableReadResultToJson(result));
    }
    std::int64_t ack(std::int64_t ackSeqNum, kiro::message::SeqNumRange* serverSeqNumRange,
                     std::int64_t* serverLatestSeqNum) override {
        long long latest = -1;
        const long long last = subscription_.ack(ackSeqNum, serverSeqNumRange, &latest);
        if (serverLatestSeqNum) *serverLatestSeqNum = latest;
        return last;
    }
    std::int64_t resumableAck(const diagnosis_message::SubscriptionResumableAckRequest& request,
                              diagnosis_message::SubscriptionResumableAckResponse& response) override {
        response.serverLastAckSeqNum =
            ack(request.ackSeqNum, &response.serverSeqNumRange, &response.serverLatestSeqNum);
        return response.serverLastAckSeqNum;
    }
    bool isAttached() override { return subscription_.isAttached(); }
    bool isStale(boost::chrono::steady_clock::time_point now) override {
        if (!subscription_.isAttached()) return true;
        const int timeout = subscription_.getOptions().timeoutInSeconds;
        return now - subscription_.getLastActive() > boost::chrono::seconds(timeout);
    }

private:
    kiro::message::Subscription<T> subscription_;
};

class IDiagnosisSubscriptionFactory {
public:
    virtual ~IDiagnosisSubscriptionFactory() {}
    virtual boost::shared_ptr<IDiagnosisSubscription> createSubscription(
        const std::string& topic, const kiro::message::SubscriptionOptions& options,
        kiro::message::TopicManager& topicManager) = 0;
};

template <class T>
class DiagnosisSubscriptionFactory : public IDiagnosisSubscriptionFactory {
public:
    boost::shared_ptr<IDiagnosisSubscription> createSubscription(
        const std::string& topic, const kiro::message::SubscriptionOptions& options,
        kiro::message::TopicManager& topicManager) override {
        return boost::make_shared<DiagnosisSubscription<T> >(topicManager.subscribe<T>(topic, options));
    }
};

class DiagnosisManager : private boost::noncopyable {
public:
    typedef boost::function<Json::Value(const std::string&, const Json::Value&)> CommandHandler;

    /// Most subscriptions alive at once unless changed.
    static const std::size_t kDefaultSubscriptionLimit = 1024;

    /// The process-wide manager, created on first use.
    static boost::shared_ptr<DiagnosisManager> defaultManager();

    /// Serves the topics of the topic manager "diagnosis".
    DiagnosisManager();

    /// Answers one command; never throws (see the file comment for the error replies).
    Json::Value handleCommand(const std::string& command, const Json::Value& request);

    /// Makes `topic` subscribable, with records of type T (replaces an earlier registration). The same
    /// name must not be used with another type on the "diagnosis" topic manager.
    template <class T>
    void registerTopic(const std::string& topic) {
        boost::lock_guard<boost::mutex> lock(lock_);
        factories_[topic] = boost::make_shared<DiagnosisSubscriptionFactory<T> >();
    }

    /// Adds or replaces, and removes, a command.
    void registerCommand(const std::string& command, const CommandHandler& handler);
    void unregisterCommand(const std::string& command);

    void setSubscriptionLimit(std::size_t limit);
    std::size_t getSubscriptionLimit() const;
    /// Subscriptions currently held.
    std::size_t getSubscriptionCount() const;

private:
    Json::Value onTopicSubscribe_(const std::string& command, const Json::Value& request);
    Json::Value onSubscriptionUnsubscribe_(const std::string& command, const Json::Value& request);
    Json::Value onSubscriptionRead_(const std::string& command, const Json::Value& request);
    Json::Value onTopicResumableSubscribe_(const std::string& command, const Json::Value& request);
    Json::Value onSubscriptionResumableRead_(const std::string& command, const Json::Value& request);
    Json::Value onSubscriptionResumableAck_(const std::string& command, const Json::Value& request);

    boost::shared_ptr<IDiagnosisSubscription> findSubscription_(int id);
    static int getTimeoutInMs_(const boost::optional<int>& timeout);
    // With lock_ held: drops stale subscriptions; false when no room is left for a new one.
    bool makeRoomLocked_();

    mutable boost::mutex lock_;
    boost::unordered_map<std::string, CommandHandler> commands_;
    boost::shared_ptr<kiro::message::TopicManager> topicManager_;
    int nextSubscriptionId_;
    std::map<int, boost::shared_ptr<IDiagnosisSubscription> > subscriptions_;
    std::map<std::string, boost::shared_ptr<IDiagnosisSubscriptionFactory> > factories_;
    std::size_t subscriptionLimit_;
};

}  // namespace util
}  // namespace system
}  // namespace kiro
