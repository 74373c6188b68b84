/*
 * Reads system events from the "device/system/event" topic through a diagnosis channel.
 * SystemEventProvider is a handle over a shared SystemEventProviderImpl, and the implementation
 * subscribes lazily on first read. A failed read triggers one resubscription and one retry. Every
 * exception is turned into a false result.
 */
#include "kiro/robot_platforms/objects/system_event_provider.h"

#include <exception>

#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/objects/system_event_provider_impl.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

using kiro::core::DiagnosisInfoInternalSystemEvent;

namespace {
const char* const kSystemEventTopic = "device/system/event";
}

SystemEventProviderImpl::SystemEventProviderImpl(boost::shared_ptr<kiro::features::DiagnosisProvider> channel,
                                                 int timeoutInSeconds)
    : channel_(channel), timeout_(timeoutInSeconds) {}

// unsubscribe_ swallows exceptions, so destruction never throws from here.
SystemEventProviderImpl::~SystemEventProviderImpl() {
    unsubscribe_();
}

// Each subscription uses a new TopicManager over the same channel, with exactly-once QoS and the
// constructor's timeout.
bool SystemEventProviderImpl::subscribe_() {
    try {
        const kiro::message::SubscriptionOptions options(kiro::message::SubscriptionQosExactOnce, timeout_);
        boost::shared_ptr<diagnosis::TopicManager> manager =
            boost::make_shared<diagnosis::TopicManager>(channel_);
        diagnosis::TopicSubscription<DiagnosisInfoInternalSystemEvent> fresh =
            manager->subscribe<DiagnosisInfoInternalSystemEvent>(kSystemEventTopic, options);
        subscription_ = std::move(fresh);  // the previous handle ends with `fresh`
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SystemEventProviderImpl::unsubscribe_() {
    try {
        // Checking first lets the call run on a never-subscribed handle.
        if (subscription_.isSubscribed()) subscription_.unsubscribe();
    } catch (const std::exception&) {
    }
}

// Appends to events rather than replacing them; messages already in the vector stay.
bool SystemEventProviderImpl::readEvents_(std::vector<DiagnosisInfoInternalSystemEvent>& events) {
    try {
        std::vector<kiro::message::Message<DiagnosisInfoInternalSystemEvent> > messages;
        subscription_.read(messages, 0);
        events.reserve(events.size() + messages.size());
        for (const auto& message : messages) events.push_back(message.payload);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// At most two reads happen per call. For example, when no subscription exists, it subscribes and
// reads; if that read throws, it unsubscribes, subscribes again and reads a second time, both
// reads appending to the same events.
bool SystemEventProviderImpl::readEvents(std::vector<DiagnosisInfoInternalSystemEvent>& events) {
    if (!subscription_.isSubscribed() && !subscribe_()) return false;
    if (readEvents_(events)) return true;
    unsubscribe_();
    return subscribe_() && readEvents_(events);
}

SystemEventProvider::SystemEventProvider(boost::shared_ptr<SystemEventProviderImpl> impl) : impl_(impl) {}

SystemEventProvider::~SystemEventProvider() {}

bool SystemEventProvider::readEvents(std::vector<DiagnosisInfoInternalSystemEvent>& events) {
    // An empty handle gives false rather than throwing.
    return impl_ ? impl_->readEvents(events) : false;
}

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
