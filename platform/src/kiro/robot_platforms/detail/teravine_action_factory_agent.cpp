// The agent-platform form of the action factory lives apart so that the factory itself does not
// depend on the platform unit.
#include "kiro/robot_platforms/detail/teravine_action_factory.h"
#include "kiro/robot_platforms/teravine_agent_platform.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

kiro::actions::MoveAction createActionImpl(TeravineAgentPlatform platform,
                                           const objects::MoveActionInfo& info) {
    return createActionImpl(platform.getAsyncClient(), info);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
