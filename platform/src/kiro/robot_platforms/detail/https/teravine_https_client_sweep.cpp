/*
 * Sweep, region, impact-sensor, track and statistics calls, each sent as a body, a method and a
 * path with the typed callback through the class's request template. Calls that start motion are
 * typed to reply with a MoveActionInfo. Reads are parsed into sensor, region, path or area types.
 * The three region edits use the untyped request and report only through an ErrorCallback.
 * regionsBody serves insert and update alike, so both send {"regions": [...]}, and no method here
 * keeps state.
 */
#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/system/serialization/rest_json.h"

// REST endpoints of sweeping, regions, the impact sensor and statistics: each operation names its method,
// path and body and ends in one call of the request frame. A keyed body is never empty (an empty list is
// sent as []), so those requests always carry their object.

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace is = kiro::features::impact_sensor;
namespace mp = kiro::features::motion_planner;
using kiro::robot_platforms::detail::objects::MoveActionInfo;
using kiro::system::serialization::rest::toJson;

// Wraps the region list under "regions" for insertRegions and updateRegions.
Json::Value regionsBody(const std::vector<kiro::features::Region>& regions) {
    Json::Value body;
    body["regions"] = toJson<std::vector<kiro::features::Region> >(regions);
    return body;
}

}  // namespace

void TeravineHttpsClient::sweepSpot(const kiro::core::Location& point, Callback<MoveActionInfo> callback) {
    Json::Value body;
    // The spot is keyed "point" in an object.
    body["point"] = toJson<kiro::core::Location>(point);
    request<MoveActionInfo>("POST", "motionplanner/sweepspot", body, callback);
}

void TeravineHttpsClient::startSweep(Callback<MoveActionInfo> callback) {
    // Starts a sweep with a POST and no body.
    request<MoveActionInfo>("POST", "motionplanner/sweepaction", Json::Value(), callback);
}

void TeravineHttpsClient::backHome(mp::GoHomeFlag flag, Callback<MoveActionInfo> callback) {
    // An unknown flag throws std::invalid_argument here, before anything is sent.
    request<MoveActionInfo>("PUT", "motionplanner/gohomeaction", toJson<mp::GoHomeFlag>(flag), callback);
}

void TeravineHttpsClient::getSensors(Callback<std::vector<is::ImpactSensorInfo> > callback) {
    // No body; the reply lists the impact sensors.
    request<std::vector<is::ImpactSensorInfo> >("GET", "impactsensor/sensors", Json::Value(), callback);
}

void TeravineHttpsClient::getSensorValues(Callback<std::map<int, is::ImpactSensorValue> > callback) {
    // The reply is a map from int key to value, unlike the vector that getSensorValuesById
    // receives.
    request<std::map<int, is::ImpactSensorValue> >("GET", "impactsensor/sensorvalues", Json::Value(),
                                                   callback);
}

void TeravineHttpsClient::getSensorValuesById(const std::vector<int>& sensors,
                                              Callback<std::vector<is::ImpactSensorValue> > callback) {
    // Same path as getSensorValues; the body's "sensors" selects.
    Json::Value body;
    body["sensors"] = toJson<std::vector<int> >(sensors);
    request<std::vector<is::ImpactSensorValue> >("GET", "impactsensor/sensorvalues", body, callback);
}

void TeravineHttpsClient::getSensorValue(int sensorId, Callback<is::ImpactSensorValue> callback) {
    Json::Value body;
    // The key is the camel-case "sensorId", unlike the lower-case keys elsewhere in these bodies.
    body["sensorId"] = toJson<int>(sensorId);
    request<is::ImpactSensorValue>("GET", "impactsensor/sensorvalue", body, callback);
}

void TeravineHttpsClient::getRobotTrack(int count, Callback<mp::Path> callback) {
    Json::Value body;
    // The count is sent as given; the code sets no bound on it.
    body["count"] = toJson<int>(count);
    request<mp::Path>("GET", "action/robottrack", body, callback);
}

void TeravineHttpsClient::getSweepArea(Callback<float> callback) {
    request<float>("GET", "motionplanner/getsweeparea", Json::Value(), callback);
}

void TeravineHttpsClient::startRegionSweep(const std::vector<unsigned int>& ids,
                                           const std::vector<unsigned int>& numbers,
                                           Callback<MoveActionInfo> callback) {
    Json::Value body;
    // The ids and numbers go as two separate arrays, each in the caller's order.
    body["ids"] = toJson<std::vector<unsigned int> >(ids);
    body["numbers"] = toJson<std::vector<unsigned int> >(numbers);
    request<MoveActionInfo>("GET", "motionplanner/startregionsweep", body, callback);
}

void TeravineHttpsClient::insertRegions(const std::vector<kiro::features::Region>& regions,
                                        ErrorCallback callback) {
    request("GET", "motionplanner/insertregions", regionsBody(regions), callback);
}

void TeravineHttpsClient::removeRegions(const std::vector<unsigned int>& ids, ErrorCallback callback) {
    Json::Value body;
    body["ids"] = toJson<std::vector<unsigned int> >(ids);
    // Removal names regions by id only, keyed "ids".
    request("GET", "motionplanner/removeregions", body, callback);
}

void TeravineHttpsClient::updateRegions(const std::vector<kiro::features::Region>& regions,
                                        ErrorCallback callback) {
    request("GET", "motionplanner/updateregions", regionsBody(regions), callback);
}

void TeravineHttpsClient::getRegions(Callback<std::vector<kiro::features::Region> > callback) {
    // getRegions and getSweepingRegions parse the same type from different paths.
    request<std::vector<kiro::features::Region> >("GET", "motionplanner/getregions", Json::Value(), callback);
}

void TeravineHttpsClient::getSweepingRegions(Callback<std::vector<kiro::features::Region> > callback) {
    request<std::vector<kiro::features::Region> >("GET", "motionplanner/getsweepingregions", Json::Value(),
                                                  callback);
}

void TeravineHttpsClient::startFollowPathSweep(const mp::Path& path, Callback<MoveActionInfo> callback) {
    Json::Value body;
    // The whole path is keyed "path" in Path's own JSON form.
    body["path"] = toJson<mp::Path>(path);
    request<MoveActionInfo>("POST", "motionplanner/startfollowpathsweep", body, callback);
}

void TeravineHttpsClient::startFollowPathsSweep(const std::vector<std::vector<kiro::core::Location> >& paths,
                                                Callback<MoveActionInfo> callback) {
    // Each path as an array of location objects ("x", "y", "z"), not the [x, y] pairs of a location list.
    Json::Value lists(Json::arrayValue);
    for (const std::vector<kiro::core::Location>& points : paths) {
        Json::Value list(Json::arrayValue);
        for (const kiro::core::Location& point : points) list.append(toJson<kiro::core::Location>(point));
        lists.append(list);
    }
    Json::Value body;
    body["paths"] = lists;
    request<MoveActionInfo>("POST", "motionplanner/startfollowpathssweep", body, callback);
}

void TeravineHttpsClient::getPaintedSweepPath(Callback<mp::Path> callback) {
    // The painted-path paths have no feature segment.
    request<mp::Path>("GET", "getpaintedsweeppath", Json::Value(), callback);
}

void TeravineHttpsClient::getPaintedSweepPaths(Callback<std::vector<mp::Path> > callback) {
    // The reply is parsed as a list of Path, one per painted path.
    request<std::vector<mp::Path> >("GET", "getpaintedsweeppaths", Json::Value(), callback);
}

void TeravineHttpsClient::getStatistics(kiro::features::statistics_provider::StatisticsOption option,
                                        Callback<Json::Value> callback) {
    Json::Value body;
    // The option is keyed "option", and the read is sent with POST.
    body["option"] = toJson<kiro::features::statistics_provider::StatisticsOption>(option);
    request<Json::Value>("POST", "statisticsprovider/getstatistics", body, callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
