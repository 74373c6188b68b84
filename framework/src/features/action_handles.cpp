// The action handles: Action forwards to ActionImpl; the move, sweep and velocity-control handles
// cast the stored ActionImpl pointer to their interface for their own operations.

#include "facade_support.h"
#include "kiro/actions/detail/move_action_impl.h"
#include "kiro/actions/detail/sweep_move_action_impl.h"
#include "kiro/actions/detail/velocity_control_move_action_impl.h"
#include "kiro/actions/move_action.h"
#include "kiro/actions/sweep_move_action.h"
#include "kiro/actions/velocity_control_move_action.h"
#include "kiro/core/action.h"
#include "kiro/core/detail/action_impl.h"

namespace kiro {
namespace core {

// A default handle holds no implementation, so isEmpty() is true and isValid() is false.
Action::Action() {}
Action::Action(boost::shared_ptr<detail::ActionImpl> impl) : ObjectHandle(impl) {}
Action::Action(const Action& other) : ObjectHandle(other) {}
Action& Action::operator=(const Action& other) {
    ObjectHandle::operator=(other);
    return *this;
}
Action::~Action() {}

namespace {
// Every Action operation below fetches its implementation through implAs, passing the handle name
// and the implementation type name.
boost::shared_ptr<detail::ActionImpl> action(const boost::shared_ptr<detail::ActionImpl>& impl) {
    return detail::implAs<detail::ActionImpl>(impl, "Action", "ActionImpl");
}
}  // namespace

ActionStatus Action::getStatus() const {
    return action(impl_)->getStatus();
}
float Action::getProgress() const {
    return action(impl_)->getProgress();
}
void Action::cancel() const {
    action(impl_)->cancel();
}
ActionStatus Action::waitUntilDone() const {
    return action(impl_)->waitUntilDone();
}
int Action::getActionId() const {
    // The implementation's id is narrowed to int here.
    return static_cast<int>(action(impl_)->getActionId());
}
std::string Action::getActionName() const {
    return action(impl_)->getActionName();
}
std::string Action::getReason() const {
    return action(impl_)->getReason();
}
bool Action::isEmpty() const {
    // This is the exact negation of isValid(): true when there is no pointer or the implementation
    // reports itself empty.
    return !impl_ || impl_->isEmpty();
}
bool Action::isValid() const {
    return impl_ && !impl_->isEmpty();
}

}  // namespace core

namespace actions {

using kiro::core::detail::ActionImpl;
using kiro::core::detail::implAs;

// ---- MoveAction

MoveAction::MoveAction() {}
// Wraps any Action without a type check, so the type is only checked when a move operation calls
// move().
MoveAction::MoveAction(const kiro::core::Action& action) : Action(action) {}
MoveAction::MoveAction(boost::shared_ptr<detail::MoveActionImpl> impl)
    : Action(boost::shared_ptr<ActionImpl>(impl)) {}
MoveAction::MoveAction(const MoveAction& other) : Action(other) {}
MoveAction& MoveAction::operator=(const MoveAction& other) {
    Action::operator=(other);
    return *this;
}
MoveAction::~MoveAction() {}

MoveAction MoveAction::fromAction(const kiro::core::Action& action) {
    // dynamic_pointer_cast yields null when the implementation is not a MoveActionImpl, so the
    // result is an empty handle; check isEmpty() before use.
    return MoveAction(boost::dynamic_pointer_cast<detail::MoveActionImpl>(action.getImpl()));
}

namespace {
boost::shared_ptr<detail::MoveActionImpl> move(const boost::shared_ptr<ActionImpl>& impl) {
    return implAs<detail::MoveActionImpl>(impl, "MoveAction", "MoveActionImpl");
}
}  // namespace

kiro::features::motion_planner::Path MoveAction::getRemainingPath() const {
    return move(impl_)->getRemainingPath();
}
kiro::features::motion_planner::Path MoveAction::getRemainingMilestones() const {
    return move(impl_)->getRemainingMilestones();
}
int MoveAction::getRuntime() const {
    return move(impl_)->getRuntime();
}

// ---- VelocityControlMoveAction

VelocityControlMoveAction::VelocityControlMoveAction() {}
VelocityControlMoveAction::VelocityControlMoveAction(const kiro::core::Action& action) : MoveAction(action) {}
// The pointer is upcast through MoveActionImpl to ActionImpl, so all three handle levels share one
// implementation object.
VelocityControlMoveAction::VelocityControlMoveAction(
    boost::shared_ptr<detail::VelocityControlMoveActionImpl> impl)
    : MoveAction(boost::shared_ptr<detail::MoveActionImpl>(impl)) {}
VelocityControlMoveAction::VelocityControlMoveAction(const VelocityControlMoveAction& other)
    : MoveAction(other) {}
VelocityControlMoveAction& VelocityControlMoveAction::operator=(const VelocityControlMoveAction& other) {
    MoveAction::operator=(other);
    return *this;
}
VelocityControlMoveAction::~VelocityControlMoveAction() {}

VelocityControlMoveAction VelocityControlMoveAction::fromAction(const kiro::core::Action& action) {
    return VelocityControlMoveAction(
        boost::dynamic_pointer_cast<detail::VelocityControlMoveActionImpl>(action.getImpl()));
}

void VelocityControlMoveAction::setVelocity(float vx, float vy, float omega) const {
    // The implementation is fetched on every call, and no typed pointer is kept in the handle.
    implAs<detail::VelocityControlMoveActionImpl>(impl_, "VelocityControlMoveAction",
                                                  "VelocityControlMoveActionImpl")
        ->setVelocity(vx, vy, omega);
}

// ---- SweepMoveAction

SweepMoveAction::SweepMoveAction() {}
SweepMoveAction::SweepMoveAction(const kiro::core::Action& action) : MoveAction(action) {}
SweepMoveAction::SweepMoveAction(boost::shared_ptr<detail::SweepMoveActionImpl> impl)
    : MoveAction(boost::shared_ptr<detail::MoveActionImpl>(impl)) {}
SweepMoveAction::SweepMoveAction(const SweepMoveAction& other) : MoveAction(other) {}
SweepMoveAction& SweepMoveAction::operator=(const SweepMoveAction& other) {
    MoveAction::operator=(other);
    return *this;
}
SweepMoveAction::~SweepMoveAction() {}

SweepMoveAction SweepMoveAction::fromAction(const kiro::core::Action& action) {
    // As with the other fromAction functions, a different implementation type gives an empty
    // handle and no error.
    return SweepMoveAction(boost::dynamic_pointer_cast<detail::SweepMoveActionImpl>(action.getImpl()));
}

namespace {
boost::shared_ptr<detail::SweepMoveActionImpl> sweep(const boost::shared_ptr<ActionImpl>& impl) {
    return implAs<detail::SweepMoveActionImpl>(impl, "SweepMoveAction", "SweepMoveActionImpl");
}
}  // namespace

std::string SweepMoveAction::getStage() const {
    return sweep(impl_)->getStage();
}
// This version goes through the sweep interface rather than the MoveActionImpl used by
// MoveAction::getRuntime.
int SweepMoveAction::getRuntime() const {
    return sweep(impl_)->getRuntime();
}
void SweepMoveAction::pause() const {
    sweep(impl_)->pause();
}
void SweepMoveAction::resume() const {
    sweep(impl_)->resume();
}
std::vector<kiro::features::location_provider::MapKind> SweepMoveAction::getAvailableMaps() const {
    return sweep(impl_)->getAvailableMaps();
}
kiro::features::location_provider::Map SweepMoveAction::getSweepMap(
    kiro::features::location_provider::MapType type, kiro::core::RectangleF area) const {
    // The area is passed by value and forwarded unchanged to the implementation.
    return sweep(impl_)->getSweepMap(type, area);
}
kiro::core::RectangleF SweepMoveAction::getSweepKnownArea(
    kiro::features::location_provider::MapType type) const {
    return sweep(impl_)->getSweepKnownArea(type);
}
int SweepMoveAction::getSweepTime() const {
    return sweep(impl_)->getSweepTime();
}
float SweepMoveAction::getSweepArea() const {
    return sweep(impl_)->getSweepArea();
}

}  // namespace actions
}  // namespace kiro
