#pragma once

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "kiro/actions/detail/move_action_impl.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// Follows one action on the controller by its number. Every operation that needs the controller makes
/// one request over the client and waits up to 30000 ms for it (ConnectionTimeOutException after that;
/// an error reply throws what TeravineErrorHandler maps it to); isEmpty, getActionId, getActionName and
/// getProgress answer without a request. Immutable, no lock: operations may run on several threads at
/// once, each with its own wait. Destruction sends nothing (the action is not cancelled).
class TeravineMoveActionImpl : public kiro::actions::detail::MoveActionImpl {
public:
    TeravineMoveActionImpl(boost::shared_ptr<TeravineAsyncClient> client, std::uint32_t actionId,
                           const std::string& actionName);
    ~TeravineMoveActionImpl() override;

    kiro::core::ActionStatus getStatus() override;
    std::string getStage() override;
    /// Always 0; no request.
    float getProgress() override;
    /// Returns once the controller has replied, not when the action has ended.
    void cancel() override;
    /// Polls getStatus (through the virtual table) until it is 2, 4 or 5, sleeping 1000 ms between polls,
    /// with no overall limit. An exception from a status request ends the wait at once and propagates.
    kiro::core::ActionStatus waitUntilDone() override;
    /// True when the id is 0 (the requests are still sent, with id 0).
    bool isEmpty() override;
    std::uint32_t getActionId() override;
    std::string getActionName() override;
    std::string getReason() override;
    kiro::features::motion_planner::Path getRemainingPath() override;
    kiro::features::motion_planner::Path getRemainingMilestones() override;
    int getRuntime() override;

    /// Pause between two status polls of waitUntilDone.
    static const int kPollIntervalMs = 1000;

private:
    boost::shared_ptr<TeravineAsyncClient> client_;
    std::uint32_t actionId_;
    std::string actionName_;
};

/// Stands for no action (action type 0): answers every operation at once, without a request, as an
/// action that is complete (status 2, stage "ActionComplete"). Never fails.
class TeravineEmptyActionImpl : public kiro::actions::detail::MoveActionImpl {
public:
    explicit TeravineEmptyActionImpl(boost::shared_ptr<TeravineAsyncClient> client);
    ~TeravineEmptyActionImpl() override;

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

private:
    boost::shared_ptr<TeravineAsyncClient> client_;  // kept, never used
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
