// Composite map transfer of the agent platform: the shared upload over the platform's own operations,
// and the download through the composite map getter.

#include "kiro/robot_platforms/detail/composite_map_transfer.h"
#include "kiro/robot_platforms/teravine_agent_platform.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace robot_platforms {

namespace {

kiro::system::util::Logger logger("kiro.robot_platforms.TeravineAgentPlatform");

}  // namespace

void TeravineAgentPlatform::setCompositeMap(const objects::CompositeMap& map,
                                            const kiro::core::Pose& pose) const {
    detail::composite_map_transfer::uploadCompositeMap(*this, map, pose, logger);
}

boost::shared_ptr<objects::CompositeMap> TeravineAgentPlatform::getCompositeMap() const {
    return detail::composite_map_transfer::downloadCompositeMap(getAsyncClient());
}

}  // namespace robot_platforms
}  // namespace kiro
