/*
 * Defines the sweep, homing, region and painted-path members of TeravineTcpClient. Every body
 * voids its parameters and forwards its callback to completeNotWired_. Sweep starters return
 * MoveActionInfo, region edits take an ErrorCallback, and readers return paths, areas or regions.
 * Nothing is kept between calls, so an insertRegions followed by getRegions shares no data through
 * these bodies.
 */
#include "kiro/robot_platforms/detail/teravine_tcp_client.h"

// Operations of the controller vocabulary: sweep and regions.
// Each names its command, builds its "args" and ends in one call of request<T>(command, args, callback).

namespace kiro {
namespace robot_platforms {
namespace detail {

void TeravineTcpClient::sweepSpot(const kiro::core::Location& point,
                                  Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    (void)point;
    completeNotWired_(callback);
}

void TeravineTcpClient::startSweep(
    Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::backHome(kiro::features::motion_planner::GoHomeFlag flag,
                                 Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    (void)flag;
    completeNotWired_(callback);
}

// count is a signed int with no range check. Values of 0 or -5 are voided like any positive count.
void TeravineTcpClient::getRobotTrack(int count, Callback<kiro::features::motion_planner::Path> callback) {
    (void)count;
    completeNotWired_(callback);
}

void TeravineTcpClient::getSweepArea(Callback<float> callback) {
    completeNotWired_(callback);
}

// ids and numbers are parallel vectors, but their lengths are not compared. For example, three ids
// with one number reach completeNotWired_ unchanged in effect.
void TeravineTcpClient::startRegionSweep(
    const std::vector<unsigned int>& ids, const std::vector<unsigned int>& numbers,
    Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    (void)ids;
    (void)numbers;
    completeNotWired_(callback);
}

void TeravineTcpClient::insertRegions(const std::vector<kiro::features::Region>& regions,
                                      ErrorCallback callback) {
    (void)regions;
    completeNotWired_(callback);
}

// Region ids are not matched against anything inserted before, so removing an unknown id is not an
// error here.
void TeravineTcpClient::removeRegions(const std::vector<unsigned int>& ids, ErrorCallback callback) {
    (void)ids;
    completeNotWired_(callback);
}

void TeravineTcpClient::updateRegions(const std::vector<kiro::features::Region>& regions,
                                      ErrorCallback callback) {
    (void)regions;
    completeNotWired_(callback);
}

void TeravineTcpClient::getRegions(Callback<std::vector<kiro::features::Region> > callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getSweepingRegions(Callback<std::vector<kiro::features::Region> > callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::startFollowPathSweep(
    const kiro::features::motion_planner::Path& path,
    Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    (void)path;
    completeNotWired_(callback);
}

// The nested paths are not iterated. Empty inner lists or an empty outer list take the same path
// to the callback.
void TeravineTcpClient::startFollowPathsSweep(
    const std::vector<std::vector<kiro::core::Location> >& paths,
    Callback<kiro::robot_platforms::detail::objects::MoveActionInfo> callback) {
    (void)paths;
    completeNotWired_(callback);
}

void TeravineTcpClient::getPaintedSweepPath(Callback<kiro::features::motion_planner::Path> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getPaintedSweepPaths(
    Callback<std::vector<kiro::features::motion_planner::Path> > callback) {
    completeNotWired_(callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
