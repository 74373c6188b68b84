#pragma once

#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/core/diagnosis_info.h"
#include "kiro/features/diagnosis_provider.h"
#include "kiro/robot_platforms/diagnosis/messaging/topic_manager.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

/// Keeps one remote subscription (qos "exact_once", the given idle timeout in seconds) to the
/// controller's topic "device/system/event". No lock of its own: the subscription handle serialises
/// the remote calls.
class SystemEventProviderImpl : private boost::noncopyable {
public:
    SystemEventProviderImpl(boost::shared_ptr<kiro::features::DiagnosisProvider> channel,
                            int timeoutInSeconds);
    /// Unsubscribes (errors swallowed).
    ~SystemEventProviderImpl();

    /// See SystemEventProvider::readEvents.
    bool readEvents(std::vector<kiro::core::DiagnosisInfoInternalSystemEvent>& events);

private:
    bool subscribe_();
    void unsubscribe_();
    bool readEvents_(std::vector<kiro::core::DiagnosisInfoInternalSystemEvent>& events);

    boost::shared_ptr<kiro::features::DiagnosisProvider> channel_;
    int timeout_;
    diagnosis::TopicSubscription<kiro::core::DiagnosisInfoInternalSystemEvent> subscription_;
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
