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
/// @threadsafety Safe to call from several threads at once; copies may live on different threads.
/// @ingroup api_sweep
class SweepMotionPlanner : public MotionPlanner {
public:
    /// An empty handle: every operation throws kiro::core::EmptyHandleException.
    SweepMotionPlanner();
    /// Views a feature handle as SweepMotionPlanner; shares its implementation, whatever its kind (operations
    /// throw kiro::core::EmptyHandleException when it is not a sweep motion planner).
    /// @param feature The feature handle, e.g. from RobotPlatform::getFeature.
    SweepMotionPlanner(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    /// Copies the handle; both share one implementation.
    /// @param other The handle to copy.
    SweepMotionPlanner(const SweepMotionPlanner& other);
    /// Wraps an implementation (platforms make these; applications get handles from the platform).
    /// @param impl The implementation; an empty pointer gives an empty handle.
    explicit SweepMotionPlanner(boost::shared_ptr<detail::SweepMotionPlannerImpl> impl);
    /// Makes this handle share `other`'s implementation.
    /// @param other The handle to copy.
    /// @return This handle.
    SweepMotionPlanner& operator=(const SweepMotionPlanner& other);
    /// Releases the handle; the implementation goes with its last holder.
    ~SweepMotionPlanner();

    /// Checked conversion from a generic feature. Does not throw or block.
    /// @param feature The feature to convert.
    /// @return A planner sharing the feature's implementation when it is a sweep motion planner,
    /// else an empty handle.
    static SweepMotionPlanner fromFeature(const kiro::core::Feature& feature);

    /// Starts a cleaning sweep; the controller chooses the area and the path.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::SweepMoveAction startSweep() const;
    /// Starts a spot sweep around `spot`.
    /// @param spot Centre of the spot, in metres, map frame.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::SweepMoveAction sweepSpot(const kiro::core::Location& spot) const;
    /// Starts going home (to the dock or the home pose).
    /// @param flag GoHomeFlagDock to end on the dock, GoHomeFlagNoDock to stop at the home pose.
    /// @return The go-home action.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws std::invalid_argument ("value") from the platforms' implementations when `flag` is neither
    ///     GoHomeFlagDock (0) nor GoHomeFlagNoDock (1); nothing is sent.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::MoveAction backHome(motion_planner::GoHomeFlag flag) const;
    /// The area swept so far by the current or last sweep.
    /// @return The area in square metres, as the controller reports it (not checked).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    float getSweepArea() const;
    /// Starts a sweep of the given regions, each swept counts[i] times.
    /// @param regionIds Ids of the sweep regions to sweep, in order.
    /// @param counts How many times to sweep each region, meant to be as long as regionIds; both lists are
    ///     sent as they are (the SDK does not compare their lengths).
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::SweepMoveAction startRegionSweep(const std::vector<std::uint32_t>& regionIds,
                                                    const std::vector<std::uint32_t>& counts) const;
    /// Adds a sweep region.
    /// @param region The region; corners in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void insertRegion(const Region& region) const;
    /// Adds sweep regions in one request.
    /// @param regions The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void insertRegions(const std::vector<Region>& regions) const;
    /// Removes the sweep region with id `id`.
    /// @param id Id of the entry, as the controller assigned it.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void removeRegion(std::uint32_t id) const;
    /// Removes sweep regions by id in one request.
    /// @param ids Ids of the regions to remove.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void removeRegions(const std::vector<std::uint32_t>& ids) const;
    /// Replaces the sweep region with the same id.
    /// @param region The region; corners in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void updateRegion(const Region& region) const;
    /// Replaces sweep regions (matched by id) in one request.
    /// @param regions The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    void updateRegions(const std::vector<Region>& regions) const;
    /// The sweep regions stored on the controller.
    /// @return The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<Region> getRegions() const;
    /// The regions of the sweep that is running.
    /// @return The regions; corners in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<Region> getSweepingRegions() const;
    /// Starts a sweep that follows the given paths in order.
    /// @param paths The paths to follow, each a list of locations in metres, map frame.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::SweepMoveAction startFollowPathsSweep(
        const std::vector<std::vector<kiro::core::Location> >& paths) const;
    /// Starts a sweep that follows one path.
    /// @param path The path to follow, locations in metres, map frame.
    /// @return The sweep's action; a handle without implementation when the reply names no sweep action:
    ///     isEmpty() gives true and isValid() false, without throwing; its other calls throw
    ///     kiro::core::EmptyHandleException.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms, until the controller accepted the motion; it does not wait for the motion to
    ///     end.
    kiro::actions::SweepMoveAction startFollowPathSweep(const motion_planner::Path& path) const;
    /// The path swept so far.
    /// @return The path, locations in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    motion_planner::Path getPaintedSweepPath() const;
    /// The paths swept so far, one per sweep segment.
    /// @return The paths, locations in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    std::vector<motion_planner::Path> getPaintedSweepPaths() const;
};

}  // namespace features
}  // namespace kiro
