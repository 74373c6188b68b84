#pragma once
// Option records of the move, rotation, localization-recovery and go-home
// operations of the motion planner. Plain copyable values; no operation throws.

#include <cstdint>

#include <boost/optional.hpp>

namespace kiro {
namespace features {
namespace motion_planner {

/// Bits of MoveOptions::flags(). Bit order is also the order of their names on the wire.
/// @ingroup api_motion
enum MoveOptionFlag : std::uint32_t {
    MoveOptionFlagAppending = 0x1,                   ///< append the targets to the running move
    MoveOptionFlagMilestone = 0x2,                   ///< the targets are milestones
    MoveOptionFlagNoSmooth = 0x4,                    ///< do not smooth the planned path
    MoveOptionFlagKeyPoints = 0x8,                   ///< the targets are key points of a path
    MoveOptionFlagPrecise = 0x10,                    ///< reach the targets precisely
    MoveOptionFlagWithYaw = 0x20,                    ///< end with the given heading (the yaw argument)
    MoveOptionFlagReturnUnreachableDirectly = 0x40,  ///< fail at once when a target is unreachable
    MoveOptionFlagKeyPointsWithOa = 0x80,            ///< key points with obstacle avoidance
    MoveOptionFlagDisableGoUnknownSpace = 0x100,     ///< do not plan through unexplored space
    MoveOptionFlagFailRetryCount = 0x200,            ///< use failRetryCount
    MoveOptionFlagOnlyUseGlobalCostmap = 0x400,      ///< plan on the global cost map only
};

/// Options of a move: a flag word (bits 0 to 10), an optional speed ratio and an
/// optional fail-retry count. Default: flags 0, both optionals empty.
/// @ingroup api_motion
class MoveOptions {
public:
    /// No flags, no speed ratio, no retry count.
    MoveOptions() : flags_(0) {}
    /// @param flags MoveOptionFlag bits, or-ed.
    explicit MoveOptions(std::uint32_t flags) : flags_(flags) {}

    /// @return Mutable access to the MoveOptionFlag bits.
    std::uint32_t& flags() { return flags_; }
    /// @return The MoveOptionFlag bits.
    std::uint32_t flags() const { return flags_; }
    /// @return Mutable access to the speed ratio.
    boost::optional<double>& speedRatio() { return speedRatio_; }
    /// @return The speed as a fraction of the controller's normal speed, sent unchanged as "speed_ratio";
    /// empty: not sent. MotionPlanner::moveTo's short form (no flag beyond appending and milestone) drops it
    /// on the core platform.
    const boost::optional<double>& speedRatio() const { return speedRatio_; }
    /// @return Mutable access to the retry count.
    boost::optional<int>& failRetryCount() { return failRetryCount_; }
    /// @return How often a failed move is retried, sent unchanged as "fail_retry_count" (the SDK does not
    /// check it); empty: not sent. MotionPlanner::moveTo's short form drops it.
    const boost::optional<int>& failRetryCount() const { return failRetryCount_; }

private:
    std::uint32_t flags_;
    boost::optional<double> speedRatio_;
    boost::optional<int> failRetryCount_;
};

/// How the robot may move while it recovers its localization. 0 stands for a
/// value outside the three the controller knows.
/// @ingroup api_motion
enum RecoverMovementType : int {
    RecoverMovementTypeUnknown = 0,     ///< not set, or a value the controller does not know
    RecoverMovementTypeNoMove = 1,      ///< stand still
    RecoverMovementTypeRotateOnly = 2,  ///< turn on the spot only
    RecoverMovementTypeAny = 3,         ///< move freely
};

/// Options of a localization recovery; each member is sent only when set.
/// @ingroup api_motion
class RecoverLocalizationOptions {
public:
    /// Both members unset (nothing sent).
    RecoverLocalizationOptions() = default;
    /// @param maxRecoverTime Longest recovery, sent unchanged as "max_recover_time" in the controller's unit
    /// (the SDK sets no limit); empty: not sent.
    /// @param movementType How the robot may move; empty: the controller's default.
    explicit RecoverLocalizationOptions(boost::optional<int> maxRecoverTime,
                                        boost::optional<RecoverMovementType> movementType = boost::none)
        : maxRecoverTime_(maxRecoverTime), recoverMovementType_(movementType) {}

    /// @return Mutable access to the longest recovery time.
    boost::optional<int>& maxRecoverTime() { return maxRecoverTime_; }
    /// @return The longest recovery time (the controller's unit); empty: not sent.
    const boost::optional<int>& maxRecoverTime() const { return maxRecoverTime_; }
    /// @return Mutable access to the allowed movement.
    boost::optional<RecoverMovementType>& recoverMovementType() { return recoverMovementType_; }
    /// @return The allowed movement; empty: not sent.
    const boost::optional<RecoverMovementType>& recoverMovementType() const { return recoverMovementType_; }

private:
    boost::optional<int> maxRecoverTime_;
    boost::optional<RecoverMovementType> recoverMovementType_;
};

/// Whether going home ends on the dock.
/// @ingroup api_motion
enum GoHomeFlag : int {
    GoHomeFlagDock = 0,    ///< end on the charging dock
    GoHomeFlagNoDock = 1,  ///< stop at the home pose, off the dock
};

}  // namespace motion_planner
}  // namespace features
}  // namespace kiro
