#pragma once
// Option records of the move, rotation, localization-recovery and go-home
// operations of the motion planner. Plain copyable values; no operation throws.

#include <cstdint>

#include <boost/optional.hpp>

namespace kiro {
namespace features {
namespace motion_planner {

/// Bits of MoveOptions::flags(). Bit order is also the order of their names on the wire.
enum MoveOptionFlag : std::uint32_t {
    MoveOptionFlagAppending = 0x1,
    MoveOptionFlagMilestone = 0x2,
    MoveOptionFlagNoSmooth = 0x4,
    MoveOptionFlagKeyPoints = 0x8,
    MoveOptionFlagPrecise = 0x10,
    MoveOptionFlagWithYaw = 0x20,
    MoveOptionFlagReturnUnreachableDirectly = 0x40,
    MoveOptionFlagKeyPointsWithOa = 0x80,
    MoveOptionFlagDisableGoUnknownSpace = 0x100,
    MoveOptionFlagFailRetryCount = 0x200,
    MoveOptionFlagOnlyUseGlobalCostmap = 0x400,
};

/// Options of a move: a flag word (bits 0 to 10), an optional speed ratio and an
/// optional fail-retry count. Default: flags 0, both optionals empty.
class MoveOptions {
public:
    MoveOptions() : flags_(0) {}
    explicit MoveOptions(std::uint32_t flags) : flags_(flags) {}

    std::uint32_t& flags() { return flags_; }
    std::uint32_t flags() const { return flags_; }
    boost::optional<double>& speedRatio() { return speedRatio_; }
    const boost::optional<double>& speedRatio() const { return speedRatio_; }
    boost::optional<int>& failRetryCount() { return failRetryCount_; }
    const boost::optional<int>& failRetryCount() const { return failRetryCount_; }

private:
    std::uint32_t flags_;
    boost::optional<double> speedRatio_;
    boost::optional<int> failRetryCount_;
};

/// How the robot may move while it recovers its localization. 0 stands for a
/// value outside the three the controller knows.
enum RecoverMovementType : int {
    RecoverMovementTypeUnknown = 0,
    RecoverMovementTypeNoMove = 1,
    RecoverMovementTypeRotateOnly = 2,
    RecoverMovementTypeAny = 3,
};

/// Options of a localization recovery; each member is sent only when set.
class RecoverLocalizationOptions {
public:
    RecoverLocalizationOptions() = default;
    explicit RecoverLocalizationOptions(boost::optional<int> maxRecoverTime,
                                        boost::optional<RecoverMovementType> movementType = boost::none)
        : maxRecoverTime_(maxRecoverTime), recoverMovementType_(movementType) {}

    boost::optional<int>& maxRecoverTime() { return maxRecoverTime_; }
    const boost::optional<int>& maxRecoverTime() const { return maxRecoverTime_; }
    boost::optional<RecoverMovementType>& recoverMovementType() { return recoverMovementType_; }
    const boost::optional<RecoverMovementType>& recoverMovementType() const { return recoverMovementType_; }

private:
    boost::optional<int> maxRecoverTime_;
    boost::optional<RecoverMovementType> recoverMovementType_;
};

/// Whether going home ends on the dock.
enum GoHomeFlag : int {
    GoHomeFlagDock = 0,
    GoHomeFlagNoDock = 1,
};

}  // namespace motion_planner
}  // namespace features
}  // namespace kiro
