/*
 * Wraps a TeravineMoveActionImpl built from the same client, id and name, and passes every generic
 * action query to it. The sweep-specific calls use the client directly, keyed by the wrapped
 * action's id. pause and resume send requests for that id, and sweep time and area are read for
 * it. The sweep map and its known area are always read under kSweepMapKind, whatever kind the
 * caller might expect.
 */
#include "kiro/robot_platforms/detail/teravine_sweep_action_impl.h"

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_blocking_call.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
using kiro::core::ActionStatus;
using kiro::features::location_provider::Map;
using kiro::features::location_provider::MapKind;
using kiro::features::location_provider::MapType;
using kiro::features::motion_planner::Path;

const std::string C_SWEEP_BEGIN = "SWEEP_BEGIN";
const std::string C_SWEEP_SWEEPING = "SWEEP_SWEEPING";
const std::string C_SWEEP_BACKHOME = "SWEEP_BACKHOME";
const std::string C_SWEEP_BACKTOCHARGE = "SWEEP_BACKTOCHARGE";
const std::string C_SWEEP_RELOCALIZATION = "SWEEP_RELOCALIZATION";
const std::string C_ACTION_COMPLETE = "ActionComplete";

namespace {
// The controller keeps the map a sweep paints under this kind.
const MapKind kSweepMapKind = kiro::features::location_provider::MapKindReserved10;
}  // namespace

TeravineSweepActionImpl::TeravineSweepActionImpl(boost::shared_ptr<TeravineAsyncClient> client,
                                                 std::uint32_t actionId, const std::string& actionName)
    : client_(client), action_(client, actionId, actionName) {}

TeravineSweepActionImpl::~TeravineSweepActionImpl() {}

ActionStatus TeravineSweepActionImpl::getStatus() {
    return action_.getStatus();
}
std::string TeravineSweepActionImpl::getStage() {
    return action_.getStage();
}
// The wrapped move action always returns 0, so sweep progress also reads 0.
float TeravineSweepActionImpl::getProgress() {
    return action_.getProgress();
}
void TeravineSweepActionImpl::cancel() {
    action_.cancel();
}
// Uses the wrapped action's polling loop, so it waits without limit until Finished, Stopped or
// Error.
ActionStatus TeravineSweepActionImpl::waitUntilDone() {
    return action_.waitUntilDone();
}
bool TeravineSweepActionImpl::isEmpty() {
    return action_.isEmpty();
}
std::uint32_t TeravineSweepActionImpl::getActionId() {
    return action_.getActionId();
}
std::string TeravineSweepActionImpl::getActionName() {
    return action_.getActionName();
}
std::string TeravineSweepActionImpl::getReason() {
    return action_.getReason();
}
Path TeravineSweepActionImpl::getRemainingPath() {
    return action_.getRemainingPath();
}
Path TeravineSweepActionImpl::getRemainingMilestones() {
    return action_.getRemainingMilestones();
}
int TeravineSweepActionImpl::getRuntime() {
    return action_.getRuntime();
}

// Returns after the controller acknowledges the request; the status change has to be observed
// through getStatus.
void TeravineSweepActionImpl::pause() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::pauseAction,
                                                                      client_, action_.getActionId(), _1));
}

void TeravineSweepActionImpl::resume() {
    teravineBlockingCall<void>(kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::resumeAction,
                                                                      client_, action_.getActionId(), _1));
}

std::vector<MapKind> TeravineSweepActionImpl::getAvailableMaps() {
    return std::vector<MapKind>(1, kiro::features::location_provider::MapKindExploreMap);
}

// type and area are passed through as given, while the kind is always kSweepMapKind.
Map TeravineSweepActionImpl::getSweepMap(MapType type, kiro::core::RectangleF area) {
    return teravineBlockingCall<Map>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getMapData, client_, type, area, kSweepMapKind, _1));
}

kiro::core::RectangleF TeravineSweepActionImpl::getSweepKnownArea(MapType type) {
    return teravineBlockingCall<kiro::core::RectangleF>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getKnownArea, client_, type, kSweepMapKind, _1));
}

// Keyed by the wrapped action's id, so it reports this sweep and not the controller's current
// action.
int TeravineSweepActionImpl::getSweepTime() {
    return teravineBlockingCall<int>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getSweepTimeById, client_, action_.getActionId(), _1));
}

float TeravineSweepActionImpl::getSweepArea() {
    return teravineBlockingCall<float>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getSweepAreaById, client_, action_.getActionId(), _1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
