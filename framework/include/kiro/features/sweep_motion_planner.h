#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/actions/move_action.h"
#include "kiro/actions/sweep_move_action.h"
#include "kiro/core/feature.h"
#include "kiro/core/location.h"
#include "kiro/features/motion_planner.h"
#include "kiro/features/motion_planner/move_options.h"
#include "kiro/features/motion_planner/path.h"
#include "kiro/features/region.h"

namespace kiro {
namespace features {
namespace detail {
class SweepMotionPlannerImpl;
}  // namespace detail

/// The sweep motion planner: a motion planner (every MotionPlanner operation is available) with
/// cleaning sweeps, spot sweeps, going home, sweep regions and follow-path sweeps.
///
/// Each sweep operation throws kiro::core::EmptyHandleException when the handle holds no sweep motion
/// planner implementation (e.g. one made by fromFeature from another feature); exceptions of the
/// implementation pass unchanged (30000 ms per controller request).
///
/// Threads: every call blocks the calling thread until the controller's reply (any thread may call,
/// several at once); no user callback is run. Never call from a completion callback of the
/// platform's asynchronous client: its IO thread would wait for itself until the timeout.
class SweepMotionPlanner : public MotionPlanner {
public:
    SweepMotionPlanner();
    SweepMotionPlanner(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    SweepMotionPlanner(const SweepMotionPlanner& other);
    explicit SweepMotionPlanner(boost::shared_ptr<detail::SweepMotionPlannerImpl> impl);
    SweepMotionPlanner& operator=(const SweepMotionPlanner& other);
    ~SweepMotionPlanner();

    /// A planner sharing the feature's implementation when it is a sweep motion planner, else empty.
    static SweepMotionPlanner fromFeature(const kiro::core::Feature& feature);

    kiro::actions::SweepMoveAction startSweep() const;
    kiro::actions::SweepMoveAction sweepSpot(const kiro::core::Location& spot) const;
    kiro::actions::MoveAction backHome(motion_planner::GoHomeFlag flag) const;
    float getSweepArea() const;
    kiro::actions::SweepMoveAction startRegionSweep(const std::vector<std::uint32_t>& regionIds,
                                                    const std::vector<std::uint32_t>& counts) const;
    void insertRegion(const Region& region) const;
    void insertRegions(const std::vector<Region>& regions) const;
    void removeRegion(std::uint32_t id) const;
    void removeRegions(const std::vector<std::uint32_t>& ids) const;
    void updateRegion(const Region& region) const;
    void updateRegions(const std::vector<Region>& regions) const;
    std::vector<Region> getRegions() const;
    std::vector<Region> getSweepingRegions() const;
    kiro::actions::SweepMoveAction startFollowPathsSweep(
        const std::vector<std::vector<kiro::core::Location> >& paths) const;
    kiro::actions::SweepMoveAction startFollowPathSweep(const motion_planner::Path& path) const;
    motion_planner::Path getPaintedSweepPath() const;
    std::vector<motion_planner::Path> getPaintedSweepPaths() const;
};

}  // namespace features
}  // namespace kiro
