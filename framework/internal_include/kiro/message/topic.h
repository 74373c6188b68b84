#pragma once

// In-process topics with message history and sequence numbers, read through subscriptions.
//
// A Topic<T> numbers every published message (1, 2, ...) while at least one subscription is attached
// and keeps a history of them. A Subscription<T> reads in the discipline of its quality of service:
//  - SubscriptionQosAtMostOnce: latest only; a read returns the newest message once;
//  - SubscriptionQosAtLeastOnce / SubscriptionQosExactOnce: every message in order;
//  - SubscriptionQosResumableMode: by sequence number with separate acknowledgements, so a reader
//    that lost a reply can read again (resumableRead / ack).
// A subscription starts after the newest message published before it was made.
//
// Memory: the history keeps what the slowest reader still needs, and never more than the topic's
// history limit (16384 messages unless changed): beyond it the oldest messages are dropped and a
// slow reader sees the gap in the sequence numbers. A subscription idle (no read, no acknowledgement)
// longer than its timeoutInSeconds is detached by the next publish.
//
// Threads: every operation may be called from any thread. Reads with a timeout wait on the topic
// for at most that long (one wait; any publish ends it). A topic must outlive every use of its
// subscriptions (registry topics live for the process); destroying a topic detaches its
// subscriptions. Nothing here throws except std::bad_alloc (and what T's copy throws).
//
// Lock order: a topic's mutex before a subscription's mutex; subscriptions take both together with
// boost::lock.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/chrono.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

#include "kiro/message/message.h"
#include "kiro/system/util/diagnosis_message.h"
#include "kiro/system/util/system_utils.h"

namespace kiro {
namespace message {

template <class T>
class Topic;

/// History limit of a new topic.
const std::size_t kDefaultTopicHistoryLimit = 16384;
/// Messages a resumable read returns when it is asked for 0.
const std::size_t kDefaultResumableReadCount = 1024;

template <class T>
using SubscriptionResumableReadResult =
    kiro::system::util::diagnosis_message::SubscriptionResumableReadResult<T>;

/// A reader of one topic. Not copyable; movable (the moved-from object ends detached). Destroying it
/// detaches it from its topic.
template <class T>
class Subscription {
public:
    typedef boost::chrono::steady_clock Clock;

    /// A detached subscription with default options and a new uuid.
    Subscription()
        : uuid_(boost::make_shared<std::string>(kiro::system::util::generateUuidString())),
          topic_(nullptr),
          lastActive_(Clock::now()),
          lastAckSeqNum_(0) {}

    Subscription(Subscription&& other) : Subscription() { takeFrom_(other); }

    Subscription& operator=(Subscription&& other) {
        if (this != &other) {
            detach();
            takeFrom_(other);
        }
        return *this;
    }

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    ~Subscription() { detach(); }

    /// Latest-only and in-order subscriptions: reads the next message into `message`. When none is
    /// pending and timeoutInMs is not 0, waits once up to timeoutInMs ms for a publish and tries again.
    /// False when nothing was read, or the subscription is detached or resumable.
    bool readOne(Message<T>& message, int timeoutInMs) {
        boost::unique_lock<boost::mutex> subLock(mutex_, boost::defer_lock);
        boost::unique_lock<boost::mutex> topicLock;
        Topic<T>* topic = lockBoth_(subLock, topicLock);
        if (!topic || isResumableMode_()) return false;
        if (topic->readOne_(*this, message)) return true;
        if (timeoutInMs == 0) return false;
        if (!waitOnce_(topic, subLock, topicLock, timeoutInMs)) return false;
        return topic->readOne_(*this, message);
    }

    /// Latest-only and in-order subscriptions: replaces `messages` by every pending message (the newest
    /// one for latest-only). When none is pending and timeoutInMs is at least 1, waits once. True also
    /// for an empty result; false when detached or resumable.
    bool readAll(std::vector<Message<T> >& messages, int timeoutInMs) {
        messages.clear();
        boost::unique_lock<boost::mutex> subLock(mutex_, boost::defer_lock);
        boost::unique_lock<boost::mutex> topicLock;
        Topic<T>* topic = lockBoth_(subLock, topicLock);
        if (!topic || isResumableMode_()) return false;
        if (topic->readAll_(*this, messages) || timeoutInMs < 1) return true;
        if (!waitOnce_(topic, subLock, topicLock, timeoutInMs)) return false;
        topic->readAll_(*this, messages);
        return true;
    }

    /// Resumable subscriptions: reads up to maxReadCount (0: 1024) messages from startSeqNum (when
    /// valid) or from after the last acknowledgement, then acknowledges ackSeqNum. Waits once when
    /// nothing was read and timeoutInMs is not 0. A detached or non-resumable subscription gives a
    /// result with -1 in every number and no messages.
    SubscriptionResumableReadResult<T> resumableRead(long long ackSeqNum, long long startSeqNum,
                                                     std::size_t maxReadCount, int timeoutInMs) {
        SubscriptionResumableReadResult<T> result;
        boost::unique_lock<boost::mutex> subLock(mutex_, boost::defer_lock);
        boost::unique_lock<boost::mutex> topicLock;
        Topic<T>* topic = lockBoth_(subLock, topicLock);
        if (!topic || !isResumableMode_()) return result;
        topic->resumableRead_(*this, ackSeqNum, startSeqNum, maxReadCount, result);
        if ((result.msg && !result.msg->empty()) || timeoutInMs == 0) return result;
        if (!waitOnce_(topic, subLock, topicLock, timeoutInMs)) return SubscriptionResumableReadResult<T>();
        SubscriptionResumableReadResult<T> second;
        topic->resumableRead_(*this, ackSeqNum, startSeqNum, maxReadCount, second);
        return second;
    }

    /// Resumable subscriptions: acknowledges everything up to ackSeqNum (clamped to the newest
    /// published number; an invalid or older number changes nothing) and refreshes the idle time.
    /// Fills the topic's history range and newest number when asked. Returns the last acknowledged
    /// number, or -1 when detached or not resumable.
    long long ack(long long ackSeqNum, SeqNumRange* serverSeqNumRange, long long* serverLatestSeqNum) {
        boost::unique_lock<boost::mutex> subLock(mutex_, boost::defer_lock);
        boost::unique_lock<boost::mutex> topicLock;
        Topic<T>* topic = lockBoth_(subLock, topicLock);
        if (!topic || !isResumableMode_()) return -1;
        return topic->ack_(*this, ackSeqNum, serverSeqNumRange, serverLatestSeqNum);
    }

    /// Detaches from the topic (idempotent); reads then fail as for an expired subscription.
    void detach() {
        boost::unique_lock<boost::mutex> subLock(mutex_, boost::defer_lock);
        boost::unique_lock<boost::mutex> topicLock;
        Topic<T>* topic = lockBoth_(subLock, topicLock);
        if (!topic) return;
        topic->removeLocked_(*this, true);
        topic_ = nullptr;
    }

    boost::shared_ptr<std::string> getUuid() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return uuid_;
    }
    SubscriptionOptions getOptions() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return options_;
    }
    long long getLastAckSeqNum() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return lastAckSeqNum_;
    }
    /// False once expired, detached or moved from.
    bool isAttached() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return topic_ != nullptr;
    }
    /// Time of construction or of the last read or acknowledgement.
    Clock::time_point getLastActive() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return lastActive_;
    }

private:
    friend class Topic<T>;

    bool isResumableMode_() const { return options_.qos == SubscriptionQosResumableMode; }

    // Locks this subscription and its topic together. Returns the topic with both locks held, or null
    // (with only the subscription's lock held) when detached or when the topic changed meanwhile.
    Topic<T>* lockBoth_(boost::unique_lock<boost::mutex>& subLock,
                        boost::unique_lock<boost::mutex>& topicLock) {
        subLock.lock();
        Topic<T>* topic = topic_;
        if (!topic) return nullptr;
        subLock.unlock();
        topicLock = boost::unique_lock<boost::mutex>(topic->mutex_, boost::defer_lock);
        boost::lock(subLock, topicLock);
        if (topic_ != topic) {
            topicLock.unlock();
            return nullptr;
        }
        return topic;
    }

    // One wait on the topic's condition with only the topic's lock held, then both locks again.
    // False when the subscription left the topic meanwhile.
    bool waitOnce_(Topic<T>* topic, boost::unique_lock<boost::mutex>& subLock,
                   boost::unique_lock<boost::mutex>& topicLock, int timeoutInMs) {
        subLock.unlock();
        topic->condition_.wait_for(topicLock, boost::chrono::milliseconds(std::max(timeoutInMs, 0)));
        topicLock.unlock();
        boost::lock(subLock, topicLock);
        if (topic_ != topic) {
            topicLock.unlock();
            return false;
        }
        return true;
    }

    // Move: this object is fresh or detached and unreachable by others except through `other`'s topic.
    void takeFrom_(Subscription& other) {
        for (;;) {
            boost::unique_lock<boost::mutex> otherLock(other.mutex_);
            Topic<T>* topic = other.topic_;
            if (!topic) {
                boost::lock_guard<boost::mutex> selfLock(mutex_);
                swapMembers_(other);
                return;
            }
            otherLock.unlock();
            boost::unique_lock<boost::mutex> selfLock(mutex_, boost::defer_lock);
            boost::unique_lock<boost::mutex> topicLock(topic->mutex_, boost::defer_lock);
            boost::lock(selfLock, otherLock, topicLock);
            if (other.topic_ != topic) continue;  // expired meanwhile: try again
            topic->subscriptions_.erase(&other);
            swapMembers_(other);
            topic->subscriptions_.insert(this);
            return;
        }
    }

    void swapMembers_(Subscription& other) {
        std::swap(uuid_, other.uuid_);
        std::swap(topic_, other.topic_);
        std::swap(options_, other.options_);
        std::swap(lastActive_, other.lastActive_);
        std::swap(lastAckSeqNum_, other.lastAckSeqNum_);
    }

    mutable boost::mutex mutex_;
    boost::shared_ptr<std::string> uuid_;
    Topic<T>* topic_;
    SubscriptionOptions options_;
    Clock::time_point lastActive_;
    long long lastAckSeqNum_;
};

/// A named topic carrying messages of payload type T. Not copyable.
template <class T>
class Topic {
public:
    typedef boost::chrono::steady_clock Clock;

    /// One retained message with its sequence number.
    struct message_entry_t {
        long long seqNum;
        Message<T> message;
        long long seq_num() const { return seqNum; }
    };

    explicit Topic(const std::string& name)
        : name_(name), closing_(false), lastSeqNum_(0), historyLimit_(kDefaultTopicHistoryLimit) {}

    Topic(const Topic&) = delete;
    Topic& operator=(const Topic&) = delete;

    /// Detaches every subscription. No subscription of this topic may be in use concurrently.
    ~Topic() {
        boost::lock_guard<boost::mutex> lock(mutex_);
        closing_ = true;
        while (!subscriptions_.empty()) {
            Subscription<T>* sub = *subscriptions_.begin();
            boost::lock_guard<boost::mutex> subLock(sub->mutex_);
            subscriptions_.erase(subscriptions_.begin());
            sub->topic_ = nullptr;
        }
        history_.clear();
    }

    const std::string& getName() const { return name_; }

    /// A new subscription that sees messages published from now on (a detached one when the topic is
    /// being destroyed).
    Subscription<T> subscribe(const SubscriptionOptions& options) {
        Subscription<T> subscription;
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            if (!closing_) {
                boost::lock_guard<boost::mutex> subLock(subscription.mutex_);
                subscription.topic_ = this;
                subscription.options_ = options;
                subscription.lastAckSeqNum_ = lastSeqNum_;
                subscription.lastActive_ = Clock::now();
                subscriptions_.insert(&subscription);
            }
        }
        // Released first: handing the object to the caller may move it, which takes the topic's lock.
        return subscription;
    }

    /// Numbers and stores `message` and wakes waiting readers; dropped (no number used) while no
    /// subscription is attached. Detaches idle subscriptions.
    void publish(const Message<T>& message) {
        {
            boost::lock_guard<boost::mutex> lock(mutex_);
            if (subscriptions_.empty()) return;
            ++lastSeqNum_;
            history_.push_back(message_entry_t{lastSeqNum_, message});
            expireSubscriptions_();
            const Subscription<T>* first = subscriptions_.empty() ? nullptr : *subscriptions_.begin();
            if (first && first->options_.qos == SubscriptionQosAtMostOnce) {
                trimHistory_();  // latest-only readers never need more than the newest message
            }
            while (history_.size() > historyLimit_) history_.pop_front();
        }
        condition_.notify_all();
    }

    bool hasSubscription() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return !subscriptions_.empty();
    }

    /// Sequence number of the newest message published (0 before the first).
    long long getLastSeqNum() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return lastSeqNum_;
    }
    /// Number of messages held.
    std::size_t getHistorySize() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return history_.size();
    }
    /// The most messages the history holds (at least 1); the oldest go first beyond it.
    void setHistoryLimit(std::size_t limit) {
        boost::lock_guard<boost::mutex> lock(mutex_);
        historyLimit_ = std::max<std::size_t>(limit, 1);
        while (history_.size() > historyLimit_) history_.pop_front();
    }
    std::size_t getHistoryLimit() const {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return historyLimit_;
    }

private:
    friend class Subscription<T>;

    // Order of the subscription set: history-holding readers first, slowest first, then by address.
    struct SubscriptionComparer {
        bool operator()(const Subscription<T>* a, const Subscription<T>* b) const {
            if (a == b) return false;
            if (!a) return false;
            if (!b) return true;
            const bool aLatest = a->options_.qos == SubscriptionQosAtMostOnce;
            const bool bLatest = b->options_.qos == SubscriptionQosAtMostOnce;
            if (aLatest != bLatest) return !aLatest;
            if (a->lastAckSeqNum_ != b->lastAckSeqNum_) return a->lastAckSeqNum_ < b->lastAckSeqNum_;
            return std::less<const Subscription<T>*>()(a, b);
        }
    };

    typedef typename std::deque<message_entry_t>::iterator HistoryIterator;

    void trimHistory_() {
        if (subscriptions_.empty()) {
            history_.clear();
            return;
        }
        const Subscription<T>* first = *subscriptions_.begin();
        if (first->options_.qos != SubscriptionQosAtMostOnce) {
            while (!history_.empty() && history_.front().seqNum < first->lastAckSeqNum_) history_.pop_front();
        } else {
            while (history_.size() >= 2) history_.pop_front();
        }
    }

    void expireSubscriptions_() {
        if (subscriptions_.empty()) return;
        const Clock::time_point now = Clock::now();
        bool removed = false;
        bool again = true;
        while (again) {
            again = false;
            for (auto it = subscriptions_.begin(); it != subscriptions_.end(); ++it) {
                Subscription<T>* sub = *it;
                const Clock::duration idle = now - sub->lastActive_;
                if (idle > boost::chrono::seconds(sub->options_.timeoutInSeconds)) {
                    boost::lock_guard<boost::mutex> subLock(sub->mutex_);
                    subscriptions_.erase(it);
                    sub->topic_ = nullptr;
                    removed = true;
                    again = true;
                    break;
                }
            }
        }
        if (removed) trimHistory_();
    }

    HistoryIterator findBySeqNum_(long long start) {
        if (history_.empty()) return history_.end();
        const long long oldest = history_.front().seqNum;
        assert(history_.back().seqNum - oldest + 1 == static_cast<long long>(history_.size()));
        if (start <= oldest) return history_.begin();
        if (start > history_.back().seqNum) return history_.end();
        return history_.begin() + static_cast<std::ptrdiff_t>(start - oldest);
    }

    // Both locks held by the caller for the helpers below.
    void removeLocked_(Subscription<T>& sub, bool trim) {
        subscriptions_.erase(&sub);
        if (trim) trimHistory_();
    }

    bool readOne_(Subscription<T>& sub, Message<T>& out) {
        subscriptions_.erase(&sub);
        bool delivered = false;
        if (sub.options_.qos != SubscriptionQosAtMostOnce) {
            HistoryIterator it = findBySeqNum_(sub.lastAckSeqNum_ + 1);
            if (it != history_.end()) {
                out = it->message;
                sub.lastAckSeqNum_ = it->seqNum;
                delivered = true;
            }
        } else {
            delivered = readLatest_(sub, out);
        }
        sub.lastActive_ = Clock::now();
        subscriptions_.insert(&sub);
        if (delivered) trimHistory_();
        return delivered;
    }

    bool readLatest_(Subscription<T>& sub, Message<T>& out) {
        if (history_.empty() || history_.back().seqNum == sub.lastAckSeqNum_) return false;
        out = history_.back().message;
        sub.lastAckSeqNum_ = history_.back().seqNum;
        return true;
    }

    bool readAll_(Subscription<T>& sub, std::vector<Message<T> >& out) {
        subscriptions_.erase(&sub);
        bool delivered = false;
        HistoryIterator it = findBySeqNum_(sub.lastAckSeqNum_ + 1);
        if (it != history_.end()) {
            out.reserve(out.size() + static_cast<std::size_t>(history_.end() - it));
            for (; it != history_.end(); ++it) out.push_back(it->message);
            sub.lastAckSeqNum_ = history_.back().seqNum;
            delivered = true;
        } else if (sub.options_.qos == SubscriptionQosAtMostOnce) {
            Message<T> latest;
            if (readLatest_(sub, latest)) {
                out.push_back(latest);
                delivered = true;
            }
        }
        sub.lastActive_ = Clock::now();
        subscriptions_.insert(&sub);
        if (delivered) trimHistory_();
        return delivered;
    }

    void resumableRead_(Subscription<T>& sub, long long ackSeqNum, long long startSeqNum,
                        std::size_t maxReadCount, SubscriptionResumableReadResult<T>& result) {
        std::size_t count = maxReadCount == 0 ? kDefaultResumableReadCount : maxReadCount;
        const long long start = isValidMessageSeqNum(startSeqNum) ? startSeqNum : sub.lastAckSeqNum_ + 1;
        HistoryIterator it = findBySeqNum_(start);
        if (it != history_.end()) {
            count = std::min(count, static_cast<std::size_t>(history_.end() - it));
            result.msg = boost::make_shared<std::vector<Message<T> > >();
            result.msg->reserve(count);
            result.info.seqNumRange.first = it->seqNum;
            for (std::size_t i = 0; i < count; ++i, ++it) result.msg->push_back(it->message);
            result.info.seqNumRange.last = result.info.seqNumRange.first + static_cast<long long>(count) - 1;
        }
        long long latest = -1;
        result.info.serverLastAckSeqNum = ack_(sub, ackSeqNum, &result.info.serverSeqNumRange, &latest);
        result.info.serverLatestSeqNum = latest;
    }

    long long ack_(Subscription<T>& sub, long long ackSeqNum, SeqNumRange* range, long long* latest) {
        if (isValidMessageSeqNum(ackSeqNum) && ackSeqNum > sub.lastAckSeqNum_) {
            subscriptions_.erase(&sub);
            sub.lastAckSeqNum_ = std::min(ackSeqNum, lastSeqNum_);
            subscriptions_.insert(&sub);
            trimHistory_();
        }
        sub.lastActive_ = Clock::now();
        if (range) {
            *range = history_.empty() ? SeqNumRange(-1, -1)
                                      : SeqNumRange(history_.front().seqNum, history_.back().seqNum);
        }
        if (latest) *latest = lastSeqNum_;
        return sub.lastAckSeqNum_;
    }

    mutable boost::mutex mutex_;
    boost::condition_variable condition_;
    const std::string name_;
    bool closing_;
    long long lastSeqNum_;
    std::set<Subscription<T>*, SubscriptionComparer> subscriptions_;
    std::deque<message_entry_t> history_;
    std::size_t historyLimit_;
};

}  // namespace message
}  // namespace kiro
