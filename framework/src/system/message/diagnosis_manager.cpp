/*
 * Routes named JSON commands to handlers and manages subscriptions to diagnosis topics. The
 * constructor registers six built-in commands bound to this manager. handleCommand looks up the
 * handler under lock_, runs it outside the lock, and turns any exception into a
 * server_internal_error reply. Subscriptions are stored by an increasing int id and created
 * through a per-topic factory, after stale entries are evicted and the count is checked against
 * subscriptionLimit_. The read and ack handlers fetch a shared_ptr under lock_ and then work on it
 * without the lock, so a long wait never blocks other commands.
 */
#include "kiro/system/util/diagnosis_manager.h"

#include <algorithm>
#include <exception>

#include <boost/bind/bind.hpp>
#include <boost/thread/once.hpp>

namespace kiro {
namespace system {
namespace util {

namespace ser = kiro::system::serialization;
namespace dm = diagnosis_message;
using kiro::message::SubscriptionQosResumableMode;

namespace {

// Caller-supplied read timeouts are clamped into the range 0 to this many milliseconds.
const int kMaxReadWaitMs = 100;

Json::Value notFound() {
    return ser::makeErrorReply("not_found", "Not Found");
}

// The process-wide instance is built once, in a thread-safe way, on the first defaultManager call,
// and every later call returns the same pointer.
boost::once_flag g_defaultOnce = BOOST_ONCE_INIT;
boost::shared_ptr<DiagnosisManager> g_defaultManager;

void createDefaultManager() {
    g_defaultManager.reset(new DiagnosisManager());
}

}  // namespace

const std::size_t DiagnosisManager::kDefaultSubscriptionLimit;

boost::shared_ptr<DiagnosisManager> DiagnosisManager::defaultManager() {
    boost::call_once(g_defaultOnce, &createDefaultManager);
    return g_defaultManager;
}

DiagnosisManager::DiagnosisManager()
    : commands_(11), nextSubscriptionId_(0), subscriptionLimit_(kDefaultSubscriptionLimit) {
    using boost::placeholders::_1;
    using boost::placeholders::_2;
    topicManager_ = kiro::message::TopicManager::getManager("diagnosis");
    registerCommand("topic/subscribe", boost::bind(&DiagnosisManager::onTopicSubscribe_, this, _1, _2));
    registerCommand("subscription/unsubscribe",
                    boost::bind(&DiagnosisManager::onSubscriptionUnsubscribe_, this, _1, _2));
    registerCommand("subscription/read", boost::bind(&DiagnosisManager::onSubscriptionRead_, this, _1, _2));
    registerCommand("topic/resumableSubscribe",
                    boost::bind(&DiagnosisManager::onTopicResumableSubscribe_, this, _1, _2));
    registerCommand("subscription/resumableRead",
                    boost::bind(&DiagnosisManager::onSubscriptionResumableRead_, this, _1, _2));
    registerCommand("subscription/resumableAck",
                    boost::bind(&DiagnosisManager::onSubscriptionResumableAck_, this, _1, _2));
}

// Registering an existing name replaces its handler.
void DiagnosisManager::registerCommand(const std::string& command, const CommandHandler& handler) {
    boost::lock_guard<boost::mutex> lock(lock_);
    commands_[command] = handler;
}

void DiagnosisManager::unregisterCommand(const std::string& command) {
    boost::lock_guard<boost::mutex> lock(lock_);
    commands_.erase(command);
}

void DiagnosisManager::setSubscriptionLimit(std::size_t limit) {
    boost::lock_guard<boost::mutex> lock(lock_);
    subscriptionLimit_ = limit;
}

std::size_t DiagnosisManager::getSubscriptionLimit() const {
    boost::lock_guard<boost::mutex> lock(lock_);
    return subscriptionLimit_;
}

std::size_t DiagnosisManager::getSubscriptionCount() const {
    boost::lock_guard<boost::mutex> lock(lock_);
    return subscriptions_.size();
}

// The handler is copied out so that lock_ is not held during the call. This lets a handler
// register or unregister commands without deadlocking, and an unregister during the call cannot
// destroy the running handler.
Json::Value DiagnosisManager::handleCommand(const std::string& command, const Json::Value& request) {
    CommandHandler handler;
    {
        boost::lock_guard<boost::mutex> lock(lock_);
        const auto it = commands_.find(command);
        if (it == commands_.end()) return notFound();
        handler = it->second;
    }
    try {
        return handler(command, request);
    } catch (...) {
        return ser::makeErrorReply("server_internal_error", "Server Internal Error");
    }
}

// Examples: no timeout gives 100, 250 gives 100, -5 gives 0, and 40 stays 40.
int DiagnosisManager::getTimeoutInMs_(const boost::optional<int>& timeout) {
    if (!timeout) return kMaxReadWaitMs;
    return std::max(std::min(*timeout, kMaxReadWaitMs), 0);
}

// Returns a shared_ptr copy, so the subscription stays alive for the caller even if it is
// unsubscribed concurrently.
boost::shared_ptr<IDiagnosisSubscription> DiagnosisManager::findSubscription_(int id) {
    boost::lock_guard<boost::mutex> lock(lock_);
    const auto it = subscriptions_.find(id);
    return it == subscriptions_.end() ? boost::shared_ptr<IDiagnosisSubscription>() : it->second;
}

// Must be called with lock_ held. It erases every stale subscription first and only then compares
// the count with the limit, so a limit of 0 always refuses.
bool DiagnosisManager::makeRoomLocked_() {
    const boost::chrono::steady_clock::time_point now = boost::chrono::steady_clock::now();
    for (auto it = subscriptions_.begin(); it != subscriptions_.end();) {
        if (it->second->isStale(now)) {
            it = subscriptions_.erase(it);
        } else {
            ++it;
        }
    }
    return subscriptions_.size() < subscriptionLimit_;
}

namespace {
Json::Value tooMany() {
    return ser::makeErrorReply("out_of_resource", "Out Of Resource, too many subscriptions.");
}
}  // namespace

// Only non-resumable qos is accepted here. Ids come from a post-incremented counter, so the first
// id is 0 and ids are never reused.
Json::Value DiagnosisManager::onTopicSubscribe_(const std::string&, const Json::Value& request) {
    const dm::TopicSubscribeRequest req = ser::fromJson<dm::TopicSubscribeRequest>(request);
    if (req.options.qos == SubscriptionQosResumableMode) {
        return ser::makeErrorReply("bad_request", "Bad Request, wrong qos type for command subscribe.");
    }
    boost::lock_guard<boost::mutex> lock(lock_);
    const auto factory = factories_.find(req.topic);
    if (factory == factories_.end()) return notFound();
    if (!makeRoomLocked_()) return tooMany();
    const int id = nextSubscriptionId_++;
    subscriptions_[id] = factory->second->createSubscription(req.topic, req.options, *topicManager_);
    dm::TopicSubscribeResponse response;
    response.subscriptionId = id;
    return ser::makeSuccessReply(ser::toJson(response));
}

// erase returns 0 for an unknown id, which becomes a not_found reply.
Json::Value DiagnosisManager::onSubscriptionUnsubscribe_(const std::string&, const Json::Value& request) {
    const dm::SubscriptionUnsubscribeRequest req = ser::fromJson<dm::SubscriptionUnsubscribeRequest>(request);
    boost::lock_guard<boost::mutex> lock(lock_);
    if (subscriptions_.erase(req.subscriptionId) == 0) return notFound();
    return ser::makeSuccessReply();
}

// The read can block for up to the clamped timeout, and it runs without lock_.
Json::Value DiagnosisManager::onSubscriptionRead_(const std::string&, const Json::Value& request) {
    const dm::SubscriptionReadRequest req = ser::fromJson<dm::SubscriptionReadRequest>(request);
    const boost::shared_ptr<IDiagnosisSubscription> subscription = findSubscription_(req.subscriptionId);
    if (!subscription) return notFound();
    return subscription->read(req.readMultipleMessages, getTimeoutInMs_(req.timeoutInMs));
}

// Resuming requires a non-empty uuid, an existing id whose uuid matches, resumable qos and an
// attached subscription. Otherwise a new subscription with a fresh id and uuid is created and
// isResumeSucceed is false. Only the new-subscription path consults the limit. In both cases the
// ack call with -1 fills the server sequence range and the latest number, and its result becomes
// serverLastAckSeqNum.
Json::Value DiagnosisManager::onTopicResumableSubscribe_(const std::string&, const Json::Value& request) {
    const dm::TopicResumableSubscribeRequest req = ser::fromJson<dm::TopicResumableSubscribeRequest>(request);
    if (req.options.qos != SubscriptionQosResumableMode) {
        return ser::makeErrorReply("bad_request",
                                   "Bad Request, wrong qos type for command resumableSubscribe.");
    }
    dm::TopicResumableSubscribeResponse response;
    boost::lock_guard<boost::mutex> lock(lock_);
    const auto factory = factories_.find(req.topic);
    if (factory == factories_.end()) return notFound();

    boost::shared_ptr<IDiagnosisSubscription> subscription;
    if (!req.subscriptionUuidString.empty()) {
        const auto known = subscriptions_.find(req.subscriptionId);
        // A subscription its topic has already detached cannot deliver anything: start a new one.
        if (known != subscriptions_.end() && *known->second->getUuid() == req.subscriptionUuidString &&
            known->second->getOptions().qos == SubscriptionQosResumableMode && known->second->isAttached()) {
            subscription = known->second;
            response.subscriptionId = req.subscriptionId;
            response.subscriptionUuidString = req.subscriptionUuidString;
            response.isResumeSucceed = true;
        }
    }
    if (!subscription) {
        if (!makeRoomLocked_()) return tooMany();
        const int id = nextSubscriptionId_++;
        subscription = factory->second->createSubscription(req.topic, req.options, *topicManager_);
        subscriptions_[id] = subscription;
        response.subscriptionId = id;
        response.subscriptionUuidString = *subscription->getUuid();
        response.isResumeSucceed = false;
    }
    response.serverOptions = subscription->getOptions();
    response.serverLastAckSeqNum =
        subscription->ack(-1, &response.serverSeqNumRange, &response.serverLatestSeqNum);
    return ser::makeSuccessReply(ser::toJson(response));
}

// The subscription fills the reply itself, and it is returned without being wrapped in a success
// reply.
Json::Value DiagnosisManager::onSubscriptionResumableRead_(const std::string&, const Json::Value& request) {
    const dm::SubscriptionResumableReadRequest req =
        ser::fromJson<dm::SubscriptionResumableReadRequest>(request);
    const boost::shared_ptr<IDiagnosisSubscription> subscription = findSubscription_(req.subscriptionId);
    if (!subscription) return notFound();
    Json::Value reply;
    subscription->resumableRead(req, getTimeoutInMs_(req.timeoutInMs), reply);
    return reply;
}

// Unlike resumable read, the response here is wrapped in a success reply.
Json::Value DiagnosisManager::onSubscriptionResumableAck_(const std::string&, const Json::Value& request) {
    const dm::SubscriptionResumableAckRequest req =
        ser::fromJson<dm::SubscriptionResumableAckRequest>(request);
    const boost::shared_ptr<IDiagnosisSubscription> subscription = findSubscription_(req.subscriptionId);
    if (!subscription) return notFound();
    dm::SubscriptionResumableAckResponse response;
    subscription->resumableAck(req, response);
    return ser::makeSuccessReply(ser::toJson(response));
}

}  // namespace util
}  // namespace system
}  // namespace kiro
