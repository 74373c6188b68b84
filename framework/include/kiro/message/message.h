#pragma once

// Records shared by the message topics and the diagnosis protocol: the timestamped message, the
// subscription options with their quality of service, and sequence numbers.

#include <cstdint>

namespace kiro {
namespace message {

/// One message of a topic: the publisher's clock in milliseconds and the payload.
template <class T>
/// One message of a topic: the publisher's clock in milliseconds and the payload.
/// @tparam T The payload type (a plain, copyable record).
/// @ingroup api_messages
struct Message {
    /// When the message was published, in milliseconds of the publisher's clock.
    std::uint64_t timestamp = 0;
    /// The payload.
    T payload{};

    /// Timestamp 0 and a value-initialised payload.
    Message() = default;
    /// A message from its parts.
    /// @param ts The publisher's timestamp, in milliseconds.
    /// @param p The payload, copied.
    Message(std::uint64_t ts, const T& p) : timestamp(ts), payload(p) {}
};

/// How a subscription reads its topic.
/// @ingroup api_messages
enum SubscriptionQos : int {
    SubscriptionQosAtMostOnce = 0,    ///< latest only
    SubscriptionQosAtLeastOnce = 1,   ///< every message in order
    SubscriptionQosExactOnce = 2,     ///< same as at-least-once within a process
    SubscriptionQosResumableMode = 3  ///< by sequence number, with acknowledgements
};

/// The options of a subscription to a topic.
/// @ingroup api_messages
struct SubscriptionOptions {
    /// How the subscription reads (default: the latest message only).
    SubscriptionQos qos = SubscriptionQosAtMostOnce;
    /// Idle time after which the next publish detaches the subscription, in seconds (default 30).
    int timeoutInSeconds = 30;

    /// At-most-once with a 30 s idle timeout.
    SubscriptionOptions() = default;
    /// Options from their parts.
    /// @param q How the subscription reads.
    /// @param timeout Idle time before the subscription is detached, in seconds.
    SubscriptionOptions(SubscriptionQos q, int timeout) : qos(q), timeoutInSeconds(timeout) {}
};

/// A range of sequence numbers, both ends included; {-1, -1} means none.
/// @ingroup api_messages
struct SeqNumRange {
    /// The first sequence number of the range (-1: none).
    std::int64_t first = -1;
    /// The last sequence number of the range (-1: none).
    std::int64_t last = -1;

    /// The empty range {-1, -1}.
    SeqNumRange() = default;
    /// A range from its ends.
    /// @param f The first sequence number.
    /// @param l The last sequence number (>= f for a non-empty range).
    SeqNumRange(std::int64_t f, std::int64_t l) : first(f), last(l) {}
};

/// Compares both ends.
/// @param a One range.
/// @param b The other range.
/// @return True when first and last are equal.
/// @ingroup api_messages
inline bool operator==(const SeqNumRange& a, const SeqNumRange& b) {
    return a.first == b.first && a.last == b.last;
}
/// The negation of operator==.
/// @param a One range.
/// @param b The other range.
/// @return True when an end differs.
/// @ingroup api_messages
inline bool operator!=(const SeqNumRange& a, const SeqNumRange& b) {
    return !(a == b);
}

/// Whether a number can be a message's sequence number. Sequence numbers start at 1; 0 and
/// negative values mean "none".
/// @param seqNum The number to test.
/// @return True when seqNum > 0.
/// @ingroup api_messages
inline bool isValidMessageSeqNum(std::int64_t seqNum) {
    return seqNum > 0;
}

}  // namespace message
}  // namespace kiro
