/*
 * Every location-provider call builds a body and sends it with a method and a path under
 * "locationprovider/" through the class's request template. The reply is parsed into the
 * template's type argument. Map requests route their type, kind, area or map through MapPackage,
 * whose constructor choice decides the fields: (type, area, kind) for reads, (type, kind) for the
 * known area and (map, type, kind, partially) for writes. Scalar settings go either bare or keyed
 * under "value" and "kind", as each method shows. No state is kept here between calls.
 */
#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/robot_platforms/detail/objects/map_package.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/system/serialization/rest_json.h"

// REST endpoints of the location provider: each operation names its method, path and body and ends in
// one call of the request frame. Three bodies differ from the TCP arguments of the same operation (the
// controller's REST service expects them so): setMapData sends the package's binary form,
// setMapLocalization the bare flag and getMapUpdate the bare kind.

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace lp = kiro::features::location_provider;
namespace rpo = kiro::robot_platforms::objects;
using kiro::robot_platforms::detail::objects::MapPackage;
using kiro::system::serialization::rest::toJson;

// Maps each POI name to its pose; std::map holds each name once, sorted by key.
typedef std::map<std::string, rpo::PoseEntry> PoiMap;

}  // namespace

void TeravineHttpsClient::getMapData(const lp::MapType& type, const kiro::core::RectangleF& area,
                                     const lp::MapKind& kind, Callback<lp::Map> callback) {
    // The package leaves out an empty area, so "whole map" needs no special form.
    request<lp::Map>("GET", "locationprovider/map", toJson<MapPackage>(MapPackage(type, area, kind)),
                     callback);
}

void TeravineHttpsClient::setMapData(const lp::Map& map, const lp::MapType& type, const lp::MapKind& kind,
                                     bool partially, Callback<bool> callback) {
    // The package is handed to request as an object, not through toJson, so this call takes the
    // request overload that accepts a MapPackage.
    MapPackage package(map, type, kind, partially);
    request("POST", "locationprovider/map", package, callback);
}

void TeravineHttpsClient::setMapAndPose(const kiro::core::Pose& pose, const lp::Map& map,
                                        const lp::MapType& type, const lp::MapKind& kind, bool partially,
                                        Callback<bool> callback) {
    // [package, pose]: a two-element array, not an object.
    Json::Value body(Json::arrayValue);
    // Unlike setMapData, the package enters as its toJson form. Append keeps order, so the package
    // is element 0 and the pose element 1.
    body.append(toJson<MapPackage>(MapPackage(map, type, kind, partially)));
    body.append(toJson<kiro::core::Pose>(pose));
    request<bool>("POST", "locationprovider/mapandpose", body, callback);
}

void TeravineHttpsClient::getKnownArea(const lp::MapType& type, const lp::MapKind& kind,
                                       Callback<kiro::core::RectangleF> callback) {
    // Built without an area, so the body names only the type and kind.
    request<kiro::core::RectangleF>("GET", "locationprovider/knownarea",
                                    toJson<MapPackage>(MapPackage(type, kind)), callback);
}

void TeravineHttpsClient::clearMap(const lp::MapKind& kind, Callback<bool> callback) {
    // The body is the bare kind, not an object; DELETE goes to the same path that getMapData reads
    // and setMapData posts to.
    request<bool>("DELETE", "locationprovider/map", toJson<lp::MapKind>(kind), callback);
}

void TeravineHttpsClient::getMapKinds(Callback<std::vector<lp::MapKind> > callback) {
    // No body; the reply is a list of the kinds the service holds.
    request<std::vector<lp::MapKind> >("GET", "locationprovider/mapkinds", Json::Value(), callback);
}

void TeravineHttpsClient::getLocation(Callback<kiro::core::Location> callback) {
    request<kiro::core::Location>("GET", "locationprovider/location", Json::Value(), callback);
}

void TeravineHttpsClient::getPose(Callback<kiro::core::Pose> callback) {
    request<kiro::core::Pose>("GET", "locationprovider/pose", Json::Value(), callback);
}

void TeravineHttpsClient::setPose(const kiro::core::Pose& pose, Callback<bool> callback) {
    // The pose is the whole body; POST writes the same path that getPose reads with GET.
    request<bool>("POST", "locationprovider/pose", toJson<kiro::core::Pose>(pose), callback);
}

void TeravineHttpsClient::getMapLocalization(Callback<bool> callback) {
    request<bool>("GET", "locationprovider/maplocalization", Json::Value(), callback);
}

void TeravineHttpsClient::setMapLocalization(bool value, Callback<bool> callback) {
    request<bool>("PUT", "locationprovider/maplocalization", toJson<bool>(value), callback);
}

void TeravineHttpsClient::getMapUpdate(lp::MapKind kind, Callback<bool> callback) {
    request<bool>("GET", "locationprovider/mapupdate", toJson<lp::MapKind>(kind), callback);
}

void TeravineHttpsClient::setMapUpdate(bool value, lp::MapKind kind, Callback<bool> callback) {
    // Unlike getMapUpdate, the write wraps both fields as {"kind": ..., "value": ...}.
    Json::Value body;
    body["kind"] = toJson<lp::MapKind>(kind);
    body["value"] = toJson<bool>(value);
    request<bool>("PUT", "locationprovider/mapupdate", body, callback);
}

void TeravineHttpsClient::getLoopClosure(Callback<bool> callback) {
    request<bool>("GET", "locationprovider/loopclosure", Json::Value(), callback);
}

void TeravineHttpsClient::setLoopClosure(bool value, Callback<bool> callback) {
    // Here the flag is keyed "value", whereas setMapLocalization sends its flag bare.
    Json::Value body;
    body["value"] = toJson<bool>(value);
    request<bool>("PUT", "locationprovider/loopclosure", body, callback);
}

void TeravineHttpsClient::getLocalizationQuality(Callback<int> callback) {
    request<int>("GET", "locationprovider/localizationquality", Json::Value(), callback);
}

void TeravineHttpsClient::getAuxLocation(Callback<lp::PointPDF> callback) {
    request<lp::PointPDF>("GET", "locationprovider/auxlocation", Json::Value(), callback);
}

void TeravineHttpsClient::getHomePose(Callback<boost::optional<kiro::core::Pose> > callback) {
    // The result type is boost::optional, so callers check it before using the pose.
    request<boost::optional<kiro::core::Pose> >("GET", "locationprovider/homepose", Json::Value(), callback);
}

void TeravineHttpsClient::setHomePose(kiro::core::Pose pose, Callback<bool> callback) {
    // Written under its own path: "homepose" is read-only on the REST service.
    request<bool>("PUT", "locationprovider/sethomepose", toJson<kiro::core::Pose>(pose), callback);
}

void TeravineHttpsClient::getPois(Callback<PoiMap> callback) {
    // Reads the same PoiMap type that setPois writes, on the same path.
    request<PoiMap>("GET", "locationprovider/pois", Json::Value(), callback);
}

void TeravineHttpsClient::setPois(const PoiMap& pois, Callback<bool> callback) {
    // The map's form is already the object {"payload": ...}; an empty map gives {"payload": null}.
    request<bool>("PUT", "locationprovider/pois", toJson<PoiMap>(pois), callback);
}

void TeravineHttpsClient::getAuxLocalizationStatus(lp::AuxLocalizationSource source,
                                                   Callback<lp::AuxLocalizationStatus> callback) {
    // A GET with a body: the source enum is keyed "source".
    Json::Value body;
    body["source"] = toJson<lp::AuxLocalizationSource>(source);
    request<lp::AuxLocalizationStatus>("GET", "locationprovider/aux_localization_status", body, callback);
}

void TeravineHttpsClient::publishAuxiliaryPose(const std::string& source, const kiro::core::Pose& pose,
                                               ErrorCallback callback) {
    // Here the source is a free string, not the AuxLocalizationSource enum that
    // getAuxLocalizationStatus takes; the body holds both it and the pose.
    Json::Value body;
    body["source"] = toJson<std::string>(source);
    body["pose"] = toJson<kiro::core::Pose>(pose);
    request("POST", "locationprovider/publishauxiliarypose", body, callback);
}

void TeravineHttpsClient::getImuInRobotCoordinate(Callback<boost::optional<kiro::core::Imu> > callback) {
    // The IMU reading comes back as boost::optional and is checked by the caller before use.
    request<boost::optional<kiro::core::Imu> >("GET", "locationprovider/getimuinrobotcoordinate",
                                               Json::Value(), callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
