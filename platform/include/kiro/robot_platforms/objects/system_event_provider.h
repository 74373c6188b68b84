#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/core/diagnosis_info.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

class SystemEventProviderImpl;

/// Reads the controller's internal system events (diagnosis topic "device/system/event") through one
/// remote subscription, made on the first read. Obtain it from
/// TeravineCorePlatform::createSystemEventProvider. Copies share one subscription.
/// @threadsafety Not thread-safe; one thread at a time per subscription (copies share it).
/// @ingroup api_diagnosis
class SystemEventProvider {
public:
    /// Wraps an implementation (TeravineCorePlatform::createSystemEventProvider is the usual way).
    /// @param impl The implementation.
    explicit SystemEventProvider(boost::shared_ptr<SystemEventProviderImpl> impl);
    /// Releases the handle. The last copy of a provider that holds a subscription (after a read that
    /// subscribed) ends it on the controller: it sends "subscription/unsubscribe" and waits for the reply,
    /// up to 30000 ms; when that fails (error reply, lost connection, timeout) it sends it once more, so
    /// the destruction may block the dropping thread up to 60 s. Never throws (failures are swallowed).
    /// Do not drop the last copy on the client's IO thread (inside a completion callback of the
    /// platform's asynchronous client): the replies cannot arrive there, and both waits run out.
    ~SystemEventProvider();

    /// Appends the events published since the previous read (the first read subscribes, so it sees
    /// events from then on) and returns true. Never throws. When the subscribe of a call that holds no
    /// subscription fails, it returns false at once (no retry; the next call subscribes again). When a
    /// read fails (error reply, lost connection, a 30000 ms timeout per request) it re-subscribes once
    /// and reads again; when that fails too it returns false with `events` unchanged. Events published
    /// while the subscription was being replaced are not delivered. Blocks the calling thread; not for
    /// the client's IO thread.
    /// @param[in,out] events The events read are appended here, oldest first.
    /// @return True when the read succeeded (possibly with no new events); false when the subscribe
    ///     failed, or the read failed and so did its retry (re-subscribe and read).
    /// @blocks Up to 30000 ms per request: subscribe (when none is held) and read; after a failed read
    /// unsubscribe, subscribe and read once more, and when the controller refused that unsubscribe, a
    /// second unsubscribe of the old subscription between the new subscribe and the read (up to six
    /// requests in one call).
    bool readEvents(std::vector<kiro::core::DiagnosisInfoInternalSystemEvent>& events);

private:
    boost::shared_ptr<SystemEventProviderImpl> impl_;
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
