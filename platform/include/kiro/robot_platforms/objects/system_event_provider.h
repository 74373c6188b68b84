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
    /// Releases the handle; the last copy drops the subscription (nothing is sent).
    ~SystemEventProvider();

    /// Appends the events published since the previous read (the first read subscribes, so it sees
    /// events from then on) and returns true. Never throws: on any failure (error reply, lost
    /// connection, a 30000 ms timeout per request) it re-subscribes once and reads again; when that
    /// fails too it returns false with `events` unchanged. Events published while the subscription was
    /// being replaced are not delivered. Blocks the calling thread; not for the client's IO thread.
    /// @param[in,out] events The events read are appended here, oldest first.
    /// @return True when the read succeeded (possibly with no new events); false when it failed twice.
    /// @blocks Up to 30000 ms per request: subscribe (first read) and read, and after a failure
    /// unsubscribe, subscribe and read once more.
    bool readEvents(std::vector<kiro::core::DiagnosisInfoInternalSystemEvent>& events);

private:
    boost::shared_ptr<SystemEventProviderImpl> impl_;
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
