#pragma once

// The robot side of the diagnosis command protocol: one operation per command, sent through a
// diagnosis channel (TeravineDiagnosisProvider over the platform's client), and a handle that holds
// one remote subscription and reads its messages as typed records.
//
// Every remote operation blocks for up to the channel's 30000 ms and lets the channel's exceptions
// through: std::runtime_error with the server's message (e.g. "Not Found" for an unknown or detached
// subscription), ParseInvalidException, ConnectionTimeOutException and the transport's exceptions.
// Never call from the client's IO thread.

#include <cassert>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>
#include <boost/enable_shared_from_this.hpp>
#include <boost/make_shared.hpp>
#include <boost/noncopyable.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

#include "kiro/features/diagnosis_provider.h"
#include "kiro/message/message.h"
#include "kiro/system/serialization/diagnosis_message_json.h"
#include "kiro/system/util/diagnosis_message.h"

namespace kiro {
namespace robot_platforms {
namespace diagnosis {

template <class T>
class TopicSubscription;

/// Always held in a boost::shared_ptr (boost::make_shared). No lock of its own.
class TopicManager : public boost::enable_shared_from_this<TopicManager>, private boost::noncopyable {
public:
    explicit TopicManager(boost::shared_ptr<kiro::features::DiagnosisProvider> channel);

    /// "topic/subscribe"; options must not be resumable (asserted). Returns the subscription id.
    int subscribe(const std::string& topic, const kiro::message::SubscriptionOptions& options);
    /// "subscription/read" of every pending message; `out` receives the array (or null). Throws
    /// ParseInvalidException when the response is neither an array nor null.
    void read(int subscriptionId, Json::Value& out, const boost::optional<int>& timeoutInMs);
    /// The same for one message.
    void readOne(int subscriptionId, Json::Value& out, const boost::optional<int>& timeoutInMs);
    /// "subscription/unsubscribe".
    void unsubscribe(int subscriptionId);
    /// "topic/resumableSubscribe"; options must be resumable (asserted).
    void resumableSubscribe(
        const kiro::system::util::diagnosis_message::TopicResumableSubscribeRequest& request,
        kiro::system::util::diagnosis_message::TopicResumableSubscribeResponse& out);
    /// "subscription/resumableRead" with the request's id replaced by `subscriptionId`.
    void resumableRead(int subscriptionId,
                       const kiro::system::util::diagnosis_message::SubscriptionResumableReadRequest& request,
                       Json::Value& out);
    /// "subscription/resumableAck" with the request's id replaced by `subscriptionId`.
    void resumableAck(int subscriptionId,
                      const kiro::system::util::diagnosis_message::SubscriptionResumableAckRequest& request,
                      Json::Value& out);
    /// Acknowledges ackSeqNum; returns the server's last acknowledged number.
    std::int64_t resumableAck(int subscriptionId, std::int64_t ackSeqNum);

    /// Subscribes and returns a handle over the new subscription.
    template <class T>
    TopicSubscription<T> subscribe(const std::string& topic,
                                   const kiro::message::SubscriptionOptions& options);

    static int subscriptionIdOf(
        const kiro::system::util::diagnosis_message::TopicResumableSubscribeResponse& r) {
        return r.subscriptionId;
    }
    static std::string subscriptionUuidOf(
        const kiro::system::util::diagnosis_message::TopicResumableSubscribeResponse& r) {
        return r.subscriptionUuidString;
    }
    static kiro::message::SubscriptionOptions serverOptionsOf(
        const kiro::system::util::diagnosis_message::TopicResumableSubscribeResponse& r) {
        return r.serverOptions;
    }

private:
    boost::shared_ptr<kiro::features::DiagnosisProvider> channel_;
};

/// A handle holding one remote subscription of records of type T. Move-assignable, not copyable;
/// ending the handle unsubscribes (errors swallowed). Two threads using one handle are served one
/// after the other (its lock is held across the remote call).
template <class T>
class TopicSubscription : private boost::noncopyable {
public:
    TopicSubscription()
        : subscriptionId_(0), keepResumable_(false), uuid_(boost::make_shared<std::string>()) {}

    TopicSubscription(boost::shared_ptr<TopicManager> manager, int subscriptionId,
                      const kiro::message::SubscriptionOptions& options, const std::string& uuid)
        : manager_(manager),
          subscriptionId_(subscriptionId),
          options_(options),
          keepResumable_(false),
          uuid_(boost::make_shared<std::string>(uuid)) {}

    ~TopicSubscription() {
        try {
            if (!keepResumable_) {
                unsubscribe();
            } else {
                boost::lock_guard<boost::mutex> lock(lock_);
                if (manager_) {
                    if (isResumableMode_()) {
                        manager_->resumableAck(subscriptionId_, -1);
                    } else {
                        manager_->unsubscribe(subscriptionId_);
                    }
                }
                manager_.reset();
                subscriptionId_ = 0;
            }
        } catch (...) {
        }
    }

    /// Exchanges the whole state with `other`.
    TopicSubscription& operator=(TopicSubscription&& other) {
        if (this == &other) return *this;
        boost::lock_guard<boost::mutex> mine(lock_);
        boost::lock_guard<boost::mutex> theirs(other.lock_);
        std::swap(manager_, other.manager_);
        std::swap(subscriptionId_, other.subscriptionId_);
        std::swap(options_, other.options_);
        std::swap(keepResumable_, other.keepResumable_);
        std::swap(uuid_, other.uuid_);
        return *this;
    }

    TopicSubscription(TopicSubscription&& other) : TopicSubscription() { *this = std::move(other); }

    /// Replaces `messages` by every pending message ("subscription/read"); leaves it unchanged when
    /// the handle holds no subscription. Not for resumable subscriptions (asserted). Throws as the
    /// manager; the vector is unchanged then.
    void read(std::vector<kiro::message::Message<T> >& messages, const boost::optional<int>& timeoutInMs) {
        assert(!isResumableMode_());
        Json::Value response;
        {
            boost::lock_guard<boost::mutex> lock(lock_);
            if (!manager_) return;
            manager_->read(subscriptionId_, response, timeoutInMs);
        }
        std::vector<kiro::message::Message<T> > read =
            kiro::system::serialization::messagesFromJson<T>(response);
        messages.swap(read);
    }

    /// Ends the subscription on the server; afterwards the handle holds none. If the remote call
    /// throws, the handle keeps its subscription.
    void unsubscribe() {
        boost::lock_guard<boost::mutex> lock(lock_);
        if (manager_) manager_->unsubscribe(subscriptionId_);
        manager_.reset();
        subscriptionId_ = 0;
    }

    bool isSubscribed() const {
        boost::lock_guard<boost::mutex> lock(lock_);
        return static_cast<bool>(manager_);
    }
    int getSubscriptionId() const {
        boost::lock_guard<boost::mutex> lock(lock_);
        return subscriptionId_;
    }

private:
    bool isResumableMode_() const { return options_.qos == kiro::message::SubscriptionQosResumableMode; }

    mutable boost::mutex lock_;
    boost::shared_ptr<TopicManager> manager_;
    int subscriptionId_;
    kiro::message::SubscriptionOptions options_;
    bool keepResumable_;
    boost::shared_ptr<std::string> uuid_;
};

template <class T>
TopicSubscription<T> TopicManager::subscribe(const std::string& topic,
                                             const kiro::message::SubscriptionOptions& options) {
    const int id = subscribe(topic, options);
    return TopicSubscription<T>(shared_from_this(), id, options, std::string());
}

}  // namespace diagnosis
}  // namespace robot_platforms
}  // namespace kiro
