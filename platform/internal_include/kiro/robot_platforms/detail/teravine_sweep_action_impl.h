#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/actions/detail/sweep_move_action_impl.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"
#include "kiro/robot_platforms/detail/teravine_move_action_impl.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// Names of the stages a sweep action reports through getStage.
extern const std::string C_SWEEP_BEGIN;           // "SWEEP_BEGIN"
extern const std::string C_SWEEP_SWEEPING;        // "SWEEP_SWEEPING"
extern const std::string C_SWEEP_BACKHOME;        // "SWEEP_BACKHOME"
extern const std::string C_SWEEP_BACKTOCHARGE;    // "SWEEP_BACKTOCHARGE"
extern const std::string C_SWEEP_RELOCALIZATION;  // "SWEEP_RELOCALIZATION"
extern const std::string C_ACTION_COMPLETE;       // "ActionComplete"

/// A sweep action (types 5, 6, 9, 10, or a type outside the table named "SweepAction"): a move action
/// (its operations forward to an inner TeravineMoveActionImpl) that can be paused and resumed and reports
/// its sweep map, covered area and duration. Every request waits up to 30000 ms.
class TeravineSweepActionImpl : public kiro::actions::detail::SweepMoveActionImpl {
public:
    TeravineSweepActionImpl(boost::shared_ptr<TeravineAsyncClient> client, std::uint32_t actionId,
                            const std::string& actionName);
    ~TeravineSweepActionImpl() override;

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

    void pause() override;
    void resume() override;
    /// Map kind 0 only; no request.
    std::vector<kiro::features::location_provider::MapKind> getAvailableMaps() override;
    /// Requests map kind 10 whatever the action.
    kiro::features::location_provider::Map getSweepMap(kiro::features::location_provider::MapType type,
                                                       kiro::core::RectangleF area) override;
    /// Requests the known area of map kind 10.
    kiro::core::RectangleF getSweepKnownArea(kiro::features::location_provider::MapType type) override;
    int getSweepTime() override;
    float getSweepArea() override;

private:
    boost::shared_ptr<TeravineAsyncClient> client_;
    TeravineMoveActionImpl action_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
