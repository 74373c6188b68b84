#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kiro/actions/move_action.h"
#include "kiro/actions/sweep_move_action.h"
#include "kiro/core/location.h"
#include "kiro/features/detail/motion_planner_impl.h"
#include "kiro/features/motion_planner/move_options.h"
#include "kiro/features/motion_planner/path.h"
#include "kiro/features/region.h"

namespace kiro {
namespace features {
namespace detail {

/// Implementation interface of the sweep motion planner: a motion planner (same slots 6 to 24) with
/// cleaning sweeps, going home and sweep regions. The platforms find it by its feature id.
class SweepMotionPlannerImpl : public MotionPlannerImpl {
public:
    ~SweepMotionPlannerImpl() override;
    /// "kiro.features.sweep_motion_planner"
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// Empty.
    std::vector<std::string> getDependencies() override;

    /* 25 */ virtual kiro::actions::SweepMoveAction startSweep() = 0;
    /* 26 */ virtual kiro::actions::SweepMoveAction sweepSpot(const kiro::core::Location& spot) = 0;
    /* 27 */ virtual kiro::actions::MoveAction backHome(motion_planner::GoHomeFlag flag) = 0;
    /* 28 */ virtual float getSweepArea() = 0;
    /* 29 */ virtual kiro::actions::SweepMoveAction startRegionSweep(
        const std::vector<std::uint32_t>& regionIds, const std::vector<std::uint32_t>& counts) = 0;
    /* 30 */ virtual void insertRegion(const Region& region) = 0;
    /* 31 */ virtual void insertRegions(const std::vector<Region>& regions) = 0;
    /* 32 */ virtual void removeRegion(std::uint32_t id) = 0;
    /* 33 */ virtual void removeRegions(const std::vector<std::uint32_t>& ids) = 0;
    /* 34 */ virtual void updateRegion(const Region& region) = 0;
    /* 35 */ virtual void updateRegions(const std::vector<Region>& regions) = 0;
    /* 36 */ virtual std::vector<Region> getRegions() = 0;
    /* 37 */ virtual std::vector<Region> getSweepingRegions() = 0;
    /* 38 */ virtual kiro::actions::SweepMoveAction startFollowPathsSweep(
        const std::vector<std::vector<kiro::core::Location> >& paths) = 0;
    /* 39 */ virtual kiro::actions::SweepMoveAction startFollowPathSweep(
        const motion_planner::Path& path) = 0;
    /* 40 */ virtual motion_planner::Path getPaintedSweepPath() = 0;
    /* 41 */ virtual std::vector<motion_planner::Path> getPaintedSweepPaths() = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
