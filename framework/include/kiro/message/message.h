#pragma once

// Records shared by the message topics and the diagnosis protocol: the timestamped message, the
// subscription options with their quality of service, and sequence numbers.

#include <cstdint>

namespace kiro {
namespace message {

/// One message of a topic: the publisher's clock in milliseconds and the payload.
template <class T>
struct Message {
    std::uint64_t timestamp = 0;
    T payload{};

    Message() = default;
    Message(std::uint64_t ts, const T& p) : timestamp(ts), payload(p) {}
};

/// How a subscription reads (see topic.h).
enum SubscriptionQos : int {
    SubscriptionQosAtMostOnce = 0,    ///< latest only
    SubscriptionQosAtLeastOnce = 1,   ///< every message in order
    SubscriptionQosExactOnce = 2,     ///< same as at-least-once within a process
    SubscriptionQosResumableMode = 3  ///< by sequence number, with acknowledgements
};

struct SubscriptionOptions {
    SubscriptionQos qos = SubscriptionQosAtMostOnce;
    /// Idle time after which the next publish detaches the subscription.
    int timeoutInSeconds = 30;

    SubscriptionOptions() = default;
    SubscriptionOptions(SubscriptionQos q, int timeout) : qos(q), timeoutInSeconds(timeout) {}
};

/// A range of sequence numbers; {-1, -1} means none.
struct SeqNumRange {
    std::int64_t first = -1;
    std::int64_t last = -1;

    SeqNumRange() = default;
    SeqNumRange(std::int64_t f, std::int64_t l) : first(f), last(l) {}
};

inline bool operator==(const SeqNumRange& a, const SeqNumRange& b) {
    return a.first == b.first && a.last == b.last;
}
inline bool operator!=(const SeqNumRange& a, const SeqNumRange& b) {
    return !(a == b);
}

/// Sequence numbers start at 1; 0 and negative values mean "none".
inline bool isValidMessageSeqNum(std::int64_t seqNum) {
    return seqNum > 0;
}

}  // namespace message
}  // namespace kiro
