// The parts of the implementation interfaces that the interfaces answer themselves: feature ids,
// descriptions and dependency lists, and the out-of-line destructors that anchor the vtables.

#include "facade_support.h"
#include "kiro/actions/detail/move_action_impl.h"
#include "kiro/actions/detail/sweep_move_action_impl.h"
#include "kiro/actions/detail/velocity_control_move_action_impl.h"
#include "kiro/core/detail/action_impl.h"
#include "kiro/core/detail/feature_impl.h"
#include "kiro/core/detail/robot_platform_impl.h"
#include "kiro/core/empty_handle_exception.h"
#include "kiro/features/detail/artifact_provider_impl.h"
#include "kiro/features/detail/impact_sensor_impl.h"
#include "kiro/features/detail/location_provider_impl.h"
#include "kiro/features/detail/motion_planner_impl.h"
#include "kiro/features/detail/statistics_provider_impl.h"
#include "kiro/features/detail/sweep_motion_planner_impl.h"
#include "kiro/features/detail/system_resource_impl.h"

namespace kiro {
namespace core {

// getName always returns the class name, whatever message the exception carries.
EmptyHandleException::~EmptyHandleException() {}
std::string EmptyHandleException::getName() const {
    return "EmptyHandleException";
}

namespace detail {

// The message is the handle name, ": ", and then one of two explanations. For example, a default
// LocationProvider throws "LocationProvider: the handle holds no implementation".
void throwEmptyHandle(const char* handle, const char* interfaceName, bool holdsOther) {
    const std::string prefix = std::string(handle) + ": ";
    // holdsOther is true when the stored pointer is non-null but the dynamic cast failed. For
    // example, a LocationProvider built from a SystemResourceImpl reports "LocationProvider: the
    // handle's implementation does not implement LocationProviderImpl".
    if (holdsOther) {
        throw EmptyHandleException(prefix + "the handle's implementation does not implement " +
                                   interfaceName);
    }
    // This branch is reached only for an empty implementation pointer, such as that of a
    // default-constructed handle.
    throw EmptyHandleException(prefix + "the handle holds no implementation");
}

FeatureImpl::~FeatureImpl() {}
RobotPlatformImpl::~RobotPlatformImpl() {}
ActionImpl::~ActionImpl() {}

}  // namespace detail
}  // namespace core

namespace actions {
namespace detail {

MoveActionImpl::~MoveActionImpl() {}
VelocityControlMoveActionImpl::~VelocityControlMoveActionImpl() {}
SweepMoveActionImpl::~SweepMoveActionImpl() {}

}  // namespace detail
}  // namespace actions

namespace features {
namespace detail {

LocationProviderImpl::~LocationProviderImpl() {}
// Each implementation class answers with a fixed id string, and Feature::getFeatureId returns it
// through the virtual call, so every instance of a class reports the same id.
std::string LocationProviderImpl::getFeatureId() {
    return "kiro.features.location_provider";
}
std::string LocationProviderImpl::getDescription() {
    return "Location provider provides robot pose and environment maps";
}
// An empty vector means the location provider declares no other features it depends on.
std::vector<std::string> LocationProviderImpl::getDependencies() {
    return std::vector<std::string>();
}

ArtifactProviderImpl::~ArtifactProviderImpl() {}
// The artifact provider has no id of its own; it answers with the location provider's.
std::string ArtifactProviderImpl::getFeatureId() {
    return "kiro.features.location_provider";
}
std::string ArtifactProviderImpl::getDescription() {
    return "Artifact provider provides robot pose and environment maps";
}
std::vector<std::string> ArtifactProviderImpl::getDependencies() {
    return std::vector<std::string>();
}

MotionPlannerImpl::~MotionPlannerImpl() {}
// The motion planner's id, description and empty dependency list follow the same fixed-string
// pattern.
std::string MotionPlannerImpl::getFeatureId() {
    return "kiro.features.motion_planner";
}
std::string MotionPlannerImpl::getDescription() {
    return "Motion planner plan motion of robots";
}
std::vector<std::string> MotionPlannerImpl::getDependencies() {
    return std::vector<std::string>();
}

SweepMotionPlannerImpl::~SweepMotionPlannerImpl() {}
std::string SweepMotionPlannerImpl::getFeatureId() {
    return "kiro.features.sweep_motion_planner";
}
std::string SweepMotionPlannerImpl::getDescription() {
    return "Sweep Motion Planner plan motion of vacuum robots";
}
std::vector<std::string> SweepMotionPlannerImpl::getDependencies() {
    return std::vector<std::string>();
}

SystemResourceImpl::~SystemResourceImpl() {}
// System resource ids and descriptions are constant strings, independent of any device state.
std::string SystemResourceImpl::getFeatureId() {
    return "kiro.features.system_resource";
}
std::string SystemResourceImpl::getDescription() {
    return "System resource of robots";
}
std::vector<std::string> SystemResourceImpl::getDependencies() {
    return std::vector<std::string>();
}

ImpactSensorImpl::~ImpactSensorImpl() {}
std::string ImpactSensorImpl::getFeatureId() {
    return "zt.teravine.features.impact_sensor";
}
std::string ImpactSensorImpl::getDescription() {
    return "Impact sensor manager";
}

StatisticsProviderImpl::~StatisticsProviderImpl() {}
std::string StatisticsProviderImpl::getFeatureId() {
    return "kiro.features.statistics_provider";
}
std::string StatisticsProviderImpl::getDescription() {
    return "Statistics provider provides robot statistics data";
}
std::vector<std::string> StatisticsProviderImpl::getDependencies() {
    return std::vector<std::string>();
}

}  // namespace detail
}  // namespace features
}  // namespace kiro
