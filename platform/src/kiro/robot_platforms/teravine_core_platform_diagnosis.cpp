// The core platform's factories of the diagnosis channel, the movement switch, the customer-log
// receiver and the system-event provider.

#include <boost/make_shared.hpp>

#include "kiro/core/empty_handle_exception.h"
#include "kiro/robot_platforms/detail/teravine_core_platform_impl.h"
#include "kiro/robot_platforms/objects/system_event_provider_impl.h"
#include "kiro/robot_platforms/teravine_core_platform.h"
#include "kiro/robot_platforms/teravine_customer_log_provider.h"
#include "kiro/robot_platforms/teravine_diagnosis_provider.h"

namespace kiro {
namespace robot_platforms {

namespace detail {

// A new provider is made on every call over the same async client; nothing is cached.
boost::shared_ptr<kiro::features::DiagnosisProvider> TeravineCorePlatformImpl::createDiagnosisProvider() {
    return boost::make_shared<TeravineDiagnosisProvider>(getAsyncClient());
}

boost::shared_ptr<kiro::features::MovementController> TeravineCorePlatformImpl::createMovementController() {
    return boost::make_shared<TeravineMovementController>(getAsyncClient());
}

boost::shared_ptr<CustomerLogReceiver> TeravineCorePlatformImpl::createCustomerLogReceiver() {
    return boost::make_shared<CustomerLogReceiver>(
        boost::make_shared<TeravineCustomerLogProvider>(getAsyncClient()));
}

// The event provider gets its own new diagnosis provider, and the timeout ends up in the
// subscription options.
kiro::robot_platforms::objects::SystemEventProvider TeravineCorePlatformImpl::createSystemEventProvider(
    int timeoutInSeconds) {
    return kiro::robot_platforms::objects::SystemEventProvider(
        boost::make_shared<kiro::robot_platforms::objects::SystemEventProviderImpl>(createDiagnosisProvider(),
                                                                                    timeoutInSeconds));
}

}  // namespace detail

objects::SystemEventProvider TeravineCorePlatform::createSystemEventProvider(int timeoutInSeconds) const {
    // A handle that holds another platform's implementation also fails this cast and gets the same
    // empty-handle message.
    const boost::shared_ptr<detail::TeravineCorePlatformImpl> platform =
        boost::dynamic_pointer_cast<detail::TeravineCorePlatformImpl>(impl_);
    if (!platform) throw kiro::core::EmptyHandleException("TeravineCorePlatform: empty handle (use connect)");
    return platform->createSystemEventProvider(timeoutInSeconds);
}

}  // namespace robot_platforms
}  // namespace kiro
