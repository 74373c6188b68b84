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
/// @ingroup api_sweep
class SweepMotionPlannerImpl : public MotionPlannerImpl {
public:
    /// Releases the implementation.
    ~SweepMotionPlannerImpl() override;
    /// The feature's dotted id.
    /// @return "kiro.features.sweep_motion_planner".
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// The features this one needs.
    /// @return Empty.
    std::vector<std::string> getDependencies() override;

    /// Starts a cleaning sweep; the controller chooses the area and the path.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /* 25 */ virtual kiro::actions::SweepMoveAction startSweep() = 0;
    /// Starts a spot sweep around `spot`.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param spot Centre of the spot, in metres, map frame.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /* 26 */ virtual kiro::actions::SweepMoveAction sweepSpot(const kiro::core::Location& spot) = 0;
    /// Starts going home (to the dock or the home pose).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param flag GoHomeFlagDock to end on the dock, GoHomeFlagNoDock to stop at the home pose.
    /// @return The go-home action.
    /* 27 */ virtual kiro::actions::MoveAction backHome(motion_planner::GoHomeFlag flag) = 0;
    /// The area swept so far by the current or last sweep.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The area in square metres, as the controller reports it (not checked).
    /* 28 */ virtual float getSweepArea() = 0;
    /// Starts a sweep of the given regions, each swept counts[i] times.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param regionIds Ids of the sweep regions to sweep, in order.
    /// @param counts How many times to sweep each region, meant to be as long as regionIds; both lists are
    ///     sent as they are (the SDK does not compare their lengths).
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /* 29 */ virtual kiro::actions::SweepMoveAction startRegionSweep(
        const std::vector<std::uint32_t>& regionIds, const std::vector<std::uint32_t>& counts) = 0;
    /// Adds a sweep region.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param region The region; corners in metres, map frame.
    /* 30 */ virtual void insertRegion(const Region& region) = 0;
    /// Adds sweep regions in one request.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param regions The regions; corners in metres, map frame.
    /* 31 */ virtual void insertRegions(const std::vector<Region>& regions) = 0;
    /// Removes the sweep region with id `id`.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param id Id of the entry, as the controller assigned it.
    /* 32 */ virtual void removeRegion(std::uint32_t id) = 0;
    /// Removes sweep regions by id in one request.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param ids Ids of the regions to remove.
    /* 33 */ virtual void removeRegions(const std::vector<std::uint32_t>& ids) = 0;
    /// Replaces the sweep region with the same id.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param region The region; corners in metres, map frame.
    /* 34 */ virtual void updateRegion(const Region& region) = 0;
    /// Replaces sweep regions (matched by id) in one request.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param regions The regions; corners in metres, map frame.
    /* 35 */ virtual void updateRegions(const std::vector<Region>& regions) = 0;
    /// The sweep regions stored on the controller.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The regions; corners in metres, map frame.
    /* 36 */ virtual std::vector<Region> getRegions() = 0;
    /// The regions of the sweep that is running.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The regions; corners in metres, map frame.
    /* 37 */ virtual std::vector<Region> getSweepingRegions() = 0;
    /// Starts a sweep that follows the given paths in order.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param paths The paths to follow, each a list of locations in metres, map frame.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /* 38 */ virtual kiro::actions::SweepMoveAction startFollowPathsSweep(
        const std::vector<std::vector<kiro::core::Location> >& paths) = 0;
    /// Starts a sweep that follows one path.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param path The path to follow, locations in metres, map frame.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /* 39 */ virtual kiro::actions::SweepMoveAction startFollowPathSweep(
        const motion_planner::Path& path) = 0;
    /// The path swept so far.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The path, locations in metres, map frame.
    /* 40 */ virtual motion_planner::Path getPaintedSweepPath() = 0;
    /// The paths swept so far, one per sweep segment.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The paths, locations in metres, map frame.
    /* 41 */ virtual std::vector<motion_planner::Path> getPaintedSweepPaths() = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
