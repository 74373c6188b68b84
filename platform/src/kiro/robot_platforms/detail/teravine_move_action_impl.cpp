/*
 * Provides two action implementations. TeravineMoveActionImpl stands for one controller action,
 * identified by actionId_, and each of its queries is a blocking request keyed by that id.
 * TeravineEmptyActionImpl answers every query with a fixed finished, empty result and sends
 * nothing. waitUntilDone on a live action polls getStatus every kPollIntervalMs until the status
 * is Finished, Stopped or Error. Neither implementation reports progress; both return 0.
 */
#include "kiro/robot_platforms/detail/teravine_move_action_impl.h"

#include <chrono>
#include <thread>

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_blocking_call.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
using kiro::core::ActionStatus;
using kiro::features::motion_planner::Path;

namespace {
// These three statuses end waitUntilDone; any other status keeps it polling.
bool isFinal(ActionStatus status) {
    return status == kiro::core::ActionStatusFinished || status == kiro::core::ActionStatusStopped ||
           status == kiro::core::ActionStatusError;
}
}  // namespace

// Gives the in-class constant its storage, which it needs because the milliseconds constructor
// takes its argument by reference.
const int TeravineMoveActionImpl::kPollIntervalMs;

TeravineMoveActionImpl::TeravineMoveActionImpl(boost::shared_ptr<TeravineAsyncClient> client,
                                               std::uint32_t actionId, const std::string& actionName)
    : client_(client), actionId_(actionId), actionName_(actionName) {}

TeravineMoveActionImpl::~TeravineMoveActionImpl() {}

ActionStatus TeravineMoveActionImpl::getStatus() {
    return teravineBlockingCall<ActionStatus>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getActionStatus, client_, actionId_, _1));
}

std::string TeravineMoveActionImpl::getStage() {
    return teravineBlockingCall<std::string>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getActionStage, client_, actionId_, _1));
}

// Progress is not tracked, so it always reads 0.
float TeravineMoveActionImpl::getProgress() {
    return 0.0f;
}

// Returns once the controller acknowledges the request. The action's final status has to be read
// afterwards with getStatus or waitUntilDone.
void TeravineMoveActionImpl::cancel() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                               boost::bind(&TeravineAsyncClient::cancelAction, client_, actionId_, _1));
}

// The wait has no overall limit: only a terminal status, or an exception from a getStatus request,
// ends it.
ActionStatus TeravineMoveActionImpl::waitUntilDone() {
    for (;;) {
        const ActionStatus status = getStatus();
        if (isFinal(status)) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollIntervalMs));
    }
}

bool TeravineMoveActionImpl::isEmpty() {
    // Id 0 marks an empty action, the same id TeravineEmptyActionImpl reports.
    return actionId_ == 0;
}

std::uint32_t TeravineMoveActionImpl::getActionId() {
    return actionId_;
}

std::string TeravineMoveActionImpl::getActionName() {
    return actionName_;
}

std::string TeravineMoveActionImpl::getReason() {
    return teravineBlockingCall<std::string>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getActionReason, client_, actionId_, _1));
}

Path TeravineMoveActionImpl::getRemainingPath() {
    return teravineBlockingCall<Path>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getRemainingPath, client_, actionId_, _1));
}

Path TeravineMoveActionImpl::getRemainingMilestones() {
    return teravineBlockingCall<Path>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getRemainingMilestones, client_, actionId_, _1));
}

int TeravineMoveActionImpl::getRuntime() {
    return teravineBlockingCall<int>(kTeravineRequestTimeoutMs,
                                     boost::bind(&TeravineAsyncClient::getRuntime, client_, actionId_, _1));
}

// ---- TeravineEmptyActionImpl

TeravineEmptyActionImpl::TeravineEmptyActionImpl(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client) {}
TeravineEmptyActionImpl::~TeravineEmptyActionImpl() {}

ActionStatus TeravineEmptyActionImpl::getStatus() {
    // Reported as finished at once, so waiting on an empty action returns immediately.
    return kiro::core::ActionStatusFinished;
}
std::string TeravineEmptyActionImpl::getStage() {
    return "ActionComplete";
}
float TeravineEmptyActionImpl::getProgress() {
    return 0.0f;
}
void TeravineEmptyActionImpl::cancel() {}
ActionStatus TeravineEmptyActionImpl::waitUntilDone() {
    return kiro::core::ActionStatusFinished;
}
bool TeravineEmptyActionImpl::isEmpty() {
    return true;
}
std::uint32_t TeravineEmptyActionImpl::getActionId() {
    return 0;
}
std::string TeravineEmptyActionImpl::getActionName() {
    return std::string();
}
std::string TeravineEmptyActionImpl::getReason() {
    return std::string();
}
Path TeravineEmptyActionImpl::getRemainingPath() {
    return Path();
}
Path TeravineEmptyActionImpl::getRemainingMilestones() {
    return Path();
}
int TeravineEmptyActionImpl::getRuntime() {
    return 0;
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
