/*
 * Talks to the robot over REST. The constructors chain down to one that creates or accepts a
 * TeravineHttpsClient, hands it to TeravinePlatformImplBase together with makeSystemResource, and
 * keeps its own typed pointer for the HTTPS-only calls. The scheduled-task methods turn the
 * client's asynchronous calls into blocking ones through teravineBlockingCall with
 * kTeravineRequestTimeoutMs.
 */
#include "kiro/robot_platforms/detail/teravine_agent_platform_impl.h"

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_agent_system_resource_impl.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/system/util/https_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;

namespace {

// The REST platform's system resource answers some operations with requests of its own.
boost::shared_ptr<kiro::features::detail::SystemResourceImpl> makeSystemResource(
    const boost::shared_ptr<TeravineAsyncClient>& client) {
    // The base receives this function rather than an object, so each platform picks its own system
    // resource type; here it is the agent variant.
    return boost::shared_ptr<kiro::features::detail::SystemResourceImpl>(
        new TeravineAgentSystemResourceImpl(client));
}

}  // namespace

TeravineAgentPlatformImpl::TeravineAgentPlatformImpl()
    : TeravineAgentPlatformImpl(kiro::system::util::HttpsClientOptions()) {}

TeravineAgentPlatformImpl::TeravineAgentPlatformImpl(const kiro::system::util::HttpsClientOptions& options)
    : TeravineAgentPlatformImpl(boost::shared_ptr<TeravineHttpsClient>(new TeravineHttpsClient(options))) {}

// The same client object is passed to the base as its async client and stored as httpsClient_, so
// both refer to one client.
TeravineAgentPlatformImpl::TeravineAgentPlatformImpl(const boost::shared_ptr<TeravineHttpsClient>& client)
    : TeravinePlatformImplBase(client, &makeSystemResource), httpsClient_(client) {}

TeravineAgentPlatformImpl::~TeravineAgentPlatformImpl() {}

void TeravineAgentPlatformImpl::connect(const std::string& host, int port) {
    httpsClient_->connect(host, port);
}

void TeravineAgentPlatformImpl::disconnect() {
    // Does nothing when httpsClient_ is null.
    if (httpsClient_) httpsClient_->disconnect();
}

std::vector<objects::ScheduledTask> TeravineAgentPlatformImpl::getScheduledTasks() {
    // boost::bind stores a copy of httpsClient_, and of any task argument, and leaves _1 open for
    // the argument teravineBlockingCall supplies; the other scheduled-task methods follow the same
    // pattern.
    return teravineBlockingCall<std::vector<objects::ScheduledTask> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineHttpsClient::getScheduledTasks, httpsClient_, _1));
}

bool TeravineAgentPlatformImpl::addScheduledTask(const objects::ScheduledTask& task) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineHttpsClient::addScheduledTask, httpsClient_, task, _1));
}

objects::ScheduledTask TeravineAgentPlatformImpl::getScheduledTask(int id) {
    return teravineBlockingCall<objects::ScheduledTask>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineHttpsClient::getScheduledTask, httpsClient_, id, _1));
}

objects::ScheduledTask TeravineAgentPlatformImpl::updateScheduledTask(const objects::ScheduledTask& task) {
    return teravineBlockingCall<objects::ScheduledTask>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineHttpsClient::updateScheduledTask, httpsClient_, task, _1));
}

bool TeravineAgentPlatformImpl::deleteScheduledTask(int id) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineHttpsClient::deleteScheduledTask, httpsClient_, id, _1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
