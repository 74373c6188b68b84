#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/robot_platforms/detail/objects/scheduled_task.h"
#include "kiro/robot_platforms/detail/teravine_platform_impl_base.h"

namespace kiro {
namespace system {
namespace util {
struct HttpsClientOptions;
}  // namespace util
}  // namespace system

namespace robot_platforms {
namespace detail {

/// The agent platform's implementation: the shared features (TeravinePlatformImplBase) over one REST
/// client, whose system resource is TeravineAgentSystemResourceImpl. The constructor builds them without
/// any request or thread; connect stores the endpoint and starts the client's transfer thread.
/// Destruction does not disconnect: the client stops when its last holder lets go.
class TeravineAgentPlatformImpl : public TeravinePlatformImplBase {
public:
    /// The client verifies TLS against the system CA store.
    TeravineAgentPlatformImpl();
    /// The client with these transport settings.
    explicit TeravineAgentPlatformImpl(const kiro::system::util::HttpsClientOptions& options);
    ~TeravineAgentPlatformImpl() override;

    /// Stores the endpoint and starts the transfer thread; sends nothing, reports nothing.
    void connect(const std::string& host, int port);
    /// Stops the client; later requests fail at once. A second call does nothing.
    void disconnect();

    // Requests only the REST client offers (30000 ms each).
    std::vector<objects::ScheduledTask> getScheduledTasks();
    bool addScheduledTask(const objects::ScheduledTask& task);
    objects::ScheduledTask getScheduledTask(int id);
    objects::ScheduledTask updateScheduledTask(const objects::ScheduledTask& task);
    bool deleteScheduledTask(int id);

private:
    explicit TeravineAgentPlatformImpl(const boost::shared_ptr<TeravineHttpsClient>& client);

    // The base's client, with the operations only the REST client has.
    const boost::shared_ptr<TeravineHttpsClient> httpsClient_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
