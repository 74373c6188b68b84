#include "kiro/robot_platforms/teravine_agent_platform.h"

#include "kiro/core/empty_handle_exception.h"
#include "kiro/robot_platforms/detail/teravine_agent_platform_impl.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/util/https_client.h"

namespace kiro {
namespace robot_platforms {

namespace {

namespace lp = kiro::features::location_provider;
using kiro::core::Pose;
using kiro::robot_platforms::detail::TeravineAgentPlatformImpl;
using kiro::robot_platforms::detail::objects::ScheduledTask;

// A copy of the implementation pointer keeps it alive for the call; a clear exception instead of a null
// dereference.
boost::shared_ptr<TeravineAgentPlatformImpl> platformImpl(
    const boost::shared_ptr<TeravineAgentPlatformImpl>& impl) {
    const boost::shared_ptr<TeravineAgentPlatformImpl> checked = impl;
    if (!checked) throw kiro::core::EmptyHandleException("TeravineAgentPlatform: empty handle (use connect)");
    return checked;
}

}  // namespace

#define KIRO_TERAVINE_PLATFORM_HANDLE TeravineAgentPlatform
#include "kiro/robot_platforms/detail/teravine_platform_handle_operations.inc"

TeravineAgentPlatform::TeravineAgentPlatform() {}

TeravineAgentPlatform::TeravineAgentPlatform(boost::shared_ptr<TeravineAgentPlatformImpl> impl)
    : impl_(impl) {}

TeravineAgentPlatform::TeravineAgentPlatform(const TeravineAgentPlatform& other) : impl_(other.impl_) {}

TeravineAgentPlatform& TeravineAgentPlatform::operator=(const TeravineAgentPlatform& other) {
    impl_ = other.impl_;
    return *this;
}

TeravineAgentPlatform::~TeravineAgentPlatform() {}

TeravineAgentPlatform TeravineAgentPlatform::connect(const std::string& host, int port) {
    return connect(host, port, TeravineAgentTlsOptions());
}

// Unlike the core platform's, this connect sends nothing and waits for nothing (no timeout).
TeravineAgentPlatform TeravineAgentPlatform::connect(const std::string& host, int port,
                                                     const TeravineAgentTlsOptions& options) {
    kiro::system::util::HttpsClientOptions transport(options.verifyPeer, options.caFile);
    transport.allowPlainHttp = options.allowPlainHttp;
    // A failed start releases the implementation here, and with it the client.
    boost::shared_ptr<TeravineAgentPlatformImpl> impl(new TeravineAgentPlatformImpl(transport));
    impl->connect(host, port);
    return TeravineAgentPlatform(impl);
}

boost::shared_ptr<TeravineAgentPlatformImpl> TeravineAgentPlatform::checkedImpl_() const {
    return platformImpl(impl_);
}

// ---- operations only the agent platform offers ------------------------------------------------------

// Takes the map type and kind by const reference, where the core platform takes them by value.
bool TeravineAgentPlatform::setMapAndPose(const Pose& pose, const lp::Map& map, const lp::MapType& type,
                                          const lp::MapKind& kind, bool partially) const {
    return getLocationProvider_().setMapAndPose(pose, map, type, kind, partially);
}

// Scheduled tasks exist on the REST service only.
std::vector<ScheduledTask> TeravineAgentPlatform::getScheduledTasks() const {
    return checkedImpl_()->getScheduledTasks();
}
bool TeravineAgentPlatform::addScheduledTask(const ScheduledTask& task) const {
    return checkedImpl_()->addScheduledTask(task);
}
ScheduledTask TeravineAgentPlatform::getScheduledTask(int id) const {
    return checkedImpl_()->getScheduledTask(id);
}
ScheduledTask TeravineAgentPlatform::updateScheduledTask(const ScheduledTask& task) const {
    return checkedImpl_()->updateScheduledTask(task);
}
bool TeravineAgentPlatform::deleteScheduledTask(int id) const {
    return checkedImpl_()->deleteScheduledTask(id);
}

}  // namespace robot_platforms
}  // namespace kiro
