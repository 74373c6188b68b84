#pragma once

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "kiro/actions/detail/velocity_control_move_action_impl.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"
#include "kiro/robot_platforms/detail/teravine_move_action_impl.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// A velocity-control action (type 12): a move action (its operations forward to an inner
/// TeravineMoveActionImpl) that also takes velocities. setVelocity waits only 1000 ms for the reply, so
/// an application steering in a loop blocks at most that long per call.
class TeravineVelocityControlMoveActionImpl : public kiro::actions::detail::VelocityControlMoveActionImpl {
public:
    TeravineVelocityControlMoveActionImpl(boost::shared_ptr<TeravineAsyncClient> client,
                                          std::uint32_t actionId, const std::string& actionName);
    ~TeravineVelocityControlMoveActionImpl() override;

    kiro::core::ActionStatus getStatus() override;
    std::string getStage() override;
    float getProgress() override;
    void cancel() override;
    kiro::core::ActionStatus waitUntilDone() override;
    bool isEmpty() override;
    std::uint32_t getActionId() override;
    std::string getActionName() override;
    std::string getReason() override;
    kiro::features::motion_planner::Path getRemainingPath() override;
    kiro::features::motion_planner::Path getRemainingMilestones() override;
    int getRuntime() override;
    /// Sends the velocities with the action's id; throws ConnectionTimeOutException when the controller
    /// has not replied within 1000 ms.
    void setVelocity(float vx, float vy, float omega) override;

    /// How long setVelocity waits for the reply.
    static const int kSetVelocityTimeoutMs = 1000;

private:
    boost::shared_ptr<TeravineAsyncClient> client_;
    TeravineMoveActionImpl action_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
