// The motion planner and sweep motion planner handles.

#include "facade_support.h"
#include "feature_handle_members.h"
#include "kiro/features/detail/motion_planner_impl.h"
#include "kiro/features/detail/sweep_motion_planner_impl.h"
#include "kiro/features/motion_planner.h"
#include "kiro/features/sweep_motion_planner.h"

namespace kiro {
namespace features {

using kiro::actions::MoveAction;
using kiro::actions::SweepMoveAction;
using kiro::core::detail::implAs;

// ---- MotionPlanner

KIRO_FEATURE_HANDLE_MEMBERS(MotionPlanner, kiro::core::Feature, MotionPlannerImpl)

namespace {
// Narrows the handle's generic impl to MotionPlannerImpl through implAs, passing the handle and
// impl type names along. Every MotionPlanner method below calls it on each use, so the handle
// caches no narrowed pointer.
boost::shared_ptr<detail::MotionPlannerImpl> mp(
    const boost::shared_ptr<kiro::core::detail::FeatureImpl>& impl) {
    return implAs<detail::MotionPlannerImpl>(impl, "MotionPlanner", "MotionPlannerImpl");
}
}  // namespace

// Target, options and yaw are forwarded unchanged. The handle checks no argument, so any checking
// of yaw or the options lies with MotionPlannerImpl.
MoveAction MotionPlanner::moveTo(const kiro::core::Location& target,
                                 const motion_planner::MoveOptions& options, float yaw) const {
    return mp(impl_)->moveTo(target, options, yaw);
}
// Multi-target form: the whole vector, empty or not, goes to the impl in one call and comes back
// as one MoveAction.
MoveAction MotionPlanner::moveTo(const std::vector<kiro::core::Location>& targets,
                                 const motion_planner::MoveOptions& options, float yaw) const {
    return mp(impl_)->moveTo(targets, options, yaw);
}
// Overload without MoveOptions or yaw; the appending and isMilestone flags go straight to the
// impl's matching overload.
MoveAction MotionPlanner::moveTo(const kiro::core::Location& target, bool appending, bool isMilestone) const {
    return mp(impl_)->moveTo(target, appending, isMilestone);
}
MoveAction MotionPlanner::moveTo(const std::vector<kiro::core::Location>& targets, bool appending,
                                 bool isMilestone) const {
    return mp(impl_)->moveTo(targets, appending, isMilestone);
}
MoveAction MotionPlanner::moveByTheta(float theta, const motion_planner::MoveOptions& options) const {
    return mp(impl_)->moveByTheta(theta, options);
}
MoveAction MotionPlanner::moveBy(const kiro::core::Direction& direction,
                                 const motion_planner::MoveOptions& options) const {
    return mp(impl_)->moveBy(direction, options);
}
// moveBy, rotateTo and rotate each come in pairs, with and without MoveOptions. The forms without
// options call their own impl overloads rather than building a default MoveOptions here.
MoveAction MotionPlanner::moveBy(const kiro::core::Direction& direction) const {
    return mp(impl_)->moveBy(direction);
}
MoveAction MotionPlanner::rotateTo(const kiro::core::Rotation& rotation,
                                   const motion_planner::MoveOptions& options) const {
    return mp(impl_)->rotateTo(rotation, options);
}
MoveAction MotionPlanner::rotateTo(const kiro::core::Rotation& rotation) const {
    return mp(impl_)->rotateTo(rotation);
}
MoveAction MotionPlanner::rotate(const kiro::core::Rotation& rotation,
                                 const motion_planner::MoveOptions& options) const {
    return mp(impl_)->rotate(rotation, options);
}
MoveAction MotionPlanner::rotate(const kiro::core::Rotation& rotation) const {
    return mp(impl_)->rotate(rotation);
}
MoveAction MotionPlanner::recoverLocalization(
    const kiro::core::RectangleF& area, const motion_planner::RecoverLocalizationOptions& options) const {
    return mp(impl_)->recoverLocalization(area, options);
}
MoveAction MotionPlanner::recoverLocalizationByDock() const {
    return mp(impl_)->recoverLocalizationByDock();
}
// The only planner call here that returns a VelocityControlMoveAction instead of a MoveAction.
kiro::actions::VelocityControlMoveAction MotionPlanner::velocityControl() const {
    return mp(impl_)->velocityControl();
}
// The impl is asked on every call; the handle keeps no copy of the current action.
MoveAction MotionPlanner::getCurrentAction() const {
    return mp(impl_)->getCurrentAction();
}
motion_planner::Path MotionPlanner::searchPath(const kiro::core::Location& target) const {
    return mp(impl_)->searchPath(target);
}
// count is passed through as given, zero or negative included; the handle sets no bound on it.
motion_planner::Path MotionPlanner::getRobotTrack(int count) const {
    return mp(impl_)->getRobotTrack(count);
}

// ---- SweepMotionPlanner

SweepMotionPlanner::SweepMotionPlanner() {}
// Accepts any Feature without checking its impl type here. The check toward SweepMotionPlannerImpl
// happens on each sweep call inside smp.
SweepMotionPlanner::SweepMotionPlanner(const kiro::core::Feature& feature) : MotionPlanner(feature) {}
SweepMotionPlanner::SweepMotionPlanner(const SweepMotionPlanner& other) : MotionPlanner(other) {}
// The sweep impl is upcast to MotionPlannerImpl and stored in the base. The inherited
// MotionPlanner methods therefore reach the same object that smp later narrows back to
// SweepMotionPlannerImpl.
SweepMotionPlanner::SweepMotionPlanner(boost::shared_ptr<detail::SweepMotionPlannerImpl> impl)
    : MotionPlanner(boost::shared_ptr<detail::MotionPlannerImpl>(impl)) {}
// This file adds no state to the sweep handle, so assignment only delegates to MotionPlanner's
// operator=.
SweepMotionPlanner& SweepMotionPlanner::operator=(const SweepMotionPlanner& other) {
    MotionPlanner::operator=(other);
    return *this;
}
SweepMotionPlanner::~SweepMotionPlanner() {}

// dynamic_pointer_cast yields an empty pointer when the feature's impl is not a
// SweepMotionPlannerImpl. In that case the returned handle is built from an empty impl pointer
// rather than failing here.
SweepMotionPlanner SweepMotionPlanner::fromFeature(const kiro::core::Feature& feature) {
    return SweepMotionPlanner(boost::dynamic_pointer_cast<detail::SweepMotionPlannerImpl>(feature.getImpl()));
}

namespace {
// Same narrowing as mp, against SweepMotionPlannerImpl and with the sweep type names; it runs on
// every sweep call.
boost::shared_ptr<detail::SweepMotionPlannerImpl> smp(
    const boost::shared_ptr<kiro::core::detail::FeatureImpl>& impl) {
    return implAs<detail::SweepMotionPlannerImpl>(impl, "SweepMotionPlanner", "SweepMotionPlannerImpl");
}
}  // namespace

SweepMoveAction SweepMotionPlanner::startSweep() const {
    return smp(impl_)->startSweep();
}
SweepMoveAction SweepMotionPlanner::sweepSpot(const kiro::core::Location& spot) const {
    return smp(impl_)->sweepSpot(spot);
}
// Returns a plain MoveAction, unlike the sweep starts, and forwards the GoHomeFlag untouched.
MoveAction SweepMotionPlanner::backHome(motion_planner::GoHomeFlag flag) const {
    return smp(impl_)->backHome(flag);
}
float SweepMotionPlanner::getSweepArea() const {
    return smp(impl_)->getSweepArea();
}
// regionIds and counts are forwarded as two separate vectors; their lengths are not compared here.
SweepMoveAction SweepMotionPlanner::startRegionSweep(const std::vector<std::uint32_t>& regionIds,
                                                     const std::vector<std::uint32_t>& counts) const {
    return smp(impl_)->startRegionSweep(regionIds, counts);
}
// The single and batch forms of insert, remove and update each map to their own impl call; the
// handle does not loop over the single forms.
void SweepMotionPlanner::insertRegion(const Region& region) const {
    smp(impl_)->insertRegion(region);
}
void SweepMotionPlanner::insertRegions(const std::vector<Region>& regions) const {
    smp(impl_)->insertRegions(regions);
}
void SweepMotionPlanner::removeRegion(std::uint32_t id) const {
    smp(impl_)->removeRegion(id);
}
void SweepMotionPlanner::removeRegions(const std::vector<std::uint32_t>& ids) const {
    smp(impl_)->removeRegions(ids);
}
void SweepMotionPlanner::updateRegion(const Region& region) const {
    smp(impl_)->updateRegion(region);
}
void SweepMotionPlanner::updateRegions(const std::vector<Region>& regions) const {
    smp(impl_)->updateRegions(regions);
}
std::vector<Region> SweepMotionPlanner::getRegions() const {
    return smp(impl_)->getRegions();
}
std::vector<Region> SweepMotionPlanner::getSweepingRegions() const {
    return smp(impl_)->getSweepingRegions();
}
// Takes raw location lists, one per path, where startFollowPathSweep takes a single
// motion_planner::Path; both yield a SweepMoveAction.
SweepMoveAction SweepMotionPlanner::startFollowPathsSweep(
    const std::vector<std::vector<kiro::core::Location> >& paths) const {
    return smp(impl_)->startFollowPathsSweep(paths);
}
SweepMoveAction SweepMotionPlanner::startFollowPathSweep(const motion_planner::Path& path) const {
    return smp(impl_)->startFollowPathSweep(path);
}
motion_planner::Path SweepMotionPlanner::getPaintedSweepPath() const {
    return smp(impl_)->getPaintedSweepPath();
}
std::vector<motion_planner::Path> SweepMotionPlanner::getPaintedSweepPaths() const {
    return smp(impl_)->getPaintedSweepPaths();
}

}  // namespace features
}  // namespace kiro
