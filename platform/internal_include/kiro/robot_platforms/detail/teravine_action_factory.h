#pragma once

#include <boost/shared_ptr.hpp>

#include "kiro/actions/move_action.h"
#include "kiro/robot_platforms/detail/objects/move_action_info.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"

namespace kiro {
namespace robot_platforms {

class TeravineAgentPlatform;
class TeravineCorePlatform;

namespace detail {

/// Builds the implementation that follows the action a controller reply reports and returns it in a
/// MoveAction handle. Types 0 to 13 select the implementation and its name from a fixed table (0: the
/// empty action; 5, 6, 9, 10: sweep actions; 12: velocity control; the others: move actions) whatever
/// name the controller sent. Any other type (above 13 or negative) is chosen by the reported name:
/// "SweepAction" gives a sweep action, another non-empty name a move action with that name, an empty
/// name a handle without implementation. Sends nothing, never throws of its own.
kiro::actions::MoveAction createActionImpl(boost::shared_ptr<TeravineAsyncClient> client,
                                           const objects::MoveActionInfo& info);

/// The same for an action of a core platform: follows it over the platform's client. Throws
/// EmptyHandleException when the platform handle holds no connection.
kiro::actions::MoveAction createActionImpl(TeravineCorePlatform platform,
                                           const objects::MoveActionInfo& info);

/// The same for an action of an agent platform: follows it over the platform's REST client. Throws
/// EmptyHandleException when the platform handle is empty.
kiro::actions::MoveAction createActionImpl(TeravineAgentPlatform platform,
                                           const objects::MoveActionInfo& info);

/// The reverse mapping: id, name and the type that name stands for (14 for names without a type of
/// their own) of a valid action; id 0, empty name and type 0 otherwise. The timestamp stays 0.
objects::MoveActionInfo moveActionInfoFromAction(kiro::actions::MoveAction action);

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
