/*
 * Implements the location provider over the shared controller client. Nearly every method forwards
 * one request through teravineBlockingCall with kTeravineRequestTimeoutMs and returns the reply as
 * it is. getMap is the exception: an operational-map request fetches the explore map, then the
 * robot configuration text and the virtual-track lines, and runs filterOperationalMap over the map
 * with settings read from that configuration over fixed defaults. Replies that may be empty (home
 * pose, IMU) become a bool result plus an out parameter. Only the explore map is advertised, yet
 * getMap also accepts the operational kind.
 */
#include "kiro/robot_platforms/detail/teravine_location_provider_impl.h"

#include <json/value.h>
#include <boost/bind/bind.hpp>

#include "kiro/algorithm/operational_map_filter.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/system/serialization/json_helper.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace lp = kiro::features::location_provider;
namespace json = kiro::system::serialization::json;
using boost::placeholders::_1;
using kiro::core::Imu;
using kiro::core::Location;
using kiro::core::Pose;
using kiro::core::RectangleF;

namespace {

// The location provider's filter settings when the robot configuration says nothing.
kiro::algorithm::OperationalMapFilterParameters defaultFilterParameters() {
    kiro::algorithm::OperationalMapFilterParameters params;
    params.windowSize = 1;
    params.expandRadius = 0.8f;
    params.forcePurgeRadius = -1.0f;
    // No configuration key sets mode, so every operational map is filtered with this value.
    params.mode = 2;
    return params;
}

// Reads the operational-map filter settings of the robot configuration, when it holds them, over the
// defaults. A text that is not JSON or lacks a member on the way is no error; a present value of the
// wrong JSON kind is (std::runtime_error from the checked conversions).
void readFilterParameters(const std::string& configText,
                          kiro::algorithm::OperationalMapFilterParameters& params) {
    Json::Value root;
    // Failing to parse returns with params untouched, so all defaults survive.
    if (!json::parse(configText, root)) return;
    // Each level returns early when it is missing or not an object, which also keeps all three
    // settings at their defaults.
    if (!root.isObject() || !root.isMember("mapping")) return;
    const Json::Value& mapping = root["mapping"];
    if (!json::isObject(mapping) || !json::hasMember(mapping, "operational_map_filter_parameters")) return;
    const Json::Value& section = json::member(mapping, "operational_map_filter_parameters");
    if (!json::isObject(section)) return;
    // Keys are applied one by one. For example, a section holding only map_filter_window_size 3
    // gives windowSize 3 and keeps expandRadius 0.8 and forcePurgeRadius -1.
    if (json::hasMember(section, "map_filter_window_size")) {
        params.windowSize = json::asInt(json::member(section, "map_filter_window_size"));
    }
    if (json::hasMember(section, "map_filter_expand_radius")) {
        params.expandRadius = json::asFloat(json::member(section, "map_filter_expand_radius"));
    }
    if (json::hasMember(section, "map_filter_force_purge_radius")) {
        params.forcePurgeRadius = json::asFloat(json::member(section, "map_filter_force_purge_radius"));
    }
}

}  // namespace

TeravineLocationProviderImpl::TeravineLocationProviderImpl(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client) {}

TeravineLocationProviderImpl::~TeravineLocationProviderImpl() {}

bool TeravineLocationProviderImpl::isAvailable() {
    return true;
}

bool TeravineLocationProviderImpl::isEnabled() {
    return true;
}

std::vector<lp::MapKind> TeravineLocationProviderImpl::getAvailableMaps() {
    // Only the explore map is advertised, although getMap also serves MapKindOperationalMap by
    // deriving it.
    return std::vector<lp::MapKind>(1, lp::MapKindExploreMap);
}

lp::Map TeravineLocationProviderImpl::getMap(lp::MapType type, RectangleF area, lp::MapKind kind) {
    // Every kind except the operational map is passed to the controller unchanged, with no
    // filtering.
    if (kind != lp::MapKindOperationalMap) {
        return teravineBlockingCall<lp::Map>(
            kTeravineRequestTimeoutMs,
            boost::bind(&TeravineAsyncClient::getMapData, client_, type, area, kind, _1));
    }
    // The controller keeps no operational map: it is the explore map with the surroundings of the
    // virtual tracks cleaned, as the robot configuration says.
    lp::Map map = teravineBlockingCall<lp::Map>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getMapData, client_, type, area, lp::MapKindExploreMap, _1));
    // The settings are read again on every call, so a changed robot configuration takes effect on
    // the next operational-map request. Each of the three requests has its own timeout.
    kiro::algorithm::OperationalMapFilterParameters params = defaultFilterParameters();
    readFilterParameters(getRobotConfig_(), params);
    // The configuration and the tracks are fetched before map validity is checked, so an invalid
    // map still costs all three round trips.
    const std::vector<kiro::core::Line> tracks = getVirtualTracks_();
    // An invalid map is returned exactly as the controller sent it.
    if (map.isValid()) kiro::algorithm::filterOperationalMap(tracks, map, params);
    return map;
}

bool TeravineLocationProviderImpl::setMap(const lp::Map& map, lp::MapType type, lp::MapKind kind,
                                          bool partially) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::setMapData, client_, map, type, kind, partially, _1));
}

// Pose and map travel in one request rather than as setMap followed by setPose.
bool TeravineLocationProviderImpl::setMapAndPose(const Pose& pose, const lp::Map& map, lp::MapType type,
                                                 lp::MapKind kind, bool partially) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::setMapAndPose, client_, pose, map, type, kind, partially, _1));
}

RectangleF TeravineLocationProviderImpl::getKnownArea(lp::MapType type, lp::MapKind kind) {
    return teravineBlockingCall<RectangleF>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getKnownArea, client_, type, kind, _1));
}

bool TeravineLocationProviderImpl::clearMap(lp::MapKind kind) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::clearMap, client_, kind, _1));
}

Location TeravineLocationProviderImpl::getLocation() {
    return teravineBlockingCall<Location>(kTeravineRequestTimeoutMs,
                                          boost::bind(&TeravineAsyncClient::getLocation, client_, _1));
}

Pose TeravineLocationProviderImpl::getPose() {
    return teravineBlockingCall<Pose>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::getPose, client_, _1));
}

bool TeravineLocationProviderImpl::setPose(const Pose& pose) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::setPose, client_, pose, _1));
}

bool TeravineLocationProviderImpl::getMapLocalization() {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::getMapLocalization, client_, _1));
}

bool TeravineLocationProviderImpl::setMapLocalization(bool on) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::setMapLocalization, client_, on, _1));
}

bool TeravineLocationProviderImpl::getMapUpdate(lp::MapKind kind) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::getMapUpdate, client_, kind, _1));
}

bool TeravineLocationProviderImpl::setMapUpdate(bool on, lp::MapKind kind) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::setMapUpdate, client_, on, kind, _1));
}

bool TeravineLocationProviderImpl::getLoopClosure() {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::getLoopClosure, client_, _1));
}

bool TeravineLocationProviderImpl::setLoopClosure(bool on) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::setLoopClosure, client_, on, _1));
}

int TeravineLocationProviderImpl::getLocalizationQuality() {
    return teravineBlockingCall<int>(kTeravineRequestTimeoutMs,
                                     boost::bind(&TeravineAsyncClient::getLocalizationQuality, client_, _1));
}

lp::PointPDF TeravineLocationProviderImpl::getAuxLocation() {
    return teravineBlockingCall<lp::PointPDF>(kTeravineRequestTimeoutMs,
                                              boost::bind(&TeravineAsyncClient::getAuxLocation, client_, _1));
}

// An empty optional reply gives false and leaves pose as the caller passed it; otherwise pose is
// overwritten and the result is true.
bool TeravineLocationProviderImpl::getHomePose(Pose& pose) {
    const boost::optional<Pose> reply = teravineBlockingCall<boost::optional<Pose> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getHomePose, client_, _1));
    if (!reply) return false;
    pose = *reply;
    return true;
}

bool TeravineLocationProviderImpl::setHomePose(Pose pose) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::setHomePose, client_, pose, _1));
}

lp::AuxLocalizationStatus TeravineLocationProviderImpl::getAuxLocalizationStatus(
    lp::AuxLocalizationSource source) {
    return teravineBlockingCall<lp::AuxLocalizationStatus>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getAuxLocalizationStatus, client_, source, _1));
}

// Same pattern as getHomePose: false and imu untouched when the controller has no reading.
bool TeravineLocationProviderImpl::getImuInRobotCoordinate(Imu& imu) {
    const boost::optional<Imu> reply = teravineBlockingCall<boost::optional<Imu> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getImuInRobotCoordinate, client_, _1));
    if (!reply) return false;
    imu = *reply;
    return true;
}

// Returns the raw configuration text that readFilterParameters parses in getMap.
std::string TeravineLocationProviderImpl::getRobotConfig_() {
    return teravineBlockingCall<std::string>(kTeravineRequestTimeoutMs,
                                             boost::bind(&TeravineAsyncClient::getRobotConfig, client_, _1));
}

// The virtual tracks are the artifact lines the controller holds under ArtifactUsageVirtualTrack.
// getMap passes them to filterOperationalMap.
std::vector<kiro::core::Line> TeravineLocationProviderImpl::getVirtualTracks_() {
    return teravineBlockingCall<std::vector<kiro::core::Line> >(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getLines, client_,
                    kiro::features::artifact_provider::ArtifactUsageVirtualTrack, _1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
