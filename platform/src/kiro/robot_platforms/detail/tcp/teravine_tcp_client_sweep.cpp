/*
 * Sends the controller's sweep and region commands. Each method turns its parameters into JSON
 * with toJson and hands the command word, the arguments and the caller's callback to request,
 * keeping no state of its own. Most arguments are objects keyed by parameter name. backHome
 * instead sends the serialized flag as the whole argument value, and commands without parameters
 * send a null Json::Value. Commands that start motion report a MoveActionInfo, queries report
 * paths, an area or region lists, and region edits use the untyped request, whose ErrorCallback
 * learns only success or failure.
 */
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"

// Operations of the controller vocabulary: sweep and regions.
// Each names its command, builds its "args" and ends in one call of request<T>(command, args, callback).

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace mp = kiro::features::motion_planner;
using kiro::robot_platforms::detail::objects::MoveActionInfo;
using kiro::system::serialization::toJson;

// Shared by insertRegions and updateRegions, so both commands carry the list under the same
// "regions" key.
Json::Value regionsArgs(const std::vector<kiro::features::Region>& regions) {
    Json::Value args;
    args["regions"] = toJson<std::vector<kiro::features::Region> >(regions);
    return args;
}

}  // namespace

void TeravineTcpClient::sweepSpot(const kiro::core::Location& point, Callback<MoveActionInfo> callback) {
    Json::Value args;
    args["point"] = toJson<kiro::core::Location>(point);
    request<MoveActionInfo>("sweepspot", std::move(args), callback);
}

void TeravineTcpClient::startSweep(Callback<MoveActionInfo> callback) {
    request<MoveActionInfo>("startsweep", Json::Value(), callback);
}

// The serialized flag itself is the args, not a member of an object as in the other commands.
void TeravineTcpClient::backHome(mp::GoHomeFlag flag, Callback<MoveActionInfo> callback) {
    // An unknown flag throws std::invalid_argument here, before anything is sent.
    request<MoveActionInfo>("backhome", toJson<mp::GoHomeFlag>(flag), callback);
}

// count is sent unchecked, so zero or a negative value reaches the controller as given.
void TeravineTcpClient::getRobotTrack(int count, Callback<mp::Path> callback) {
    Json::Value args;
    args["count"] = toJson<int>(count);
    request<mp::Path>("getrobottrack", std::move(args), callback);
}

void TeravineTcpClient::getSweepArea(Callback<float> callback) {
    request<float>("getsweeparea", Json::Value(), callback);
}

// ids and numbers go out as two separate arrays, and their lengths are not compared here.
void TeravineTcpClient::startRegionSweep(const std::vector<unsigned int>& ids,
                                         const std::vector<unsigned int>& numbers,
                                         Callback<MoveActionInfo> callback) {
    Json::Value args;
    args["ids"] = toJson<std::vector<unsigned int> >(ids);
    args["numbers"] = toJson<std::vector<unsigned int> >(numbers);
    request<MoveActionInfo>("startregionsweep", std::move(args), callback);
}

void TeravineTcpClient::insertRegions(const std::vector<kiro::features::Region>& regions,
                                      ErrorCallback callback) {
    // This is the untyped overload: the ErrorCallback gets only the outcome, with no decoded
    // result.
    request("insertregions", regionsArgs(regions), callback);
}

void TeravineTcpClient::removeRegions(const std::vector<unsigned int>& ids, ErrorCallback callback) {
    Json::Value args;
    args["ids"] = toJson<std::vector<unsigned int> >(ids);
    request("removeregions", std::move(args), callback);
}

void TeravineTcpClient::updateRegions(const std::vector<kiro::features::Region>& regions,
                                      ErrorCallback callback) {
    request("updateregions", regionsArgs(regions), callback);
}

void TeravineTcpClient::getRegions(Callback<std::vector<kiro::features::Region> > callback) {
    request<std::vector<kiro::features::Region> >("getregions", Json::Value(), callback);
}

// Same reply type as getRegions; only the command word differs.
void TeravineTcpClient::getSweepingRegions(Callback<std::vector<kiro::features::Region> > callback) {
    request<std::vector<kiro::features::Region> >("getsweepingregions", Json::Value(), callback);
}

void TeravineTcpClient::startFollowPathSweep(const mp::Path& path, Callback<MoveActionInfo> callback) {
    Json::Value args;
    args["path"] = toJson<mp::Path>(path);
    request<MoveActionInfo>("startfollowpathsweep", std::move(args), callback);
}

void TeravineTcpClient::startFollowPathsSweep(const std::vector<std::vector<kiro::core::Location> >& paths,
                                              Callback<MoveActionInfo> callback) {
    // Bare point lists, one per path (unlike the single-path form, which sends a Path object).
    Json::Value args;
    args["paths"] = toJson<std::vector<std::vector<kiro::core::Location> > >(paths);
    request<MoveActionInfo>("startfollowpathssweep", std::move(args), callback);
}

void TeravineTcpClient::getPaintedSweepPath(Callback<mp::Path> callback) {
    request<mp::Path>("getpaintedsweeppath", Json::Value(), callback);
}

// The plural form reports a vector of Path objects, where getPaintedSweepPath reports one.
void TeravineTcpClient::getPaintedSweepPaths(Callback<std::vector<mp::Path> > callback) {
    request<std::vector<mp::Path> >("getpaintedsweeppaths", Json::Value(), callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
